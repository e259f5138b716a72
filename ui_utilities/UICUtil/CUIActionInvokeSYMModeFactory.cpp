#include "ui_utilities/UICUtil/CUIActionInvokeSYMModeFactory.h"

#include "runtime/MSBI/CMsgEnterEmbroideryMode.h"
#include "runtime/MSBI/CMsgEnterInitialMode.h"
#include "runtime/MSBI/CMsgEnterPreviousMode.h"
#include "runtime/MSBI/CMsgEnterPreviousRunMode.h"
#include "runtime/MSBI/CMsgEnterProductionTestMode.h"
#include "runtime/MSBI/CMsgEnterServiceMode.h"
#include "runtime/MSBI/CMsgEnterSetupMode.h"
#include "runtime/MSBI/CMsgEnterSewingMode.h"
#include "runtime/MSBI/CMsgEnterStitchRegulatorMode.h"
#include "runtime/MSBI/CMsgTerminateSystem.h"
#include "runtime/MSBI/IMsgBus.h"
#include "serialisation/TCSI/assertionFailed.h"
#include "ui_utilities/UICUtil/UICUtilMsgBus.h"

namespace UICUtil
{

namespace
{

// The request for a run mode; null (after the broken invariant) for one a screen cannot ask for.
MSBI::IMsg* runModeRequest(int32_t runMode, int32_t subMode)
{
    const auto sub = static_cast<SYMI::ESYMISubModes>(subMode);
    switch (runMode)
    {
    case 0:
        return new MSBI::CMsgEnterSewingMode();
    case 1:
        return new MSBI::CMsgEnterEmbroideryMode();
    case 2:
        return new MSBI::CMsgEnterServiceMode(sub);
    case 3:
        return new MSBI::CMsgEnterSetupMode(sub);
    case 4:
        return new MSBI::CMsgEnterProductionTestMode(sub);
    case 6:
        return new MSBI::CMsgEnterStitchRegulatorMode(sub);
    default:
        TCSI_FAIL("a run-mode button for a run mode no screen asks for");
        return nullptr;
    }
}

} // namespace

CUIActionInvokeSYMModeFactory::CUIActionInvokeSYMMode*
CUIActionInvokeSYMModeFactory::CUIActionInvokeSYMMode::setKind(int kind)
{
    m_kind = kind;
    return this;
}

CUIActionInvokeSYMModeFactory::CUIActionInvokeSYMMode*
CUIActionInvokeSYMModeFactory::CUIActionInvokeSYMMode::setRunMode(int runMode)
{
    m_runMode = runMode;
    return this;
}

CUIActionInvokeSYMModeFactory::CUIActionInvokeSYMMode*
CUIActionInvokeSYMModeFactory::CUIActionInvokeSYMMode::setSubMode(int subMode)
{
    m_subMode = subMode;
    return this;
}

void CUIActionInvokeSYMModeFactory::CUIActionInvokeSYMMode::doExecute(int)
{
    MSBI::IMsg* message = nullptr;
    switch (m_kind)
    {
    case eInitialMode:
        message = new MSBI::CMsgEnterInitialMode();
        break;
    case eRunMode:
        message = runModeRequest(m_runMode, m_subMode);
        break;
    case ePreviousMode:
        message = new MSBI::CMsgEnterPreviousMode();
        break;
    case ePreviousRunMode:
        message = new MSBI::CMsgEnterPreviousRunMode();
        break;
    case eTerminateSystem:
        message = new MSBI::CMsgTerminateSystem();
        break;
    default:
        return;
    }
    if (message == nullptr)
        return;
    if (MSBI::IMsgBus* bus = findMsgBus())
        bus->sendMsg(message);
    else
        message->deleteMsg();
}

CUIActionInvokeSYMModeFactory::CUIActionInvokeSYMMode*
CUIActionInvokeSYMModeFactory::createAction(int runMode, int subMode)
{
    return (new CUIActionInvokeSYMMode())
        ->setKind(CUIActionInvokeSYMMode::eRunMode)
        ->setRunMode(runMode)
        ->setSubMode(subMode);
}

CUIActionInvokeSYMModeFactory::CUIActionInvokeSYMMode*
CUIActionInvokeSYMModeFactory::createInitialModeAction()
{
    return (new CUIActionInvokeSYMMode())->setKind(CUIActionInvokeSYMMode::eInitialMode);
}

CUIActionInvokeSYMModeFactory::CUIActionInvokeSYMMode*
CUIActionInvokeSYMModeFactory::createPreviousModeAction()
{
    return (new CUIActionInvokeSYMMode())->setKind(CUIActionInvokeSYMMode::ePreviousMode);
}

CUIActionInvokeSYMModeFactory::CUIActionInvokeSYMMode*
CUIActionInvokeSYMModeFactory::createPreviousRunModeAction()
{
    return (new CUIActionInvokeSYMMode())->setKind(CUIActionInvokeSYMMode::ePreviousRunMode);
}

CUIActionInvokeSYMModeFactory::CUIActionInvokeSYMMode*
CUIActionInvokeSYMModeFactory::createTerminateAction()
{
    return (new CUIActionInvokeSYMMode())->setKind(CUIActionInvokeSYMMode::eTerminateSystem);
}

bool CUIActionInvokeSYMModeFactory::resolveRelations()
{
    return findMsgBus() != nullptr;
}

void CUIActionInvokeSYMModeFactory::terminate()
{
    UICI::IUIThing::terminate();
    delete this;
}

} // namespace UICUtil

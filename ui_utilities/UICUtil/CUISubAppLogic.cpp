#include "ui_utilities/UICUtil/CUISubAppLogic.h"

#include "ui_utilities/UICI/CUIThingContainer.h"
#include "ui_utilities/UICUtil/CUIVFMActionDelegator.h"

namespace UICUtil
{

CUISubAppLogic::CUISubAppLogic(OMThread* thread) : UICI::IUISubApp(thread) {}

bool CUISubAppLogic::createThings()
{
    if (!makeCommonThings())
        return false;
    addMIEMapAction();
    addVFMActionDelegator();
    addSYMModeFactory();
    return true;
}

bool CUISubAppLogic::makeCommonThings()
{
    m_modeFactory = createModeFactory();
    if (m_modeFactory == nullptr)
        return false;
    m_encoderMap = new CUIManualIncrementEncoder::CMIEMapAction();
    m_delegator = new CUIVFMActionDelegator(nullptr);
    return true;
}

void CUISubAppLogic::addMIEMapAction()
{
    getContainer()->add(m_encoderMap);
}

void CUISubAppLogic::addVFMActionDelegator()
{
    getContainer()->add(m_delegator);
}

void CUISubAppLogic::addSYMModeFactory()
{
    getContainer()->add(m_modeFactory);
}

void CUISubAppLogic::activate(UICI::CUIConfirmationPtr)
{
    m_active = true;
}

void CUISubAppLogic::deactivate(UICI::CUIConfirmationPtr)
{
    m_active = false;
}

CUIActionInvokeSYMModeFactory* CUISubAppLogic::createModeFactory()
{
    return new CUIActionInvokeSYMModeFactory();
}

} // namespace UICUtil

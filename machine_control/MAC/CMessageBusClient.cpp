#include "machine_control/MAC/CMessageBusClient.h"

#include "machine_control/MAC/CStartupModeInvestigator.h"
#include "machine_control/MACI/IMachineController.h"
#include "runtime/MSBI/CMsgAllowChangeRunMode.h"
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
#include "runtime/MSBI/IMsgBusMGR.h"
#include "runtime/SYMI/CStepToken.h"
#include "serialisation/TCSI/assertionFailed.h"

namespace MAC
{

namespace
{

OMThread* checkedThread(OMThread* thread)
{
    TCSI_ASSERT(thread != nullptr);
    return thread;
}

} // namespace

CMessageBusClient::CMessageBusClient(const std::string& name, MACI::IMachineController* controller,
                                     OMThread* thread)
    : MSBI::CMsgBusClient(checkedThread(thread)), m_name(name), m_controller(controller),
      m_historySet(std::make_unique<PARI::CPublicParamSetPacker>(std::string(HISTORY_SET))),
      m_ownSet(std::make_unique<PARI::CPublicParamSetPacker>(name))
{
    TCSI_ASSERT(m_controller != nullptr);
    // Deleted by its owner, not by the framework.
    setShouldDelete(false);
    m_historySet->addCallback(this);
}

CMessageBusClient::~CMessageBusClient()
{
    m_historySet->removeCallback(this);
    if (isRegistered())
        unregisterFromMsgBus();
}

void CMessageBusClient::resolveRelations()
{
    static_cast<void>(MSBI::IMsgBusMGR::getInstance());
}

bool CMessageBusClient::readConfiguration()
{
    return m_historySet->initialize() && m_ownSet->initialize();
}

void CMessageBusClient::initialize(SYMI::CStepTokenPtr token)
{
    registerAtMsgBus(1);
    for (int id : SUBSCRIBED_IDS)
        setSubscription(id, true);
    if (!startBehavior() && !token.isNull())
        token.get()->fail();
}

void CMessageBusClient::prepareTerminate()
{
    if (isRegistered())
        unregisterFromMsgBus();
}

void CMessageBusClient::parameterChanged(const PARI::CParameterPtr&)
{
    m_historySet->save();
}

void CMessageBusClient::handle(MSBI::CMsgAllowChangeRunMode& message)
{
    m_controller->allowChangeRunMode(message.isAllowed());
}

void CMessageBusClient::handle(MSBI::CMsgEnterEmbroideryMode&)
{
    m_controller->enterEmbroideryMode();
}

void CMessageBusClient::handle(MSBI::CMsgEnterInitialMode&)
{
    if (CStartupModeInvestigator* investigator = m_investigator.load())
        investigator->enterInitialMode();
}

void CMessageBusClient::handle(MSBI::CMsgEnterPreviousMode&)
{
    m_controller->changeToPreviousMode();
}

void CMessageBusClient::handle(MSBI::CMsgEnterPreviousRunMode&)
{
    m_controller->changeToPreviousRunMode();
}

void CMessageBusClient::handle(MSBI::CMsgEnterProductionTestMode& message)
{
    m_controller->enterProductionTestMode(message.getSubMode());
}

void CMessageBusClient::handle(MSBI::CMsgEnterServiceMode& message)
{
    m_controller->enterServiceMode(message.getSubMode());
}

void CMessageBusClient::handle(MSBI::CMsgEnterSetupMode& message)
{
    m_controller->enterSetupMode(message.getSubMode());
}

void CMessageBusClient::handle(MSBI::CMsgEnterSewingMode&)
{
    m_controller->enterSewingMode();
}

void CMessageBusClient::handle(MSBI::CMsgEnterStitchRegulatorMode& message)
{
    m_controller->enterStitchRegulatorMode(message.getSubMode());
}

void CMessageBusClient::handle(MSBI::CMsgTerminateSystem&)
{
    m_controller->terminate();
}

} // namespace MAC

#include "service_mode/SRC/CServiceCommandListener.h"

#include "machine_control/VFM/CKeyCodeHandler.h"
#include "runtime/MSBI/CMsgPTUserConfirmed.h"
#include "runtime/MSBI/CMsgSrcCommand.h"
#include "runtime/MSBI/CMsgSrcResponse.h"
#include "runtime/MSBI/IMsgBusMGR.h"
#include "serialisation/TCSI/assertionFailed.h"
#include "service_mode/SRC/CServiceModeMaster.h"

namespace SRC
{

void CServiceCommandListener::CNeedleCommand::onVirtualFunctionCalled()
{
    m_modeMaster->handleServiceCommand(m_code);
}

void CServiceCommandListener::CCmdStartStop::onStateOn(int)
{
    m_modeMaster->handleServiceCommand(START_STOP_ON);
}

void CServiceCommandListener::CCmdStartStop::onStateOff(int)
{
    m_modeMaster->handleServiceCommand(START_STOP_OFF);
}

CServiceCommandListener::CServiceCommandListener(CServiceOutputGenerator* outputGenerator,
                                                 CServiceModeMaster* modeMaster, OMThread* thread)
    : CMsgBusClient(thread), m_modeMaster(modeMaster), m_outputGenerator(outputGenerator)
{
    TCSI_ASSERT(modeMaster != nullptr && thread != nullptr);
    // The manager owns the listener and deletes it after terminate.
    setShouldDelete(false);
    m_keyCodeHandler = std::make_unique<VFM::CKeyCodeHandler>(thread);
    m_needleLeftCommand = std::make_unique<CCmdNeedleLeft>(modeMaster);
    m_needleRightCommand = std::make_unique<CCmdNeedleRight>(modeMaster);
    m_startStopCommand = std::make_unique<CCmdStartStop>(modeMaster);
}

CServiceCommandListener::~CServiceCommandListener()
{
    cancelEvents();
}

void CServiceCommandListener::handle(MSBI::CMsgPTUserConfirmed& message)
{
    m_modeMaster->confirmTest(message.getConfirmation() == MSBI::CMsgPTUserConfirmed::eConfirmedOK);
}

void CServiceCommandListener::handle(MSBI::CMsgSrcCommand& message)
{
    switch (message.getCommand())
    {
    case MSBI::CMsgSrcCommand::eStart:
        m_modeMaster->startTest();
        break;
    case MSBI::CMsgSrcCommand::eStep:
    case MSBI::CMsgSrcCommand::eStop:
        m_modeMaster->stopTest();
        break;
    default:
        break;
    }
}

void CServiceCommandListener::handle(MSBI::CMsgSrcResponse&)
{
    // Subscribed with the commands; nothing to do with the answers.
}

void CServiceCommandListener::receive(const USSI::CMsgUSSSet& message)
{
    m_modeMaster->handleServiceCommand(message.getActivate() ? SAFETY_ACTIVE : SAFETY_INACTIVE);
}

void CServiceCommandListener::setKeysEnabled(bool on)
{
    if (on == m_keysEnabled || m_keyCodeHandler == nullptr)
        return;
    if (on)
    {
        m_keyCodeHandler->registerVirtualFunctionCB(NEEDLE_LEFT, m_needleLeftCommand.get());
        m_keyCodeHandler->registerVirtualFunctionCB(NEEDLE_RIGHT, m_needleRightCommand.get());
        m_keyCodeHandler->registerStateObserver(START_STOP_ON, START_STOP_OFF,
                                                m_startStopCommand.get());
    }
    else
    {
        m_keyCodeHandler->unregisterVirtualFunctionCB(NEEDLE_LEFT, m_needleLeftCommand.get());
        m_keyCodeHandler->unregisterVirtualFunctionCB(NEEDLE_RIGHT, m_needleRightCommand.get());
        m_keyCodeHandler->unregisterStateObserver(START_STOP_ON, START_STOP_OFF,
                                                  m_startStopCommand.get());
    }
    for (int id : BUS_IDS)
        setSubscription(id, on);
    m_keysEnabled = on;
}

bool CServiceCommandListener::startComponent()
{
    const bool own = startBehavior();
    const bool keys = m_keyCodeHandler->startBehavior();
    if (own && keys)
        registerAtMsgBus(1);
    return own && keys;
}

void CServiceCommandListener::stopComponent()
{
    setKeysEnabled(false);
    if (isRegistered() && MSBI::IMsgBusMGR::findMsgBus() != nullptr)
        unregisterFromMsgBus();
}

bool CServiceCommandListener::enterRunMode(SYMI::ERunModes runMode, SYMI::ESYMISubModes subMode,
                                           SYMI::CStepTokenPtr)
{
    if (runMode != SYMI::Service && runMode != SYMI::Setup && runMode != SYMI::ProductionTest)
        return false;
    if (subMode != SYMI::Default)
        setKeysEnabled(subMode > SYMI::IdleProduction);
    return true;
}

bool CServiceCommandListener::prepareModeChange(SYMI::CStepTokenPtr)
{
    setKeysEnabled(false);
    return true;
}

void CServiceCommandListener::terminate()
{
    // The key code handler goes first: nothing calls the commands afterwards.
    m_keyCodeHandler.reset();
    m_needleLeftCommand.reset();
    m_needleRightCommand.reset();
    m_startStopCommand.reset();
    OMReactive::terminate();
}

} // namespace SRC

/*
 * Routes parameter messages and service commands to the sewing part, the sensor data and the
 * controller. Entering a mode opens one kind of input, the message bus for the sensor test or
 * parameter subscriptions for stitch regulation, and leaveMode closes it again. The flags
 * m_parametersObserved and m_shotModePublished remember what leaveMode has to undo. An incoming
 * parameter passes through valueOf before a setter sees it, and an accepted shot-mode request is
 * also sent back out through publish. The parts are plain pointers set from outside, so they are
 * tested for null before use.
 */
#include "stitch_regulator/ASL/CASLMsgBusClient.h"

#include "parameters/PARI/CParameter.h"
#include "parameters/PARI/CVariant.h"
#include "parameters/PARI/EParameterId.h"
#include "parameters/PARI/EParameterLayer.h"
#include "runtime/MSBI/IMsgBusMGR.h"
#include "runtime/SYMI/CStepToken.h"
#include "serialisation/TCSI/assertionFailed.h"
#include "stitch_regulator/ASL/CASL.h"
#include "stitch_regulator/ASL/CGetSensorData.h"
#include "stitch_regulator/ASL/CSewWithZlt.h"

namespace ASL
{

namespace
{

// The value a parameter message carries, when it carries one.
bool valueOf(const PARI::CParameterPtr& parameter, bool& value)
{
    // This test has to come first because the result of getValue is dereferenced unchecked; on
    // false the caller's value stays as it was.
    if (!PARI::CParameter::hasValue(parameter, PARI::TEMP, true))
        return false;
    value = parameter->getValue(PARI::TEMP, true)->getBool();
    return true;
}

} // namespace

CASLMsgBusClient::CASLMsgBusClient(CAslConfigurations* configuration, OMThread* thread)
    : MSBI::CMsgBusClient(thread)
{
    TCSI_ASSERT(configuration != nullptr);
    TCSI_ASSERT(thread != nullptr);
    // Owned by the controller.
    setShouldDelete(false);
}

CASLMsgBusClient::~CASLMsgBusClient()
{
    // Both receivers are unsubscribed here whatever mode was left or not, and queued events are
    // cancelled after that, so that nothing is delivered to a destroyed object.
    PARI::CMsgPARParameterChanged::CMsgPARParameterChangedReceiver::subscribeAll(false);
    PARI::CMsgPARChangeParameter::CMsgPARChangeParameterReceiver::subscribeAll(false);
    cancelEvents();
}

void CASLMsgBusClient::initialize(const SYMI::CStepTokenPtr& token)
{
    if (!startBehavior() && !token.isNull())
        token.get()->fail();
}

bool CASLMsgBusClient::resolveRelations()
{
    MSBI::IMsgBusMGR* manager = MSBI::IMsgBusMGR::getInstance();
    return manager != nullptr && manager->getMsgBus() != nullptr;
}

void CASLMsgBusClient::enterTestMode(const SYMI::CStepTokenPtr& /*token*/)
{
    registerAtMsgBus(BUS_PRIORITY);
    setSubscription(SRC_COMMAND_BUS_ID, true);
    // m_parametersObserved stays false on this path, so leaveMode skips the unsubscribing and only
    // leaves the bus.
    m_active = true;
}

void CASLMsgBusClient::enterStitchRegulatorMode(const SYMI::CStepTokenPtr& /*token*/)
{
    // The needle stop position is followed as an already changed value, while the other two arrive
    // as requests that this object has to carry out; hence the two receiver types.
    PARI::CMsgPARParameterChanged::CMsgPARParameterChangedReceiver::subscribe(
        PARI::ZLT_NEEDLE_STOP_POSITION_IS_UP, true);
    PARI::CMsgPARChangeParameter::CMsgPARChangeParameterReceiver::subscribe(
        PARI::ZLT_INSERT_SECURING_STITCHES, true);
    PARI::CMsgPARChangeParameter::CMsgPARChangeParameterReceiver::subscribe(
        PARI::ZLT_SHOTMODE_IS_ENABLED, true);
    m_parametersObserved = true;
    m_active = true;
}

void CASLMsgBusClient::leaveMode(const SYMI::CStepTokenPtr& /*token*/)
{
    // A second leave, or one without a preceding enter, does nothing.
    if (!m_active)
        return;
    // The parameter without a value goes out only if publishShotMode has run since the last leave.
    if (m_shotModePublished)
    {
        publish(PARI::CParameterPtr(new PARI::CParameter(PARI::ZLT_SHOTMODE_IS_ENABLED)));
        m_shotModePublished = false;
    }
    if (m_parametersObserved)
    {
        PARI::CMsgPARParameterChanged::CMsgPARParameterChangedReceiver::subscribe(
            PARI::ZLT_NEEDLE_STOP_POSITION_IS_UP, false);
        PARI::CMsgPARChangeParameter::CMsgPARChangeParameterReceiver::subscribe(
            PARI::ZLT_INSERT_SECURING_STITCHES, false);
        PARI::CMsgPARChangeParameter::CMsgPARChangeParameterReceiver::subscribe(
            PARI::ZLT_SHOTMODE_IS_ENABLED, false);
        m_parametersObserved = false;
    }
    // A stitch-regulator mode never registered at the bus; during termination the bus may
    // already be gone.
    if (isRegistered() && resolveRelations())
        unregisterFromMsgBus();
    m_active = false;
}

void CASLMsgBusClient::publishShotMode()
{
    m_shotModePublished = true;
    // Without a sewing part the shot mode counts as off, and that is what gets published.
    const bool on = m_sew != nullptr && m_sew->isShotModeEnabled();
    publish(PARI::CParameterPtr(
        new PARI::CParameter(PARI::ZLT_SHOTMODE_IS_ENABLED, new PARI::CVariant(on))));
    setShotMode(on);
}

void CASLMsgBusClient::publish(const PARI::CParameterPtr& parameter)
{
    PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender::send(parameter);
}

void CASLMsgBusClient::setShotMode(bool on)
{
    if (m_sew != nullptr)
        m_sew->setShotModeEnabled(on);
    if (m_sensorData != nullptr)
        m_sensorData->setShotModeEnabled(on);
}

void CASLMsgBusClient::handle(MSBI::CMsgSrcCommand& /*message*/)
{
    // Start, step and stop alike: each is one more step of the sensor test.
    if (m_controller != nullptr)
        m_controller->startZltTest();
}

void CASLMsgBusClient::receive(const PARI::CMsgPARChangeParameter& message)
{
    const PARI::CParameterPtr parameter = message.getParameter();
    bool value = false;
    if (!valueOf(parameter, value))
        return;
    switch (parameter->getId())
    {
    case PARI::ZLT_SHOTMODE_IS_ENABLED:
        // The parts are switched before the value is published.
        setShotMode(value);
        // The request becomes the current value.
        publish(parameter);
        break;
    case PARI::ZLT_INSERT_SECURING_STITCHES:
        if (m_sew != nullptr)
            m_sew->setInsertSecuringStitches(value);
        break;
    default:
        break;
    }
}

void CASLMsgBusClient::receive(const PARI::CMsgPARParameterChanged& message)
{
    const PARI::CParameterPtr parameter = message.getParameter();
    bool value = false;
    // The id is tested first, and valueOf must run before value is used. The meaning is inverted
    // on the way: a parameter value of true (up) becomes setNeedleStopDown(false).
    if (parameter->getId() == PARI::ZLT_NEEDLE_STOP_POSITION_IS_UP && valueOf(parameter, value) &&
        m_sew != nullptr)
        m_sew->setNeedleStopDown(!value);
}

} // namespace ASL

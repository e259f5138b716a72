/*
 * Judges one condition item and passes changes to a check object. Three small receivers, one per
 * message type, lead into the onMessage overloads; the one for states is on its channel only
 * between start and stop. Being fulfilled depends on relevance, the item's last reported state and
 * its violation report count; the last two are read from the state message class, not stored in
 * the sensor. The sensor itself keeps the active flag and the callback pointer.
 */
#include "machine_control/CCV/CConditionItemStateSensor.h"

#include "machine_control/CCV/CConditionSensorCB.h"
#include "machine_control/MACI/CMsgMACSystemModeChanged.h"
#include "parameters/PARI/CMsgPARParameterChanged.h"
#include "parameters/PARI/CParameter.h"
#include "parameters/PARI/CVariant.h"
#include "parameters/PARI/EParameterId.h"
#include "parameters/PARI/EParameterLayer.h"

namespace CCV
{

// The message type selects the onMessage overload. The sensor is held by reference, which stays
// valid because the sensor owns its receivers.
template <class Msg> class CConditionItemStateSensor::TReceiver : public MSGI::TMsgReceiver<Msg>
{
public:
    explicit TReceiver(CConditionItemStateSensor& sensor) : m_sensor(sensor) {}
    using MSGI::TMsgReceiver<Msg>::receive;
    void receive(const Msg& message) override { m_sensor.onMessage(message); }

private:
    CConditionItemStateSensor& m_sensor;
};

namespace
{

// The monitor switch of an item in sewing mode: its last published value, true without one.
bool monitorIsOn(int parameterId)
{
    const PARI::CParameterPtr parameter =
        PARI::CMsgPARParameterChanged::getLastParameter(parameterId);
    if (!PARI::CParameter::hasValue(parameter, PARI::TEMP, true))
        return true;
    return parameter->getValue(PARI::TEMP, true)->getBool();
}

} // namespace

CConditionItemStateSensor::CConditionItemStateSensor(CCVI::ECCVConditionItem item)
    : m_item(item),
      m_states(std::make_unique<TReceiver<CCVI::CMsgCCVConditionItemStateChanged>>(*this)),
      m_confirmations(std::make_unique<TReceiver<CCVI::CMsgCCVConditionItemUserConfirmed>>(*this)),
      m_cancels(std::make_unique<TReceiver<CCVI::CMsgCCVConditionItemUserCancelled>>(*this))
{
    m_states->unregisterFromChannel();
}

CConditionItemStateSensor::~CConditionItemStateSensor()
{
    // Takes back the observed mark if the sensor is destroyed while active.
    stop();
}

bool CConditionItemStateSensor::isRelevant() const
{
    if (!m_active)
        return false;
    int32_t runMode = 0;
    int32_t subMode = 0;
    MACI::CMsgMACSystemModeChanged::getLastSystemMode(runMode, subMode);
    if (runMode != SYMI::Sewing)
        return true;
    switch (m_item)
    {
    case CCVI::FeedDogLowered:
    case CCVI::FeedDogRaised:
        return monitorIsOn(PARI::SEW_FEED_DOG_MONITOR_IS_ON);
    case CCVI::PresserFootLowered:
    case CCVI::PresserFootRaised:
        return monitorIsOn(PARI::SEW_PRESSER_FOOT_POSITION_MONITOR_IS_ON);
    default:
        return true;
    }
}

bool CConditionItemStateSensor::isFulfilled() const
{
    using State = CCVI::CMsgCCVConditionItemStateChanged;
    // An item whose last state is false still counts as fulfilled while its violation report count
    // is 0. An inactive sensor is fulfilled too, as isRelevant is then false.
    return !isRelevant() || State::getLastFulFilled(m_item) ||
           State::getViolationReportCount(m_item) == 0;
}

void CConditionItemStateSensor::start()
{
    using State = CCVI::CMsgCCVConditionItemStateChanged;
    if (!m_active)
    {
        // Must be set before the isFulfilled test below: with the flag still false, that test
        // would return true and no violation would be sent.
        m_active = true;
        m_states->registerAtChannel();
        State::setConditionItemObserved(m_item, true);
    }
    // An item that once needed confirmation is asked for it again whenever it is watched anew.
    if (State::getLastNeedsUserConfirmation(m_item))
        m_stateSender.send(m_item, false, true);
    if (!isFulfilled())
        m_violationSender.send(m_item);
}

void CConditionItemStateSensor::stop()
{
    if (!m_active)
        return;
    // Cleared so that a second stop returns early and the observed mark is taken back once per
    // activation.
    m_active = false;
    m_states->unregisterFromChannel();
    CCVI::CMsgCCVConditionItemStateChanged::setConditionItemObserved(m_item, false);
}

void CConditionItemStateSensor::onMessage(const CCVI::CMsgCCVConditionItemStateChanged& message)
{
    if (!m_active || message.getConditionItem() != m_item || m_callback == nullptr || !isRelevant())
        return;
    if (message.getFulFilled())
        m_callback->onFulfilled();
    else if (CCVI::CMsgCCVConditionItemStateChanged::getViolationReportCount(m_item) != 0)
    {
        m_callback->onViolated();
        m_violationSender.send(m_item);
    }
}

void CConditionItemStateSensor::onMessage(const CCVI::CMsgCCVConditionItemUserConfirmed& message)
{
    // This also works while the sensor is inactive. The confirmation flag is sent as true again,
    // so a later start still asks the user anew.
    if (message.getConditionItem() == m_item &&
        CCVI::CMsgCCVConditionItemStateChanged::getLastNeedsUserConfirmation(m_item))
        m_stateSender.send(m_item, true, true);
}

void CConditionItemStateSensor::onMessage(const CCVI::CMsgCCVConditionItemUserCancelled& message)
{
    if (message.getConditionItem() == m_item && m_callback != nullptr)
        m_callback->onUserCancelled();
}

} // namespace CCV

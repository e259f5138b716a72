// The length-measurement client: its chart, the conversions and the hand-over of measured
// lengths to the in-operations. The chart runs on the sewing controller thread; the callbacks
// come on the length measurement's thread.
#include "sewing_production/SWC/CSwcLMSSensorCB.h"

#include "parameters/PARI/CParameter.h"
#include "parameters/PARI/CVariant.h"
#include "parameters/PARI/EParameterId.h"
#include "platform/oxf/OMLeafState.h"
#include "platform/oxf/OMOrState.h"
#include "sensors_inputs/LMSI/ILengthMeasurementSystem.h"
#include "serialisation/EXMI/CTAV_DataNotFound.h"
#include "serialisation/EXMI/IExmMGR.h"
#include "serialisation/TCSI/ETraceLevel.h"
#include "serialisation/TCSI/assertionFailed.h"
#include "sewing_control/SWC/CSwcCallLog.h"
#include "sewing_control/SWC/ISewingController.h"
#include "sewing_control/SWC/SWCAccess.h"
#include "sewing_control/SWC/SWCEvents.h"
#include "sewing_production/SWC/CSwcLMSUpdater.h"
#include "sewing_production/SWC/CSwcOperations.h"

#include <cmath>
#include <string>

namespace SWC
{

namespace
{

// The value event's second field: 1 for an absolute reading, 0 for the pending increments.
constexpr int32_t ABSOLUTE_READING = 1;

} // namespace

CSwcLMSSensorCB::CSwcLMSSensorCB(ISewingController* controller, OMThread* thread)
    : m_controller(controller)
{
    TCSI_ASSERT(m_controller != nullptr);
    setThread(thread);
    buildStatechart();
}

CSwcLMSSensorCB::~CSwcLMSSensorCB() = default;

void CSwcLMSSensorCB::buildStatechart()
{
    OMLeafState& inactive = root().leaf("inactive");
    OMLeafState& active = root().leaf("active");

    inactive.on<evSwcLMSSensorOn>(active, [this] {
        if (m_system == nullptr)
            return;
        m_system->registerCB(this);
        m_system->changeSensitivity(true);
    });
    // The value event before the off event, as the length measurement may report last.
    active.on<evSwcLMSSensorValueChanged>([this](evSwcLMSSensorValueChanged& event) {
        if (event.spare == ABSOLUTE_READING)
            return false;
        handleLMSValue(
            static_cast<int32_t>(static_cast<uint32_t>(m_pendingCounts.exchange(0) & 0xffffffffU)),
            false);
        return true;
    });
    active.on<evSwcLMSSensorOff>(inactive, [this] {
        if (m_system == nullptr)
            return;
        m_system->unregisterCB(this);
        m_system->changeSensitivity(false);
    });
    // An absolute reading counts in every state; increments that reach the inactive state
    // (reported before the length measurement took the unregistration) are dropped.
    root().on<evSwcLMSSensorValueChanged>([this](evSwcLMSSensorValueChanged& event) {
        if (event.spare == ABSOLUTE_READING)
            handleLMSValue(event.value, true);
        else
            m_pendingCounts.exchange(0);
        return true;
    });
}

bool CSwcLMSSensorCB::startBehavior()
{
    CSwcCallLog::add("LMSSensorCB.startBehavior");
    return CObservableReactive::startBehavior();
}

void CSwcLMSSensorCB::setOperations(CSwcOperations* operations)
{
    m_operations = operations;
    CSwcCallLog::add("LMSSensorCB.setOperations");
}

void CSwcLMSSensorCB::setLengthMeasurementSystem(LMSI::ILengthMeasurementSystem* system)
{
    m_system = system;
    CSwcCallLog::add("LMSSensorCB.setLengthMeasurementSystem");
}

void CSwcLMSSensorCB::requestResolution()
{
    CSwcCallLog::add("LMSSensorCB.requestResolution");
    if (m_system != nullptr)
        m_system->getResolution(this);
}

bool CSwcLMSSensorCB::setSensorActive(bool on, bool waitForLMSValue)
{
    if (m_system == nullptr)
    {
        if (EXMI::IExmMGR* exceptions = EXMI::IExmMGR::getInstance())
            exceptions->throwException(new EXMI::CTAV_DataNotFound(NOT_AVAILABLE, 1, 0));
        return false;
    }
    CSwcLMSUpdater& updater = CSwcLMSUpdater::getInstance();
    if (on)
    {
        m_controller->setMyWaitForLMS(waitForLMSValue);
        post(new evSwcLMSSensorOn());
        updater.receiveEvSwcActivateLMS();
    }
    else
    {
        m_controller->setMyWaitForLMS(false);
        updater.receiveEvSwcDeactivateLMS();
        post(new evSwcLMSSensorOff());
    }
    return true;
}

void CSwcLMSSensorCB::post(OMEvent* event)
{
    const bool sent = sendKept(event);
    TCSI_ASSERT(sent);
}

// The pending word: bit 32 says a value event is on its way, the low 32 bits hold the sum of
// the increments it will carry. The chart takes both at once, so an increment either joins the
// event on its way or finds none and posts the next.
void CSwcLMSSensorCB::onValueChanged(int32_t counts)
{
    constexpr uint64_t pendingBit = uint64_t{1} << 32;
    CSwcCallLog::add("LMSSensorCB.valueChanged " + std::to_string(counts));
    // Before its start the chart would drop the event and leave the pending flag set.
    if (!isBehaviorStarted())
        return;
    uint64_t old = m_pendingCounts.load();
    uint64_t next = 0;
    do
    {
        const uint32_t sum =
            static_cast<uint32_t>(old & 0xffffffffU) + static_cast<uint32_t>(counts);
        next = pendingBit | sum;
    } while (!m_pendingCounts.compare_exchange_weak(old, next));
    if ((old & pendingBit) == 0)
        post(new evSwcLMSSensorValueChanged(0, 0));
}

void CSwcLMSSensorCB::onMeasuredValue(int32_t counts, int32_t, int32_t)
{
    post(new evSwcLMSSensorValueChanged(counts, ABSOLUTE_READING));
}

void CSwcLMSSensorCB::onResolution(int32_t micrometresPerCount)
{
    if (micrometresPerCount < 1)
    {
        trace(TCSI::eWarning,
              "CSwcLMSSensorCB::onResolution: resolution " + std::to_string(micrometresPerCount) +
                  " um per count is below 1, keeping " + std::to_string(m_resolution.load()));
        return;
    }
    m_resolution.store(micrometresPerCount);
}

float CSwcLMSSensorCB::countsToMm(int32_t counts) const
{
    const int64_t micrometres = int64_t{counts} * m_resolution.load();
    return static_cast<float>(static_cast<double>(micrometres) / 1000.0);
}

int32_t CSwcLMSSensorCB::mmToCounts(float mm) const
{
    const int64_t micrometres = static_cast<int64_t>(std::trunc(static_cast<double>(mm) * 1000.0));
    return static_cast<int32_t>(micrometres / m_resolution.load());
}

void CSwcLMSSensorCB::handleLMSValue(int32_t counts, bool absolute)
{
    PARI::CParameterPtr length(
        new PARI::CParameter(PARI::SEW_LMS_CURRENT_LENGTH, new PARI::CVariant(countsToMm(counts))));
    if (m_operations != nullptr)
    {
        if (absolute)
            m_operations->injectChangeRequest(length);
        else
            m_operations->injectRelativeChange(length);
    }
    m_controller->valueFromLMSReceived();
}

} // namespace SWC

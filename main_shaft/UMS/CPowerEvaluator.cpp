/*
 * Turns the currents handed in between two evaluations into a mean and combines it with the
 * published speed to get a power. start and addCurrent only collect into a shared sum and count;
 * the timeout of the measure state runs evaluate, which uses both up and clears them. Stopping
 * leaves the last power readable, since nothing resets it.
 */
#include "main_shaft/UMS/CPowerEvaluator.h"

#include "main_shaft/UMS/UMSTraceZone.h"
#include "main_shaft/UMSI/UMSICmdParameters.h"
#include "parameters/PARI/CParameter.h"
#include "parameters/PARI/CVariant.h"
#include "parameters/PARI/EParameterId.h"

namespace UMS
{

namespace
{
constexpr uint16_t kEvaluateTimeout = 1;
} // namespace

CCurrentObserver::CPowerEvaluator::CPowerEvaluator(OMThread* thread)
    : OMReactive(thread), m_powerObservable("Power (mW)", traceZone, 0)
{
    setShouldDelete(false);
    OMLeafState& idle = root().leaf("idle");
    OMLeafState& measure = root().leaf("measure");

    idle.on<toStart_CPowerEvaluator_Event>(measure);
    // Re-entering measure after evaluate arms the timeout again; without that transition there
    // would be a single evaluation per start.
    measure
        .timeout(kEvaluateTimeout, kPeriodMs,
                 [this, &measure] {
                     evaluate();
                     transitionTo(measure);
                 })
        .on<toStop_CPowerEvaluator_Event>(idle);
}

CCurrentObserver::CPowerEvaluator::~CPowerEvaluator()
{
    cancelEvents();
}

void CCurrentObserver::CPowerEvaluator::start(long firstCurrentMa)
{
    // The first current is stored before the event, so the mean starts from it alone and sums left
    // from an earlier run are dropped.
    m_currentSum = firstCurrentMa;
    m_count = 1;
    triggerEvent(new toStart_CPowerEvaluator_Event);
}

void CCurrentObserver::CPowerEvaluator::addCurrent(long currentMa)
{
    m_currentSum += currentMa;
    ++m_count;
}

void CCurrentObserver::CPowerEvaluator::stop()
{
    triggerEvent(new toStop_CPowerEvaluator_Event);
}

void CCurrentObserver::CPowerEvaluator::evaluate()
{
    // With no current added there is no mean to form, so the division is skipped and the last
    // power stands, unpublished. Example: a mean of 3920 mA at 60 rpm gives 700 * 6284 / 1000 =
    // 4398 mW, published as 4.398.
    if (m_count != 0)
    {
        int32_t speed = 0;
        if (!UMSI::readLongParameter(PARI::TAV_CURRENT_SPEED, speed))
            speed = 0;
        const long previous = m_power;
        const long long meanCurrent = m_currentSum / m_count;
        const long long rotation = 3142LL * 2 * speed / 60;
        m_power = static_cast<long>((meanCurrent * 700 / 3920) * rotation / 1000);
        m_powerObservable.setValue(static_cast<int32_t>(m_power));
        if (m_power != previous)
        {
            PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender::send(PARI::CParameterPtr(
                new PARI::CParameter(PARI::SRC_MAIN_MOTOR_POWER,
                                     new PARI::CVariant(static_cast<float>(m_power) / 1000.0F))));
        }
    }
    m_currentSum = 0;
    m_count = 0;
}

} // namespace UMS

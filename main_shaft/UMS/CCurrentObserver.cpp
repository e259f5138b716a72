/*
 * Converts raw samples of the motor current to milliamperes and lets a statechart decide when too
 * much current has lasted too long. A timer message reads the input and passes the value to
 * onCurrentSample, which triggers either the over-current or the current-ok event; the chart's own
 * time-outs measure the durations. The single sample drives the chart, while the mean over the
 * ring goes to the published parameter and the power evaluator. createPowerEvaluator has to come
 * before initialize, which uses an evaluator only if one exists.
 */
#include "main_shaft/UMS/CCurrentObserver.h"

#include "io/IOPI/IAnalogInput.h"
#include "io/IOPI/IIOPointMGR.h"
#include "machine_control/CCVI/ECCVConditionItem.h"
#include "main_shaft/UMS/CDrive.h"
#include "main_shaft/UMS/CHammerObserver.h"
#include "main_shaft/UMS/CPowerEvaluator.h"
#include "main_shaft/UMS/UMSTraceZone.h"
#include "parameters/PARI/CParameter.h"
#include "parameters/PARI/CVariant.h"
#include "parameters/PARI/EParameterId.h"
#include "persistence/PLAI/IPersistenceMGR.h"
#include "serialisation/SERI/Declare.h"

#include <numeric>
#include <string>

namespace UMS
{

namespace
{
enum ECurrentTimeout : uint16_t
{
    eWarmUpTimeout = 1,
    eCoolDownTimeout
};

uint32_t atLeastOne(int32_t ms)
{
    return ms > 0 ? static_cast<uint32_t>(ms) : 1U;
}
} // namespace

CCurrentObserver::CCurrentObserver(OMThread* thread, CDrive* drive)
    : OMReactive(thread), m_drive(drive), m_rawObservable("Current (ADC)", traceZone, 0),
      m_mvObservable("Current (ADC mV)", traceZone, 0), m_maObservable("Current (mA)", traceZone, 0)
{
    setShouldDelete(false);
    buildStates();
}

// Sampling ends first, so no further sample reaches the evaluator while it is stopped and
// destroyed. The destructor has to be defined here, where CPowerEvaluator is a complete type; the
// header only declares it.
CCurrentObserver::~CCurrentObserver()
{
    stopTimer();
    if (m_powerEvaluator)
        m_powerEvaluator->stop();
    m_powerEvaluator.reset();
    cancelEvents();
}

void CCurrentObserver::buildStates()
{
    OMLeafState& idle = root().leaf("idle");
    OMLeafState& warmUp = root().leaf("warmUp");
    OMOrState& exception = root().orState("overCurrentException");
    OMLeafState& overCurrent = exception.leaf("overCurrent");
    OMLeafState& coolDown = exception.leaf("coolDown");

    idle.on<toOverCurrent_CCurrentObserver_Event>(warmUp);

    // One normal sample leads back to idle and ends the time-out, so the current has to be too
    // high in every sample of the warm-up. With 3000 ms and a 100 ms period that is about 30
    // samples in a row.
    warmUp
        .timeout(
            eWarmUpTimeout, [this] { return atLeastOne(m_warmUpTimeMs); },
            [this, &overCurrent] {
                raise();
                transitionTo(overCurrent);
            })
        .on<toCurrentOk_CCurrentObserver_Event>(idle);

    // Handled by the enclosing state, so a drive start is answered with the error during the
    // cool-down as well as during the over-current itself.
    exception.on<toStartDrive_CCurrentObserver_Event>([this] { raise(); });

    overCurrent.on<toCurrentOk_CCurrentObserver_Event>(coolDown);

    // A sample above the threshold goes back to overCurrent, and the next normal one enters
    // coolDown afresh, so the full cool-down time starts again.
    coolDown
        .timeout(
            eCoolDownTimeout, [this] { return atLeastOne(m_coolDownTimeMs); },
            [this, &idle] { transitionTo(idle); })
        .on<toOverCurrent_CCurrentObserver_Event>(overCurrent);
}

void CCurrentObserver::serializeAttributes(SERI::ISerContext& context)
{
    SERI::declare(context, "OverCurrentFastMA", m_overCurrentFastMa);
    SERI::declare(context, "OverCurrentSlowMA", m_overCurrentSlowMa);
    SERI::declare(context, "WarmUpTimeMs", m_warmUpTimeMs);
    SERI::declare(context, "FactorM", m_factorM);
    SERI::declare(context, "OffsetFastMA", m_offsetFastMa);
    SERI::declare(context, "OffsetSlowMA", m_offsetSlowMa);
    SERI::declare(context, "ReferenceVoltageMV", m_referenceVoltageMv);
    SERI::declare(context, "CoolDownTimeMs", m_coolDownTimeMs);
}

bool CCurrentObserver::readConfiguration()
{
    PLAI::IPersistenceMGR* persistence = PLAI::IPersistenceMGR::getInstance();
    if (persistence == nullptr || !persistence->loadObject(this))
    {
        trace(TCSI::eError, std::string(CLASS_NAME) + " could not be loaded");
        return false;
    }
    return true;
}

void CCurrentObserver::createPowerEvaluator()
{
    // A second call keeps the existing evaluator.
    if (!m_powerEvaluator)
        m_powerEvaluator = std::make_unique<CPowerEvaluator>(OMReactive::getThread());
}

void CCurrentObserver::initialize(SYMI::CStepTokenPtr token)
{
    if (IOPI::IIOPointMGR* points = IOPI::IIOPointMGR::getInstance())
    {
        m_input = IOPI::IAnalogInput::castFrom(points->getIOPoint("aiMainMotorCurrent"));
        if (m_input != nullptr)
        {
            m_input->open();
            m_input->activate();
            m_rangeMax = m_input->getRangeMax();
        }
        if (m_powerEvaluator)
            m_powerEvaluator->startBehavior();
    }
    // Of all the steps here only a chart that does not start fails the token; problems with the
    // input are just traced.
    if (!startBehavior() && token.get() != nullptr)
        token.get()->fail();
    // The mean is divided by ten from the first sample on, so the zeros written here weigh in
    // until ten samples have arrived.
    m_ring.fill(0);
    m_ringIndex = 0;
    if (m_powerEvaluator)
        m_powerEvaluator->start(0);
    if (m_input == nullptr)
        trace(TCSI::eError, "UMS_CCurrentObserver: \"aiMainMotorCurrent\" is missing; the "
                            "current is not observed");
    else if (m_rangeMax == 0)
        trace(TCSI::eError, "UMS_CCurrentObserver: \"aiMainMotorCurrent\" has the range "
                            "maximum 0; the current is not observed");
    else
        startSampling(kSamplePeriodMs);
}

void CCurrentObserver::startSampling(unsigned periodMs)
{
    // Stopping first lets a new period replace the running one when the sampling rate is switched.
    stopTimer();
    m_sampling = startPeriodicTimer(periodMs);
    if (!m_sampling)
        trace(TCSI::eError, "UMS_CCurrentObserver: the sampling timer could not be started");
}

void CCurrentObserver::onCurrentSample(long raw)
{
    if (m_rangeMax == 0)
        return;
    // Offset and threshold are chosen as a pair for each sample, so a change of the drive's range
    // counts from the next sample on. Without a drive the fast pair applies.
    long long offset = m_offsetFastMa;
    long long threshold = m_overCurrentFastMa;
    if (m_drive != nullptr && m_drive->isLowSpeedLowCurrent())
    {
        offset = m_offsetSlowMa;
        threshold = m_overCurrentSlowMa;
    }
    m_ring[m_ringIndex] = raw;
    m_ringIndex = (m_ringIndex + 1) % kRingSize;

    const long long range = m_rangeMax;
    const long long mean =
        std::accumulate(m_ring.begin(), m_ring.end(), 0LL) / static_cast<long long>(kRingSize);
    const long long meanMv = mean * m_referenceVoltageMv / range;
    const long long meanMa = m_factorM * meanMv / 1000 + offset;
    // Widened before the multiplication so that the product is formed in 64 bits. With the default
    // configuration, half of the range is 1650 mV, and -3746 * 1650 / 1000 + 8802 gives 2622 mA.
    const long long sampleMv = static_cast<long long>(raw) * m_referenceVoltageMv / range;
    const long long current = m_factorM * sampleMv / 1000 + offset;

    m_rawObservable.setValue(static_cast<int32_t>(raw));
    m_mvObservable.setValue(static_cast<int32_t>(sampleMv));
    m_maObservable.setValue(static_cast<int32_t>(current));
    m_current = static_cast<long>(current);

    // The default factor is negative, so a lower voltage means a higher current: 961 mV gives 5203
    // mA and is above the fast threshold of 5200, 962 mV gives 5199 and is not. A current equal to
    // the threshold counts as normal.
    if (current > threshold)
        triggerEvent(new toOverCurrent_CCurrentObserver_Event);
    else
        triggerEvent(new toCurrentOk_CCurrentObserver_Event);

    // Sent on change only. m_publishedMean starts at 0, so a first mean of 0 is not sent.
    if (meanMa != m_publishedMean)
    {
        m_publishedMean = static_cast<long>(meanMa);
        PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender::send(
            PARI::CParameterPtr(new PARI::CParameter(
                PARI::TAV_CURRENT, new PARI::CVariant(static_cast<int32_t>(m_publishedMean)),
                new PARI::CVariant(int32_t{0}), new PARI::CVariant(int32_t{10000}))));
    }
    // Unlike the parameter message, the evaluator gets a value with every sample, changed or not.
    if (m_powerEvaluator)
        m_powerEvaluator->addCurrent(m_publishedMean);
}

void CCurrentObserver::raise()
{
    raiseMainDriveBlocked(OVERCURRENT_TEXT);
    CCVI::CMsgCCVConditionItemStateChanged::CMsgCCVConditionItemStateChangedSender::send(
        CCVI::MainDriveUnblocked, false, true);
}

void CCurrentObserver::receive(const UMSI::CMsgUMSDriveState& message)
{
    // The event has a handler in overCurrentException only; in idle and warmUp a starting drive
    // changes nothing.
    if (message.getState() == 1)
        triggerEvent(new toStartDrive_CCurrentObserver_Event);
}

void CCurrentObserver::receive(const UMSI::CMsgUMSOverCurrentControl& message)
{
    // The check keeps this message from starting a sampling that initialize left off. At the fast
    // period the ring covers 100 ms instead of 1 s.
    if (m_input != nullptr && m_rangeMax != 0)
        startSampling(message.getStart() ? kFastSamplePeriodMs : kSamplePeriodMs);
}

void CCurrentObserver::receive(const MSGI::CMsgTimer&)
{
    int raw = 0;
    if (m_input == nullptr || !m_input->read(raw, 1))
    {
        trace(TCSI::eError, "UMS_CCurrentObserver: \"aiMainMotorCurrent\" could not be read");
        // A failed read triggers neither event and leaves the ring alone, so the chart keeps its
        // state and a running time-out goes on.
        return;
    }
    onCurrentSample(raw);
}

} // namespace UMS

/*
 * Turns the stepper calls of the machine software into phase changes of a simulated motor and
 * passes each new position on through propagateChange. Table moves and startMove go through
 * singleStep, which works the position out from the phase; ramp motions go through rampStep, which
 * adds the distance to the position. For a ramp, the strategy calls back into the listener, or is
 * recorded and played back by advanceMotion. The calls build on stored state: resolveOperands
 * supplies scale and limits, moveWithResult comes before startMove, setRampStrategy and
 * doPrepareMotion before either execute call, and setStepTimeTables before getMotionTime.
 */
#include "emulator/PFE/CStepperOutputPoint.h"

#include "emulator/PFE/CExpressionError.h"
#include "io/IOPI/IDigitalInput.h"
#include "io/IOPI/IInterruptCB.h"
#include "platform/oxf/OMThread.h"
#include "serialisation/TCSI/assertionFailed.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace PFE
{

namespace
{

// The remainder in C++ keeps the sign of the dividend, so 16 is added before the second remainder:
// -1 gives -1 + 16 = 15, and 17 gives 1. The result is 0..15 for negative phases too.
int wrapPhase(int phase)
{
    return ((phase % 16) + 16) % 16;
}

// A phase difference taken the short way round: -8..8.
int shortest(int difference)
{
    // From phase 1 to phase 15 the plain difference is 14, and the short way is -2. Exactly 8 or
    // -8 is half a cycle either way and keeps its sign.
    if (difference > 8)
    {
        return difference - 16;
    }
    if (difference < -8)
    {
        return difference + 16;
    }
    return difference;
}

// Condition 1 asks for a rising edge, 2 for a falling one, 3 for either; another value never
// matches. Any nonzero level counts as high, so a change from 1 to 2 is no edge.
bool edgeFound(int condition, int last, int level)
{
    const bool rising = last == 0 && level != 0;
    const bool falling = last != 0 && level == 0;
    return (condition == 1 && rising) || (condition == 2 && falling) ||
           (condition == 3 && (rising || falling));
}

} // namespace

// The listener.

void CStepperOutputPoint::CStepperRampStrategyListener::endBlock()
{
    // With the count at 0, a step that follows before the next beginBlock is still made once,
    // through the lower bound in step.
    repeatCount = 0;
    phaseOverride = -1;
}

// The item is an absolute phase for the next step only, not a distance. A null item withdraws an
// override that has not been used yet.
void CStepperOutputPoint::CStepperRampStrategyListener::useCurrentTableItem(const uint32_t* item)
{
    phaseOverride = item != nullptr ? static_cast<int>(*item) : -1;
}

// The divisor becomes 0, which step does not accept, so the strategy has to set 2 or 4 in each run
// before its first ordinary step. Direction, steps and time stay, because doPrepareMotion has
// already filled them.
void CStepperOutputPoint::CStepperRampStrategyListener::clear()
{
    phaseOverride = -1;
    stepDivisor = 0;
    repeatCount = 0;
    currentTableSet = false;
    currentTableUsed = false;
}

void CStepperOutputPoint::CStepperRampStrategyListener::step(uint16_t)
{
    // While inactive, the listener still takes in divisor and table calls but moves nothing;
    // doExecuteMotionToSensor uses this for its dry run.
    if (!active)
    {
        return;
    }
    if (phaseOverride >= 0)
    {
        CMutexGuard guard(getPropagationMutex());
        // Only the phase is set here; the position keeps its value and no change is propagated.
        // The override is then used up, so the next step moves normally.
        m_point.m_phase = wrapPhase(phaseOverride);
        phaseOverride = -1;
        return;
    }
    int change = 0;
    if (stepDivisor == 2)
    {
        // Changes are in quarter steps: divisor 2 means half steps, which are 2 quarters, and
        // divisor 4 means single quarters. With a repeat count of 3, divisor 2 and direction
        // false, rampStep(-2) runs three times.
        change = 2;
    }
    else if (stepDivisor == 4)
    {
        change = 1;
    }
    else
    {
        const std::string text =
            "stepper ramp with step divisor " + std::to_string(stepDivisor) + ", not 2 or 4";
        TCSI_FAIL(text.c_str());
    }
    // A step outside any block is made once, not lost.
    const int32_t repeats = std::max<int32_t>(repeatCount, 1);
    for (int32_t i = 0; i < repeats; ++i)
    {
        m_point.rampStep(direction ? change : -change);
    }
}

// The point.

CStepperOutputPoint::CStepperOutputPoint()
    : m_listener(std::make_unique<CStepperRampStrategyListener>(*this)),
      m_adapter(std::make_unique<CMultiStepAdapterFPGA>())
{
}

CStepperOutputPoint::~CStepperOutputPoint() = default;

void CStepperOutputPoint::resolveOperands()
{
    m_point.readPointAttributes(*this);
    m_synchStep = getAttribute("SynchStep").getUnsigned();
    m_reduction = getAttribute("Reduction").getDouble();
    // The negated comparison also catches NaN, for which every comparison is false. Zero and
    // infinity must not pass either, because valueOf and rampStep divide by the reduction.
    if (!(m_reduction > 0.0) || !std::isfinite(m_reduction))
    {
        CExpressionError::raise(getQualifiedName(),
                                "Reduction " + getAttribute("Reduction").getValue(),
                                "must be a positive number");
    }
    CInputExpression::resolveOperands();
    m_minValue = getAttribute("MinValue").getDouble();
    m_maxValue = getAttribute("MaxValue").getDouble();
    // Equal limits are accepted. The order matters later: std::clamp in rampStep is undefined when
    // the lower bound is above the upper one.
    if (m_minValue > m_maxValue)
    {
        CExpressionError::raise(getQualifiedName(),
                                "MinValue " + getAttribute("MinValue").getValue(),
                                "is above MaxValue " + getAttribute("MaxValue").getValue());
    }
}

// Rounds to the nearest quarter step, with halves going up for negative values too. With a
// reduction of 2, a value of 1.5 gives 1.5 x 2 x 16 = 48, and valueOf(48) gives 1.5 back.
int64_t CStepperOutputPoint::stepsOf(double value) const
{
    return static_cast<int64_t>(std::floor(value * m_reduction * 16.0 + 0.5));
}

double CStepperOutputPoint::valueOf(int64_t steps) const
{
    return static_cast<double>(steps) / 16.0 / m_reduction;
}

void CStepperOutputPoint::setPosition(double value)
{
    // The mutex is held.
    m_value = value;
    propagateChange();
}

// Finds the position nearest to the current one that fits the phase. With reduction 1, SynchStep 0
// and value 1.0, s is 16 and p is 0; a phase of 2 gives d = 2 and a new value of 18 / 16 = 1.125.
void CStepperOutputPoint::derivePosition()
{
    const int64_t s = stepsOf(m_value);
    const int p = wrapPhase(static_cast<int>((s + m_synchStep) % 16));
    int d = shortest(m_phase - p);
    double v = valueOf(s + d);
    const auto outside = [this](const char* limit, double value) {
        const std::string text = "stepper " + getQualifiedName() + " cannot stay inside " +
                                 std::to_string(m_minValue) + ".." + std::to_string(m_maxValue) +
                                 ": " + limit + " " + std::to_string(value);
        TCSI_FAIL(text.c_str());
    };
    if (v > m_maxValue)
    {
        // The same phase is also reached 16 quarter steps the other way. If MaxValue is 1.0 in the
        // example above, d changes from 2 to -14 and the position falls back to 2 / 16 = 0.125.
        d = d > 0 ? d - 16 : d + 16;
        v = valueOf(s + d);
        // Limits less than one cycle apart can leave no fitting position. With 0..0.5, value 0.5
        // and phase 10, the first try is 0.625 and the second is -0.375.
        if (v < m_minValue)
        {
            outside("below MinValue at", v);
        }
    }
    else if (v < m_minValue)
    {
        // The mirror case at the lower stop: with MinValue 0, value 0 and phase 15, d is -1 and
        // becomes 15, which puts the position at 0.9375.
        d = d > 0 ? d - 16 : d + 16;
        v = valueOf(s + d);
        if (v > m_maxValue)
        {
            outside("above MaxValue at", v);
        }
    }
    setPosition(v);
}

void CStepperOutputPoint::singleStep(int type, bool forward)
{
    static constexpr int kQuarterSteps[3] = {4, 2, 1};
    CMutexGuard guard(getPropagationMutex());
    // A type outside 0..2 leaves the phase alone, which also keeps the table index in range; the
    // position is still derived and propagated.
    if (type >= 0 && type <= 2)
    {
        const int change = kQuarterSteps[type];
        m_phase = wrapPhase(m_phase + (forward ? change : -change));
    }
    derivePosition();
}

// Unlike singleStep, a ramp loses no cycle at a limit: the position stays at the limit while the
// phase runs on, and a later singleStep brings the two together again. With reduction 2, two
// quarter steps move the position by 2 / 32 = 0.0625. The mutex is taken again although
// advanceMotion already holds it, so it has to allow nested locking by one thread.
void CStepperOutputPoint::rampStep(int quarterSteps)
{
    CMutexGuard guard(getPropagationMutex());
    m_phase = wrapPhase(m_phase + quarterSteps);
    const double v = m_value + quarterSteps / (m_reduction * 16.0);
    setPosition(std::clamp(v, m_minValue, m_maxValue));
}

// Called once before each step, since every call compares the sensor with the level of the call
// before. A found edge is remembered in m_goOn, which stays false until setEndCondition is called
// again, so the overrun loops of startMove stop as well.
bool CStepperOutputPoint::mayStep()
{
    int level = 0;
    if (m_endSensor != nullptr)
    {
        (void)m_endSensor->read(level);
    }
    if (m_endCondition != 0)
    {
        TCSI_ASSERT_TEXT(m_endSensor != nullptr, "stepper end condition without a sensor");
        if (edgeFound(m_endCondition, m_lastLevel, level))
        {
            m_goOn = false;
        }
    }
    m_lastLevel = level;
    return m_goOn;
}

// Only stores the move; the motor turns in startMove. Steps and overrun are both counted in
// quarter steps.
PARI::CNullableValue<uint32_t> CStepperOutputPoint::moveWithResult(uint16_t steps, int stepMode,
                                                                   bool forward, uint16_t overrun)
{
    m_remaining = steps;
    m_stepMode = stepMode;
    m_direction = forward;
    m_oscillations = overrun;
    return PARI::CNullableValue<uint32_t>(16u * steps);
}

void CStepperOutputPoint::startMove()
{
    TCSI_ASSERT_TEXT(m_stepMode != 0, "stepper move started in step mode 0");
    while (m_remaining != 0 && mayStep())
    {
        // Half steps are made only from even phases. An odd phase first gets one quarter step, and
        // a single remaining quarter is made alone, because subtracting 2 from 1 would jump past
        // the 0 that ends the loop. From phase 3 with 4 quarters left in mode 1, the phases are 4,
        // 6 and 7.
        if (m_phase % 2 != 0 || m_remaining == 1 || m_stepMode == 2)
        {
            singleStep(2, m_direction);
            m_remaining -= 1;
        }
        else
        {
            singleStep(1, m_direction);
            m_remaining -= 2;
        }
    }
    // The overrun goes on in the direction of the move, and the next loop takes the same number of
    // quarter steps back, so without an end condition the motor finishes where the main move
    // ended.
    for (uint16_t i = 0; i < m_oscillations && mayStep(); ++i)
    {
        singleStep(2, m_direction);
    }
    for (uint16_t i = 0; i < m_oscillations && mayStep(); ++i)
    {
        singleStep(2, !m_direction);
    }
    // The report comes before startMove returns, and also when the end condition cut the move
    // short.
    if (m_motionDoneCB != nullptr)
    {
        m_motionDoneCB->onInterrupt();
    }
}

// The pointer is kept, not owned, so the callback must outlive the moves that report to it. Null
// switches the reports off.
bool CStepperOutputPoint::setMotionDoneCB(IOPI::IInterruptCB* callback)
{
    m_motionDoneCB = callback;
    return true;
}

void CStepperOutputPoint::setEndCondition(int edge, IOPI::IDigitalInput* sensor)
{
    m_endCondition = edge;
    m_endSensor = sensor;
    // A new condition lifts the stop left by an earlier edge. The sensor is read at once below so
    // that the first mayStep compares with its real level: a sensor that is already high gives no
    // rising edge.
    m_goOn = true;
    m_lastLevel = 0;
    if (sensor != nullptr)
    {
        (void)sensor->open();
        (void)sensor->activate();
        (void)sensor->read(m_lastLevel);
    }
}

void CStepperOutputPoint::setProperty(std::pair<int32_t, int32_t> property)
{
    m_properties[property.first] = property.second;
}

bool CStepperOutputPoint::moveWithCB(IOPI::IInterruptCB* done, const uint16_t* stepTable,
                                     uint16_t stepSize, int, bool forward, uint32_t repetitions,
                                     bool setFlag, int32_t value, int32_t, int32_t)
{
    if (setFlag)
    {
        CMutexGuard guard(getPropagationMutex());
        // The phase is set first and the position follows it by the short way, so this can move
        // the position by up to half a cycle before the first step.
        m_phase = wrapPhase(value);
        derivePosition();
    }
    for (uint32_t r = 0; r < repetitions && stepTable != nullptr; ++r)
    {
        // Each entry before the closing 0 makes one step, whatever its value: three entries and
        // two repetitions make six steps. A null table makes none, but done is still told.
        for (const uint16_t* entry = stepTable; *entry != 0; ++entry)
        {
            singleStep(stepSize, forward);
        }
    }
    if (done != nullptr)
    {
        done->onInterrupt();
    }
    return true;
}

// The same move as moveWithCB, reporting to the callback registered with setMotionDoneCB.
bool CStepperOutputPoint::moveLegacy(const uint16_t* stepTable, uint16_t stepSize, int reserved,
                                     bool forward, uint32_t repetitions, bool setFlag,
                                     int32_t value, int32_t reserved2, int32_t reserved3)
{
    return moveWithCB(m_motionDoneCB, stepTable, stepSize, reserved, forward, repetitions, setFlag,
                      value, reserved2, reserved3);
}

void CStepperOutputPoint::setRampStrategy(IOPI::IStepperRampStrategyPtr strategy)
{
    m_listener->strategy = strategy;
}

// Splits the signed count into a direction and an amount: -40 becomes backward and 40. The
// strategy may flip this direction through invertDirection while it runs, so prepare again before
// each execute.
bool CStepperOutputPoint::doPrepareMotion(int32_t steps, int32_t timeUs)
{
    if (m_listener->strategy.isNull() || m_adapter == nullptr)
    {
        return false;
    }
    m_listener->direction = steps > 0;
    m_listener->steps = steps < 0 ? -steps : steps;
    m_listener->time = timeUs;
    return true;
}

bool CStepperOutputPoint::doExecuteMotion(IOPI::IInterruptCB* done)
{
    CStepperRampStrategyListener& listener = *m_listener;
    if (listener.strategy.isNull())
    {
        return false;
    }
    listener.clear();
    listener.active = true;
    // The strategy gets local copies, so the prepared values in the listener stay as they were.
    int32_t steps = listener.steps;
    int32_t time = listener.time;
    {
        // The whole ramp's reports reach each listener's thread in one wake-up.
        OMThread::DeferredWakes burst;
        listener.strategy->calculate(steps, time, &listener);
    }
    // The motion counts as completed only if no steps are left in the local count and the strategy
    // both set and used a table. Otherwise done is not called and the caller learns it from the
    // result.
    const bool completed = steps == 0 && listener.currentTableSet && listener.currentTableUsed;
    if (completed && done != nullptr)
    {
        done->onInterrupt();
    }
    return completed;
}

bool CStepperOutputPoint::doExecuteMotionToSensor(int edge, IOPI::IDigitalInput* sensor,
                                                  IStepperMotionDoneCB* done)
{
    CStepperRampStrategyListener& listener = *m_listener;
    if (listener.strategy.isNull())
    {
        return false;
    }
    if (edge == IOPI::IStepper::eNoEdge)
    {
        // No edge to watch for (a plain move of a script): the motion runs to its end at once.
        const bool completed = doExecuteMotion(nullptr);
        if (completed && done != nullptr)
        {
            done->onMotionDone(true, 0);
        }
        return completed;
    }
    TCSI_ASSERT_TEXT(sensor != nullptr, "stepper move to a sensor without a sensor");
    // The ticks may still be running the motion before on the recorder: it is prepared anew
    // only while they wait.
    CMutexGuard guard(getPropagationMutex());
    // The sign is put back before the dry run below, because that run can flip the listener's
    // direction.
    const int32_t signedSteps = listener.direction ? listener.steps : -listener.steps;
    if (!listener.recorder.prepare(listener.strategy, signedSteps, listener.time))
    {
        return false;
    }
    // Collect the divisor and table settings without moving.
    listener.clear();
    listener.active = false;
    {
        int32_t steps = listener.steps;
        int32_t time = listener.time;
        listener.strategy->calculate(steps, time, &listener);
    }
    listener.active = true;

    // The replaced motion reports false with the steps counted so far, while its state still
    // exists; emplace then overwrites it.
    if (m_sensorMotion && m_sensorMotion->done != nullptr)
    {
        // One motion at a time: a new one ends the one under way where it stands.
        m_sensorMotion->done->onMotionDone(false, m_sensorMotion->counter);
    }
    m_sensorMotion.emplace();
    m_sensorMotion->edge = edge;
    m_sensorMotion->sensor = sensor;
    m_sensorMotion->done = done;
    (void)sensor->read(m_sensorMotion->level);
    // Playback starts from the motor's present phase, so the first change is measured from where
    // the motor stands.
    m_sensorMotion->position = m_phase;
    (void)advanceMotion(kTickUs);
    return true;
}

// Each step is made at the start of its duration, and time that does not fit is carried over. With
// a budget of 10000 us and steps of 4000 us, three steps are made and 2000 us carried, so the next
// call starts with 8000 us.
bool CStepperOutputPoint::advanceMotion(uint32_t usBudget)
{
    CMutexGuard guard(getPropagationMutex());
    if (!m_sensorMotion)
    {
        return false;
    }
    CSensorMotion& motion = *m_sensorMotion;
    CStepperRampStrategyListener& listener = *m_listener;
    uint64_t budget = usBudget;
    if (motion.carryUs > budget)
    {
        motion.carryUs -= static_cast<uint32_t>(budget);
        return true;
    }
    budget -= motion.carryUs;
    motion.carryUs = 0;
    int32_t current = 0;
    uint32_t durationUs = 0;
    while (true)
    {
        const int before = motion.position;
        if (!listener.recorder.nextStep(motion.position, current, durationUs))
        {
            // Callback and counter are copied out first, because reset destroys the object that
            // motion refers to. Resetting before the call lets the callback start a new motion
            // without finding this one still under way.
            IStepperMotionDoneCB* done = motion.done;
            const int32_t counter = motion.counter;
            m_sensorMotion.reset();
            if (done != nullptr)
            {
                done->onMotionDone(true, counter);
            }
            return false;
        }
        const IOPI::CStepperRampSingleStep::CEntry& entry =
            listener.recorder.getEntry(listener.recorder.getPlayPosition());
        // Positions run round the table, so the change is taken the short way and then scaled to
        // 16 phases. With a table of 32, going from 30 to 2 gives -28, corrected to 4, which is 2
        // quarter steps.
        const int size = entry.tableSize == 0 ? 16 : entry.tableSize;
        int change = motion.position - before;
        if (change > size / 2)
        {
            change -= size;
        }
        else if (change < -size / 2)
        {
            change += size;
        }
        if (change != 0)
        {
            rampStep(change * 16 / size);
        }
        if (motion.edgeSeen)
        {
            // Counts against the direction of travel, starting with the step after the one that
            // found the edge: five forward steps give -5.
            motion.counter += entry.forward ? -1 : 1;
        }
        else
        {
            int now = 0;
            (void)motion.sensor->read(now);
            // The sensor is read after rampStep has propagated the new position, so it answers for
            // this step. Once the edge is seen, the recorder goes on to the slowing part of the
            // ramp and the motor still runs it out.
            if (edgeFound(motion.edge, motion.level, now))
            {
                motion.edgeSeen = true;
                listener.recorder.skipToDeceleration();
            }
            motion.level = now;
        }
        if (durationUs >= budget)
        {
            motion.carryUs = static_cast<uint32_t>(durationUs - budget);
            return true;
        }
        budget -= durationUs;
    }
}

// Ends a motion towards a sensor where it stands. Its callback is not told, unlike when a new
// motion replaces it; the result says whether one was running.
bool CStepperOutputPoint::stopMotion()
{
    CMutexGuard guard(getPropagationMutex());
    const bool running = m_sensorMotion.has_value();
    m_sensorMotion.reset();
    return running;
}

void CStepperOutputPoint::receive(const CMsgPFETick&)
{
    (void)advanceMotion(kTickUs);
}

// With 3 acceleration entries of 3000 us in all, 2 deceleration entries of 2000 us and a run time
// of 500 us, the ramp length is 6: n = 5 gives 5000 and n = 8 gives 6500. Below n = 5 run time is
// taken off, so the sum is signed and stops at 0 instead of wrapping.
uint32_t CStepperOutputPoint::CStepTimeTable::timeOf(std::size_t halfSteps) const
{
    const int64_t run = static_cast<int64_t>(halfSteps) - (rampLength - 1);
    const int64_t time = static_cast<int64_t>(accelerationSumUs) + decelerationSumUs +
                         run * static_cast<int64_t>(runUs);
    return static_cast<uint32_t>(std::max<int64_t>(time, 0));
}

void CStepperOutputPoint::setStepTimeTables(const CStepTimeTables& tables)
{
    CStepTimeTable table;
    const auto store = [](const uint32_t* times, uint16_t length, auto& counts, uint16_t& entries,
                          uint16_t limit, uint32_t& sumUs) {
        for (uint16_t i = 0; i < length && times != nullptr; ++i)
        {
            const std::string text = "a stepper step-time list reaches its limit of " +
                                     std::to_string(limit) + " entries";
            // The check comes before the write, so at most limit - 1 entries, here 99, are stored.
            TCSI_ASSERT_TEXT(entries + 1 < limit, text.c_str());
            // Times arrive in nanoseconds. A count must fit 16 bits, which allows about 15.8 ms
            // per step; the sum is kept in microseconds, each entry cut to whole ones.
            counts[entries++] = static_cast<uint16_t>(times[i] / kTickNs);
            sumUs += times[i] / 1000;
        }
    };
    store(tables.acceleration, tables.accelerationLength, table.accelerationCounts,
          table.accelerationEntries, table.accelerationLimit, table.accelerationSumUs);
    store(tables.deceleration, tables.decelerationLength, table.decelerationCounts,
          table.decelerationEntries, table.decelerationLimit, table.decelerationSumUs);
    table.runCounts = static_cast<uint16_t>(tables.runNs / kTickNs);
    table.runUs = tables.runNs / 1000;
    table.rampLength =
        static_cast<uint16_t>(table.accelerationEntries + table.decelerationEntries + 1);

    // The list up to R with the timing known so far, then the new timing from R on; never
    // falling.
    const std::size_t rampLength = table.rampLength;
    // This has to run before the new table is stored below, since m_tables.back() must still be
    // the table before it. With no earlier table, the entries up to R are 0.
    while (m_motionTimes.size() < rampLength)
    {
        const std::size_t n = m_motionTimes.size();
        uint32_t time = 0;
        if (!m_tables.empty())
        {
            time = m_tables.back().timeOf(n);
        }
        else if (m_constantTable != nullptr)
        {
            time = static_cast<uint32_t>(n * m_constantTable->runUs);
        }
        if (!m_motionTimes.empty())
        {
            time = std::max(time, m_motionTimes.back());
        }
        m_motionTimes.push_back(time);
    }
    for (std::size_t n = rampLength; n < m_motionTimes.size(); ++n)
    {
        // The ramp length is at least 1, so the entry before n exists.
        m_motionTimes[n] = std::max(table.timeOf(n), m_motionTimes[n - 1]);
    }

    // Tables with an acceleration part are collected. One without replaces the constant table and
    // sets the step times for the extra steps in getMotionTime. Both conversions cut: 1000000 ns
    // gives 4125 counts, then 999 us and 499 us.
    if (table.accelerationEntries > 0)
    {
        m_tables.push_back(table);
    }
    else
    {
        m_constantTable = std::make_unique<CStepTimeTable>(table);
        m_fullStepUs = static_cast<uint32_t>(table.runCounts * kTickNs / 1000.0);
        m_halfStepUs = m_fullStepUs / 2;
    }
}

PARI::CNullableValue<uint32_t> CStepperOutputPoint::getMotionTime(uint32_t steps, int mode, int,
                                                                  uint16_t extraCount)
{
    TCSI_ASSERT_TEXT(mode == 1, "stepper motion time asked in another step mode than 1");
    TCSI_ASSERT_TEXT(!m_tables.empty() || m_constantTable != nullptr,
                     "stepper motion time asked before any step-time table");
    // Steps are quarter steps and the list counts half steps, so an odd quarter is dropped.
    const std::size_t n = steps / 2;
    const uint32_t runUs = !m_tables.empty() ? m_tables.back().runUs : m_constantTable->runUs;
    uint64_t time = 0;
    if (n < m_motionTimes.size())
    {
        time = m_motionTimes[n];
    }
    else
    {
        // Continues from the last entry. With 6 entries ending at 5000 us and a run time of 500
        // us, n = 8 adds three run times and gives 6500.
        time = (m_motionTimes.empty() ? 0 : m_motionTimes.back()) +
               static_cast<uint64_t>(n - m_motionTimes.size() + 1) * runUs;
    }
    // The half-step time is 0 until a table without acceleration has been set, and then this adds
    // nothing.
    time += static_cast<uint64_t>(m_halfStepUs) * (extraCount + 2u);
    return PARI::CNullableValue<uint32_t>(static_cast<uint32_t>(time));
}

} // namespace PFE

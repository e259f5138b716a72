// How a segment decides it is done: the choice of its repeat condition from its properties and
// the length-control mode, the condition trees of each mode, the repeat count and remainder
// (9999 for endless or undetermined), and the checks that end a counter or LMS recording.
// Used like the whole tree, by one thread at a time.
#include "parameters/PARI/CParameter.h"
#include "parameters/PARI/EParameterId.h"
#include "parameters/PARI/EParameterLayer.h"
#include "pattern_model/USP/CConstantOperation.h"
#include "pattern_model/USP/CEqualOperation.h"
#include "pattern_model/USP/CProductOperation.h"
#include "pattern_model/USP/CRepeatConditionCompared.h"
#include "pattern_model/USP/CRepeatConditionCountedAscending.h"
#include "pattern_model/USP/CRepeatConditionCountedDescending.h"
#include "pattern_model/USP/CRepeatConditionObserved.h"
#include "pattern_model/USP/CRepeatConditionSwitched.h"
#include "pattern_model/USP/CRepeatConditionTriggered.h"
#include "pattern_model/USP/CSegment.h"
#include "pattern_model/USP/IErrorHandler.h"
#include "pattern_model/USP/USPParameterValues.h"

#include <cmath>
#include <string>

namespace USP
{

namespace segment_repeat
{

// Picks the condition that ends a segment's repeats and works out how many repeats there are and
// how many remain. createRepeatCondition tests the active modes in a fixed order and hands over to
// one builder, which wires control inputs, state outputs and a scaled segment length into
// condition objects. Builders that compare lengths need the Y scaler to exist first, and they
// leave m_scaledLengthOperand behind for lmsQuotient. The count and remainder methods read
// parameters and operands themselves and do not ask the condition. The last two methods deal with
// the end of a recording, partly through a countdown kept in a parameter.
constexpr int kEndless = 9999;
constexpr int kWarningInvalidProperty = 8;
constexpr const char* kChangeLabel = "PARI::SEW_SEGMENT_CHANGE";
constexpr const char* kCompareLabel = "COMPARE REPEAT CONDITION";
constexpr const char* kEitherLabel = "EITHER SEGMENT REPEAT CONDITION OR SEGMENT CHANGE";

// False covers both a missing operand and a failed evaluation, so callers need one test for an
// undetermined value.
bool repeatOperandValue(const IOperandPtr& operand, double& value)
{
    return !operand.isNull() && operand->evaluate(&value);
}

// Reads the number held by the operand's parameter, where repeatOperandValue evaluates the operand
// itself.
bool repeatParameterValue(const IOperandPtr& operand, double& value)
{
    return !operand.isNull() && values::effectiveNumber(operand->getParameter(), value);
}

// True when the control-input mode found upwards equals the value.
IOperandPtr repeatModeEquals(const IOperandPtr& mode, double value)
{
    // The result is an operand over the mode and not a bool taken now, so it can be given to a
    // CRepeatConditionObserved.
    return new CEqualOperation(mode, new CConstantOperation(value));
}

} // namespace segment_repeat

using namespace segment_repeat;

IOperandPtr CSegment::controlInput(int id)
{
    // Stays null when no such input is found; several builders test for that before they use the
    // result.
    IOperandPtr out;
    getControlInputOperand(out, id);
    return out;
}

IOperandPtr CSegment::stateOutput(int id)
{
    IOperandPtr out;
    getStateOutputOperand(out, id);
    return out;
}

bool CSegment::hasOwnProperty(int id)
{
    PARI::CParameterHandle own;
    getOwnProperty(own, id);
    return !own.isNull();
}

void CSegment::rebuildScaledLength(const IOperandPtr& scaler)
{
    // One repeat covers the Y end point times the scaler: 20 and -0.5 give -10. The end point is
    // copied into a constant, so a later change to it needs another call, while the scaler stays
    // linked as an operand. Call this before passing m_scaledLengthOperand to a condition, since
    // the member is replaced.
    m_scaledLengthOperand =
        new CProductOperation(new CConstantOperation(static_cast<double>(m_endPoint.y)), scaler);
}

IRepeatConditionPtr CSegment::changeTrigger()
{
    // Each call makes a new object, so a builder that needs the same trigger in two places keeps
    // it in a local variable.
    return new CRepeatConditionTriggered(controlInput(PARI::SEW_SEGMENT_CHANGE), kChangeLabel);
}

void CSegment::createRepeatCondition()
{
    const bool manual = isLengthControlModeFour();
    const bool tapering = hasTaperingIsActive();
    const bool change = hasProperty(PARI::SEW_SEGMENT_CHANGE);
    const bool count = hasProperty(PARI::SEW_SEGMENT_REPEAT_COUNT);
    IRepeatConditionPtr built;
    // The order sets the priority: LMS and counters come before manual mode and tapering, and
    // those before plain change and count properties. An active mode without its property falls
    // through, so an active mm counter without an amount in mode four without tapering ends at
    // createManualRepeatCondition.
    if (hasLmsIsActive() && hasProperty(PARI::SEW_LMS_CURRENT_LENGTH))
    {
        built = createLmsRepeatCondition();
    }
    else if (hasStitchCounterIsActive() && hasProperty(PARI::SEW_STITCH_COUNTER_AMOUNT))
    {
        built = createStitchCounterRepeatCondition();
    }
    else if (hasMmCounterIsActive() && hasProperty(PARI::SEW_MM_COUNTER_AMOUNT))
    {
        built = createMmCounterRepeatCondition();
    }
    else if (manual && tapering)
    {
        built = createLengthRepeatCondition();
    }
    else if (manual)
    {
        built = createManualRepeatCondition();
    }
    else if (tapering)
    {
        built = createLengthRepeatCondition();
    }
    else if (change && !count)
    {
        built = createChangeRepeatCondition();
    }
    else if (count && !change)
    {
        built = createCountedRepeatCondition();
    }
    else if (count && change)
    {
        built = createCountedOrChangeRepeatCondition();
    }
    else
    {
        // Leaves any condition set earlier in place.
        return;
    }
    // A builder may return null, and that is stored as well, replacing an earlier condition.
    m_ownRepeatCondition = built;
}

IRepeatConditionPtr CSegment::createChangeRepeatCondition()
{
    if (controlInput(PARI::SEW_SEGMENT_CHANGE).isNull())
    {
        return {};
    }
    return changeTrigger();
}

IRepeatConditionPtr CSegment::createCountedRepeatCondition()
{
    // The running value is the remainder, which counts down; the stitch counter instead counts up
    // to its amount.
    return new CRepeatConditionCountedDescending(stateOutput(PARI::SEW_SEGMENT_REPEAT_REMAINDER),
                                                 controlInput(PARI::SEW_SEGMENT_REPEAT_COUNT),
                                                 "PARI::SEW_SEGMENT_REPEAT_REMAINDER");
}

IRepeatConditionPtr CSegment::createCountedOrChangeRepeatCondition()
{
    const IRepeatConditionPtr trigger = changeTrigger();
    // The trigger is both the switch and the branch taken when it fires, so a segment change ends
    // the repeats early and otherwise the countdown decides.
    return new CRepeatConditionSwitched(trigger, trigger, createCountedRepeatCondition(), {}, {},
                                        kEitherLabel);
}

IRepeatConditionPtr CSegment::createManualRepeatCondition()
{
    if (hasProperty(PARI::SEW_BREAK_AT_END))
    {
        PARI::CParameterHandle count;
        getOwnProperty(count, PARI::SEW_SEGMENT_REPEAT_COUNT);
        double value = 0.0;
        // Exactly one repeat with a break at the end needs no condition. A count that is different
        // or unreadable goes on to the condition below, whose operand is the constant 0.0 and
        // never changes.
        if (values::effectiveNumber(count, value) && value == 1.0)
        {
            return {};
        }
        return new CRepeatConditionObserved(new CConstantOperation(0.0), "MANUAL MODE");
    }
    return createChangeRepeatCondition();
}

IRepeatConditionPtr CSegment::createLmsRepeatCondition()
{
    const IOperandPtr current = controlInput(PARI::SEW_LMS_CURRENT_LENGTH);
    // With an own change property the segment can also be ended by hand through the trigger;
    // without one, only the comparison further down is left.
    if (hasOwnProperty(PARI::SEW_SEGMENT_CHANGE))
    {
        const IRepeatConditionPtr trigger = changeTrigger();
        if (!hasProperty(PARI::SEW_LMS_CURRENT_LENGTH))
        {
            return {};
        }
        const IRepeatConditionPtr observed =
            new CRepeatConditionObserved(m_lmsCurrentLengthOperand, "PARI::SEW_LMS_CURRENT_LENGTH");
        rebuildScaledLength(m_scalerY);
        // With m_refExtY the current length is the first operand and the reference the second.
        // Without it SEW_LMS_LENGTH_TEMP comes first and the current length moves to second place,
        // so the two calls must not be merged by swapping one argument.
        const IRepeatConditionPtr compare =
            !m_refExtY.isNull()
                ? new CRepeatConditionCompared(current, m_refExtY, m_scaledLengthOperand,
                                               kCompareLabel)
                : new CRepeatConditionCompared(stateOutput(PARI::SEW_LMS_LENGTH_TEMP), current,
                                               m_scaledLengthOperand, kCompareLabel);
        // While the observed operand holds, the trigger decides; otherwise the length comparison
        // does.
        return new CRepeatConditionSwitched(observed, trigger, compare, {}, {},
                                            "MASTER REPEAT CONDITION");
    }
    // No trigger exists on this path, so without a reference to compare with there is no condition
    // at all.
    if (m_refExtY.isNull() || !hasProperty(PARI::SEW_LMS_CURRENT_LENGTH))
    {
        return {};
    }
    rebuildScaledLength(m_scalerY);
    return new CRepeatConditionCompared(current, m_refExtY, m_scaledLengthOperand, kCompareLabel);
}

IRepeatConditionPtr CSegment::createMmCounterRepeatCondition()
{
    IOperandPtr scaler = m_scalerY;
    // A segment without its own Y scaler borrows its parent's. Only the local variable is filled,
    // so m_scalerY stays null.
    if (scaler.isNull() && getParent() != nullptr)
    {
        getParent()->getScalerY(scaler);
    }
    if (hasOwnProperty(PARI::SEW_SEGMENT_CHANGE))
    {
        const IRepeatConditionPtr trigger = controlInput(PARI::SEW_SEGMENT_CHANGE).isNull()
                                                ? IRepeatConditionPtr()
                                                : changeTrigger();
        IOperandPtr mode;
        getEffectiveControlInputOperand(mode, PARI::SEW_LENGTH_CONTROL_MODE);
        const IRepeatConditionPtr manual = new CRepeatConditionObserved(
            repeatModeEquals(mode, 4.0), "PARI::SEW_LENGTH_CONTROL_MODE is MANUAL?");
        rebuildScaledLength(scaler);
        const IRepeatConditionPtr compare =
            new CRepeatConditionCompared(stateOutput(PARI::SEW_MM_COUNTER_AMOUNT_TEMP),
                                         controlInput(PARI::SEW_MM_COUNTER_AMOUNT),
                                         m_scaledLengthOperand, "PARI::SEW_MM_COUNTER_AMOUNT");
        const IRepeatConditionPtr recording = new CRepeatConditionObserved(
            repeatModeEquals(mode, 6.0), "PARI::SEW_MM_COUNTER_AMOUNT");
        const IRepeatConditionPtr counter = new CRepeatConditionSwitched(
            recording, trigger, compare, {}, {}, "MM COUNTER REPEAT CONDITION");
        // The switches nest: mode 4 leaves the end to the trigger, and so does mode 6 through the
        // inner switch. In another mode, say 2, neither holds and the running length is compared
        // with the amount.
        return new CRepeatConditionSwitched(manual, trigger, counter, {}, {},
                                            "MM COUNTER UND MANUAL REPEAT CONDITION");
    }
    // Without an own change property the mode plays no part, and the comparison with the amount
    // alone ends the segment.
    rebuildScaledLength(scaler);
    return new CRepeatConditionCompared(
        stateOutput(PARI::SEW_MM_COUNTER_AMOUNT_TEMP), controlInput(PARI::SEW_MM_COUNTER_AMOUNT),
        m_scaledLengthOperand,
        "PARI::SEW_MM_COUNTER_AMOUNT_TEMP -> source  PARI::SEW_MM_COUNTER_AMOUNT -> target");
}

IRepeatConditionPtr CSegment::createStitchCounterRepeatCondition()
{
    if (!hasProperty(PARI::SEW_STITCH_COUNTER_AMOUNT))
    {
        return {};
    }
    // Stitches are counted one by one, so no scaled length is built here, unlike in the mm
    // counter.
    const IRepeatConditionPtr counted = new CRepeatConditionCountedAscending(
        stateOutput(PARI::SEW_STITCH_COUNTER_AMOUNT_TEMP),
        controlInput(PARI::SEW_STITCH_COUNTER_AMOUNT), "PARI::SEW_STITCH_COUNTER_AMOUNT");
    if (!hasOwnProperty(PARI::SEW_SEGMENT_CHANGE))
    {
        return counted;
    }
    IOperandPtr mode;
    getEffectiveControlInputOperand(mode, PARI::SEW_LENGTH_CONTROL_MODE);
    const IRepeatConditionPtr recording = new CRepeatConditionObserved(
        repeatModeEquals(mode, 2.0), "PARI::SEW_STITCH_COUNTER_AMOUNT");
    // In mode 2 the trigger ends the segment; in other modes the count reaching its amount does.
    return new CRepeatConditionSwitched(recording, changeTrigger(), counted, {}, {},
                                        "PARI::SEW_STITCH_COUNTER_AMOUNT");
}

IRepeatConditionPtr CSegment::createLengthRepeatCondition()
{
    const IOperandPtr accumulated = controlInput(PARI::SEW_SEGMENT_ACCUMULATED_LENGTH);
    const IOperandPtr length = controlInput(PARI::SEW_SEGMENT_LENGTH);
    // The comparison needs both the length covered so far and the target length; one alone is of
    // no use.
    const bool both = !accumulated.isNull() && !length.isNull();
    if (hasOwnProperty(PARI::SEW_SEGMENT_CHANGE))
    {
        const IRepeatConditionPtr trigger = changeTrigger();
        if (!both)
        {
            // With nothing to compare, only the segment change can end the repeats.
            return trigger;
        }
        rebuildScaledLength(m_scalerY);
        const IRepeatConditionPtr compare =
            new CRepeatConditionCompared(accumulated, length, m_scaledLengthOperand, kCompareLabel);
        return new CRepeatConditionSwitched(trigger, trigger, compare, {}, {}, kEitherLabel);
    }
    if (!both)
    {
        return {};
    }
    rebuildScaledLength(m_scalerY);
    return new CRepeatConditionCompared(accumulated, length, m_scaledLengthOperand, kCompareLabel);
}

// Tells how many scaled lengths fit into the target, cut towards zero: once the guards pass, a
// target of 50 and a scaled length of 12 give 4. For the remainder the own current length is taken
// off first, so 30 gives (50 - 30) / 12, cut to 1.
int CSegment::lmsQuotient(bool remainder)
{
    double scaled = 0.0;
    double current = 0.0;
    // Until the LMS operands are built the count is undetermined.
    if (!repeatOperandValue(m_scaledLengthOperand, scaled) ||
        !repeatOperandValue(m_lmsCurrentLengthOperand, current) || current > 0.1)
    {
        return kEndless;
    }
    double target = 0.0;
    if (!m_refExtY.isNull())
    {
        if (!repeatOperandValue(m_refExtY, target))
        {
            return kEndless;
        }
    }
    else if (current != 0.0 ||
             !repeatParameterValue(stateOutput(PARI::SEW_LMS_LENGTH_TEMP), target))
    {
        return kEndless;
    }
    // Keeps the division away from zero, as with an end point whose Y is 0. The absolute value
    // lets the negative lengths of reversed segments through.
    if (std::fabs(scaled) < 0.01)
    {
        return kEndless;
    }
    if (remainder)
    {
        PARI::CParameterHandle own;
        getOwnProperty(own, PARI::SEW_LMS_CURRENT_LENGTH);
        // Stays 0 if the own length cannot be read, and the remainder then equals the full count.
        double c = 0.0;
        values::effectiveNumber(own, c);
        target -= c;
    }
    return static_cast<int>(std::trunc(target / scaled));
}

int CSegment::stitchCounterCount()
{
    const IOperandPtr counted = stateOutput(PARI::SEW_STITCH_COUNTER_AMOUNT_TEMP);
    double value = 0.0;
    // A missing output is reported with the element path, because the counter's state outputs were
    // not made; a value that merely cannot be read gives 9999 without a warning.
    if (counted.isNull())
    {
        std::string path;
        getElementPath(path);
        getErrorHandler().warning(segment_repeat::kWarningInvalidProperty,
                                  PARI::SEW_STITCH_COUNTER_AMOUNT_TEMP, path.c_str());
        return kEndless;
    }
    return repeatParameterValue(counted, value) ? static_cast<int>(value) : kEndless;
}

int CSegment::getRepeatCount()
{
    // An own change property takes precedence over the stitch counter and a stored repeat count.
    // Without LMS nothing tells in advance when the change will come, so the count is endless.
    if (hasOwnProperty(PARI::SEW_SEGMENT_CHANGE))
    {
        return hasProperty(PARI::SEW_LMS_CURRENT_LENGTH) ? lmsQuotient(false) : kEndless;
    }
    if (hasProperty(PARI::SEW_STITCH_COUNTER_AMOUNT))
    {
        return stitchCounterCount();
    }
    PARI::CParameterHandle count;
    getOwnProperty(count, PARI::SEW_SEGMENT_REPEAT_COUNT);
    double value = 0.0;
    // A stored count is valid only beside a remainder output; if either is absent or the count is
    // unreadable, the result is 0.
    if (stateOutput(PARI::SEW_SEGMENT_REPEAT_REMAINDER).isNull() || count.isNull() ||
        !values::effectiveNumber(count, value))
    {
        return 0;
    }
    // A stored 0 means endless and gives 9999, so it differs from a missing count, which gives 0
    // above.
    return value == 0.0 ? kEndless : static_cast<int>(value);
}

int CSegment::getRepeatRemainder()
{
    PARI::CParameterHandle change;
    getOwnProperty(change, PARI::SEW_SEGMENT_CHANGE);
    if (!change.isNull())
    {
        if (hasProperty(PARI::SEW_LMS_CURRENT_LENGTH))
        {
            return lmsQuotient(true);
        }
        double value = 0.0;
        // Once the change value is non-zero nothing remains; while it is 0 or unreadable the end
        // is open.
        return values::effectiveNumber(change, value) && value != 0.0 ? 0 : kEndless;
    }
    if (hasProperty(PARI::SEW_STITCH_COUNTER_AMOUNT))
    {
        return stitchCounterCount();
    }
    double r = 0.0;
    if (!repeatParameterValue(stateOutput(PARI::SEW_SEGMENT_REPEAT_REMAINDER), r))
    {
        return 0;
    }
    PARI::CParameterHandle count;
    getOwnProperty(count, PARI::SEW_SEGMENT_REPEAT_COUNT);
    // Starts at -1 so that an unreadable count is not taken for the 0 that means endless.
    // Remainder 0 with count 0 gives 9999, while remainder 0 with count 3 gives 0.
    double c = -1.0;
    values::effectiveNumber(count, c);
    return r == 0.0 && c == 0.0 ? kEndless : static_cast<int>(r);
}

void CSegment::checkRecordingFinished()
{
    // An LMS recording is signalled as finished on the first check, without a look at the
    // programming sequences that the mm counter depends on.
    if (hasLmsIsActive())
    {
        signalRecordingFinished();
        return;
    }
    if (!hasMmCounterIsActive())
    {
        return;
    }
    IOperandPtr sequences;
    getEffectiveControlInputOperand(sequences, PARI::SEW_NUMBER_OF_COUNTER_PROGAMMING_SEQUENCES);
    double value = 0.0;
    // An unreadable number of sequences sends no signal, so the recording stays open.
    if (repeatParameterValue(sequences, value) && value <= 0.0)
    {
        signalRecordingFinished();
    }
}

bool CSegment::countDownProgrammingSequences()
{
    IOperandPtr sequences;
    getEffectiveControlInputOperand(sequences, PARI::SEW_NUMBER_OF_COUNTER_PROGAMMING_SEQUENCES);
    if (sequences.isNull() || sequences->getParameter().isNull())
    {
        return false;
    }
    const PARI::CParameterHandle parameter = sequences->getParameter();
    double value = 0.0;
    // An unreadable value leaves 0 here, which makes n -1 and the result true.
    values::effectiveNumber(parameter, value);
    const double n = value - 1.0;
    parameter->setTempValue(new PARI::CVariant(static_cast<float>(n), parameter->getType()));
    // Notifies after the new value is set, so that observers find the lowered number.
    sequences->notify();
    // True once no sequence is left: 2 stores 1 and returns false, 1 stores 0 and returns true.
    // Further calls go on below zero, which the test for 0 or less in checkRecordingFinished also
    // accepts.
    return n < 1.0;
}

} // namespace USP

// A segment's side of length control while it is sewn: its reactions to the links it observes
// (segment change, repeat count, length-control mode, LMS length, offset, scale, sewable range,
// accumulated length), the stitch and millimetre counters it resets and counts, the recording
// state it publishes, its estimate of the repeats a length needs, and the hooks the processor
// calls around processing (binding and resolving the reference operands, release).
//
// Everything the segment publishes goes to its owner, the processor's notifier; a segment
// without an owner publishes nothing. The first-count flag is one value for the whole package.
// Used like the whole tree, by one thread at a time.
#include "parameters/PARI/CParameter.h"
#include "parameters/PARI/EParameterId.h"
#include "parameters/PARI/EParameterLayer.h"
#include "pattern_model/USP/CConstantOperation.h"
#include "pattern_model/USP/CElementPointer.h"
#include "pattern_model/USP/COperandMap.h"
#include "pattern_model/USP/CProductOperation.h"
#include "pattern_model/USP/CSegment.h"
#include "pattern_model/USP/IErrorHandler.h"
#include "pattern_model/USP/IParameterNotifier.h"
#include "pattern_model/USP/USPParameterValues.h"
#include "serialisation/TCSI/assertionFailed.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace USP
{

namespace counters
{

constexpr int kWarningInvalidProperty = 8;
// Length-control modes as the numbers the mode link carries. createRepeatControlLinks and
// createScalerYOperand compare the same link with plain numbers, so a change here has to be
// matched there.
constexpr int kModeStitchCounterRecording = 2;
constexpr int kModeManual = 4;
constexpr int kModeLmsRecording = 5;
constexpr int kModeMmCounterRecording = 6;

// The first stitch count after initializeCounters in stitch-counter recording starts from 0.
bool s_firstCountPending = false;

// Callers that ignore the result give value a default first, as getRepeatCountSnapshot does.
bool linkValue(const IOperandPtr& link, double& value)
{
    return values::effectiveNumber(values::linkParameter(link), value);
}

// A missing link or a link without a value counts as not set.
bool linkFlag(const IOperandPtr& link)
{
    double value = 0.0;
    return linkValue(link, value) && value != 0.0;
}

// False for a null operand as well as for one that fails to evaluate, so callers need no null
// check of their own.
bool operandValue(const IOperandPtr& operand, double& value)
{
    return !operand.isNull() && operand->evaluate(&value);
}

// The effective length-control mode found on the element or upwards; false without the link
// or its value.
bool lengthControlMode(AElement& element, int32_t& mode)
{
    IOperandPtr link;
    element.getEffectiveControlInputOperand(link, PARI::SEW_LENGTH_CONTROL_MODE);
    double value = 0.0;
    if (!linkValue(link, value))
    {
        return false;
    }
    // Fractions are cut off. On failure above, mode is not written; callers start it at 0, which
    // equals none of the mode constants.
    mode = static_cast<int32_t>(value);
    return true;
}

// Used where a new value is to reach the owner without being written into the segment's parameter
// first.
PARI::CParameterHandle copyOf(const PARI::CParameterHandle& parameter)
{
    return PARI::CParameterHandle(PARI::CParameter::clone(parameter.get()));
}

PARI::CParameterHandle realParameter(int id, double value, double min, double max)
{
    return PARI::CParameterHandle(new PARI::CParameter(
        id, new PARI::CVariant(static_cast<float>(value)),
        new PARI::CVariant(static_cast<float>(min)), new PARI::CVariant(static_cast<float>(max))));
}

// Hands over the whole parameter, whereas announceOutput only names the id that changed. Where a
// method does both, it publishes first, so that listeners are told after the value has been handed
// on.
void publishOutput(IParameterNotifier* owner, const PARI::CParameterHandle& parameter)
{
    if (owner != nullptr)
    {
        owner->changeStateOutputValue(PARI::CParameterPtr(parameter.get()), true, true, -1, -1, -1);
    }
}

void announceOutput(IParameterNotifier* owner, int id)
{
    if (owner != nullptr)
    {
        owner->stateOutputChanged(id);
    }
}

// The counterpart for control inputs. The result is false without an owner.
bool publishInput(IParameterNotifier* owner, const PARI::CParameterHandle& parameter)
{
    return owner != nullptr && owner->changeControlLinkValue(PARI::CParameterPtr(parameter.get()),
                                                             true, true, -1, -1, -1);
}

// count = |quotient| truncated, with ratio the quotient itself; 4 when there is nothing to
// divide by.
int quotientCount(double amount, double unit, double& ratio, bool plusOne)
{
    // Here ratio is left as the caller had it; getRepeatCountSnapshot replaces a ratio near 0 by
    // the count at its end.
    if (std::fabs(unit) <= 0.0)
    {
        return 4;
    }
    ratio = amount / unit;
    // For an amount of 25 and a unit of -10 the ratio is -2.5 and the count 2, or 3 with plusOne.
    const int whole = static_cast<int>(std::trunc(std::fabs(ratio)));
    return plusOne ? whole + 1 : whole;
}

} // namespace counters

// Lets code outside this file read the shared flag. initializeCounters sets or clears it, and the
// first counting releaseOwn clears it.
bool CSegment::isFirstCountPending()
{
    return counters::s_firstCountPending;
}

// Entry point for the links the segment observes. It only chooses the reaction by id; the
// reactions read the new value from the links themselves. Ids not listed are ignored.
void CSegment::controlLinkChanged(int parameterId)
{
    switch (parameterId)
    {
    case PARI::SEW_SEGMENT_CHANGE:
        onSegmentChangeChanged();
        updateRecordingState();
        break;
    case PARI::SEW_SEGMENT_REPEAT_COUNT:
        updateRepeatRemainder();
        break;
    case PARI::SEW_LENGTH_CONTROL_MODE:
        updateDynamicFeedRange();
        break;
    case PARI::SEW_LMS_CURRENT_LENGTH:
        onLmsCurrentLengthChanged();
        break;
    case PARI::SEW_OFFSET_X:
        onOffsetXChanged();
        break;
    case PARI::SEW_SCALE_X:
        onScaleXChanged();
        // Siblings are updated after the segment's own scale, here and in the next two cases, so
        // that they do not work with the old one.
        updateSiblingTaperingLengths();
        break;
    case PARI::SEW_SCALE_Y:
        onScaleYChanged();
        updateSiblingTaperingLengths();
        break;
    case PARI::SEW_RANGE_SEWABLE:
        configureScaleX();
        updateSiblingTaperingLengths();
        break;
    case PARI::SEW_SEGMENT_ACCUMULATED_LENGTH:
        updateAccumulatedLength();
        break;
    default:
        break;
    }
}

// Has the parent update its pattern length, but only while the change input is set, the mode is
// millimetre-counter recording and the parent's tapering input is on. Every other case, a missing
// parent included, does nothing.
void CSegment::onSegmentChangeChanged()
{
    AElement* parent = getParent();
    int32_t mode = 0;
    if (parent == nullptr || !counters::linkFlag(controlInput(PARI::SEW_SEGMENT_CHANGE)) ||
        !counters::lengthControlMode(*this, mode) || mode != counters::kModeMmCounterRecording)
    {
        return;
    }
    IOperandPtr tapering;
    parent->getControlInputOperand(tapering, PARI::SEW_TAPERING_IS_ACTIVE);
    if (counters::linkFlag(tapering))
    {
        parent->updatePatternLength(false);
    }
}

// Carries a change of the repeat count over to the passes left. With a count going from 5 to 3 and
// 4 passes left, r is 4 + (3 - 5) = 2. With 1 pass left it would be -1 and is raised to 1. From 3
// to 5 with 3 left it becomes 5.
void CSegment::updateRepeatRemainder()
{
    const IOperandPtr remainder = stateOutput(PARI::SEW_SEGMENT_REPEAT_REMAINDER);
    const IOperandPtr count = controlInput(PARI::SEW_SEGMENT_REPEAT_COUNT);
    const PARI::CParameterHandle remainderParameter = values::linkParameter(remainder);
    const PARI::CParameterHandle countParameter = values::linkParameter(count);
    double n = 0.0;
    if (remainderParameter.isNull() || !values::effectiveNumber(countParameter, n))
    {
        return;
    }
    // Starting from n makes the difference 0 when no earlier count has a value; the remainder is
    // then only brought into range.
    double old = n;
    values::effectiveNumber(m_lastRepeatCount, old);
    double r = 0.0;
    values::effectiveNumber(remainderParameter, r);
    r += n - old;
    if (r < 1.0)
    {
        r = 1.0;
    }
    else if (r >= n)
    {
        r = n;
    }
    // Comes after the clamping, which would have raised the remainder to 1. A count of 0 means
    // endless repeats, so there are no passes left to count.
    if (n == 0.0)
    {
        r = 0.0;
    }
    const PARI::CParameterHandle published = counters::copyOf(remainderParameter);
    published->setTempValue(new PARI::CVariant(static_cast<int32_t>(r)));
    counters::publishOutput(m_owner, published);
    counters::announceOutput(m_owner, PARI::SEW_SEGMENT_REPEAT_REMAINDER);
    // Stored last, since the difference above needs the previous count, and the next change is
    // measured from this one.
    m_lastRepeatCount = counters::copyOf(countParameter);
}

// Moves the feed range to its minimum in LMS recording and to its maximum in any other mode or
// without one: a range of 2 to 6 is set to 2 or 6. A missing or empty limit leaves the current
// value alone.
void CSegment::updateDynamicFeedRange()
{
    const PARI::CParameterHandle range =
        values::linkParameter(controlInput(PARI::SEW_DYNAMIC_FEED_RANGE));
    if (range.isNull())
    {
        return;
    }
    int32_t mode = 0;
    const bool lms =
        counters::lengthControlMode(*this, mode) && mode == counters::kModeLmsRecording;
    const PARI::CVariant* limit = lms ? range->getMin() : range->getMax();
    if (limit != nullptr && !limit->isEmpty())
    {
        range->setTempFloat(static_cast<float>(limit->getDouble()));
    }
}

// Follows the measured length during LMS recording, publishes the cutting length derived from it
// and notes when the maximum is reached. The finish is only marked here; processPendingChange
// carries it out.
void CSegment::onLmsCurrentLengthChanged()
{
    double current = 0.0;
    // The operand acts as a switch: null, not evaluable, or at most 0.1 means there is nothing to
    // follow.
    if (!counters::operandValue(m_lmsCurrentLengthOperand, current) || current <= 0.1)
    {
        return;
    }
    IOperandPtr cutting;
    getEffectiveControlInputOperand(cutting, PARI::SEW_PATTERN_CUTTING_SPACE_LENGTH);
    const PARI::CParameterHandle cuttingParameter = values::linkParameter(cutting);

    double length = 0.0;
    double c = 0.0;
    if (values::layerNumber(values::linkParameter(controlInput(PARI::SEW_LMS_CURRENT_LENGTH)),
                            PARI::TEMP, false, c))
    {
        length = c;
        double s = 0.0;
        double e = 0.0;
        if (!m_refExtY.isNull() && values::effectiveNumber(cuttingParameter, s))
        {
            counters::operandValue(m_refExtY, e);
            // The difference between the referenced Y extent and the present cutting length is
            // taken off the measured length. With c 150, e 30 and s 20 the result is 150 - (30 -
            // 20) = 140.
            length = c - (e - s);
            counters::publishInput(m_owner,
                                   counters::realParameter(PARI::SEW_PATTERN_CUTTING_SPACE_LENGTH,
                                                           length, -10000.0, 10000.0));
        }
    }
    double s = 0.0;
    const PARI::CVariant* max = cuttingParameter.isNull() ? nullptr : cuttingParameter->getMax();
    // Here s only shows that the cutting length has a value; the comparison uses length, which is
    // 0 if nothing was measured. Reaching the maximum exactly already counts.
    if (values::effectiveNumber(cuttingParameter, s) && max != nullptr && !max->isEmpty() &&
        length >= max->getDouble())
    {
        m_recordingFinishPending = true;
    }
}

// Copies the accumulated length into the millimetre counter's output, except in manual mode. Both
// links must have a value, but the old counter reading is not used otherwise.
void CSegment::updateAccumulatedLength()
{
    int32_t mode = 0;
    if (counters::lengthControlMode(*this, mode) && mode == counters::kModeManual)
    {
        return;
    }
    double accumulated = 0.0;
    double counted = 0.0;
    const PARI::CParameterHandle output =
        values::linkParameter(stateOutput(PARI::SEW_MM_COUNTER_AMOUNT_TEMP));
    if (!counters::linkValue(controlInput(PARI::SEW_SEGMENT_ACCUMULATED_LENGTH), accumulated) ||
        !values::effectiveNumber(output, counted))
    {
        return;
    }
    // Written straight into the output's parameter, so the change is announced without publishing
    // a parameter.
    output->setTempFloat(static_cast<float>(accumulated));
    counters::announceOutput(m_owner, PARI::SEW_MM_COUNTER_AMOUNT_TEMP);
}

// Reacts to a segment change during recording. A segment with a stitch counter restarts it at 0;
// one with a millimetre counter marks the recording as ready to be checked. Segments with a
// current-length link are left out, since onLmsCurrentLengthChanged marks their finish.
void CSegment::updateRecordingState()
{
    IOperandPtr finished;
    getEffectiveStateOutputOperand(finished, PARI::SEW_RECORDING_OF_PATTERN_IS_FINISHED);
    IOperandPtr modeLink;
    getEffectiveControlInputOperand(modeLink, PARI::SEW_LENGTH_CONTROL_MODE);
    const IOperandPtr change = controlInput(PARI::SEW_SEGMENT_CHANGE);
    if (finished.isNull() || modeLink.isNull() || change.isNull() ||
        !controlInput(PARI::SEW_LMS_CURRENT_LENGTH).isNull())
    {
        return;
    }
    int32_t mode = 0;
    counters::lengthControlMode(*this, mode);
    if (hasOwnProperty(PARI::SEW_STITCH_COUNTER_AMOUNT))
    {
        PARI::CParameterHandle own;
        // This branch reads the change from the segment's own property, while the millimetre
        // branch below reads it from the link.
        getOwnProperty(own, PARI::SEW_SEGMENT_CHANGE);
        double pressed = 0.0;
        if (mode != counters::kModeStitchCounterRecording ||
            !values::effectiveNumber(own, pressed) || pressed == 0.0)
        {
            return;
        }
        // A true result ends the method, so the counter is not reset in that case.
        if (countDownProgrammingSequences())
        {
            return;
        }
        const IOperandPtr counter = stateOutput(PARI::SEW_STITCH_COUNTER_AMOUNT_TEMP);
        const PARI::CParameterHandle counted = values::linkParameter(counter);
        if (counted.isNull())
        {
            return;
        }
        counted->setTempValue(new PARI::CVariant(static_cast<int32_t>(0)));
        counters::publishOutput(m_owner, counted);
        counters::announceOutput(m_owner, PARI::SEW_STITCH_COUNTER_AMOUNT_TEMP);
    }
    else if (hasOwnProperty(PARI::SEW_MM_COUNTER_AMOUNT) &&
             mode == counters::kModeMmCounterRecording && counters::linkFlag(change))
    {
        // The result is not looked at: in this mode the finish is marked either way.
        countDownProgrammingSequences();
        m_recordingFinishPending = true;
    }
}

// Carries out the check that the link reactions only marked, so that it does not run in the middle
// of a notification.
void CSegment::processPendingChange()
{
    if (m_recordingFinishPending)
    {
        // Cleared before the check, so that a request made during the check is kept for the next
        // call.
        m_recordingFinishPending = false;
        checkRecordingFinished();
    }
}

// Checks at once, without the pending flag, and only in LMS recording.
void CSegment::finishLmsRecording()
{
    int32_t mode = 0;
    if (counters::lengthControlMode(*this, mode) && mode == counters::kModeLmsRecording)
    {
        checkRecordingFinished();
    }
}

// Sends a newly made flag with value true to the owner, so the segment needs no such parameter of
// its own. Without an owner the signal goes nowhere.
void CSegment::signalRecordingFinished()
{
    counters::publishOutput(
        m_owner, PARI::CParameterHandle(new PARI::CParameter(
                     PARI::SEW_RECORDING_OF_PATTERN_IS_FINISHED, new PARI::CVariant(true),
                     new PARI::CVariant(false), new PARI::CVariant(true))));
}

// Sets both millimetre values to 0, each only if it already has a value. The output is announced;
// the accumulated input is reset without notice to the owner.
void CSegment::resetCounters()
{
    double value = 0.0;
    const PARI::CParameterHandle counted =
        values::linkParameter(stateOutput(PARI::SEW_MM_COUNTER_AMOUNT_TEMP));
    if (values::effectiveNumber(counted, value))
    {
        counted->setTempFloat(0.0F);
        counters::announceOutput(m_owner, PARI::SEW_MM_COUNTER_AMOUNT_TEMP);
    }
    const PARI::CParameterHandle accumulated =
        values::linkParameter(controlInput(PARI::SEW_SEGMENT_ACCUMULATED_LENGTH));
    if (values::effectiveNumber(accumulated, value))
    {
        accumulated->setTempFloat(0.0F);
    }
}

void CSegment::resetLmsCurrentLength()
{
    const PARI::CParameterHandle current =
        values::linkParameter(controlInput(PARI::SEW_LMS_CURRENT_LENGTH));
    if (!current.isNull())
    {
        // The measured layer is cleared, not set to 0, so the link goes back to having no measured
        // value.
        current->clearLayer(PARI::TEMP);
    }
}

// Prepares the stitch counter before sewing. It returns true on every path, so a segment without a
// stitch counter, or with an amount that has no value, never holds up the start. An owner must be
// set once the counter is in use.
bool CSegment::initializeCounters()
{
    IOperandPtr modeLink;
    getEffectiveControlInputOperand(modeLink, PARI::SEW_LENGTH_CONTROL_MODE);
    if (!hasProperty(PARI::SEW_STITCH_COUNTER_AMOUNT) || !hasStitchCounterIsActive() ||
        modeLink.isNull())
    {
        return true;
    }
    TCSI_ASSERT(m_owner != nullptr);
    // The counter links come with the stitch-counter property; a stored amount without a value
    // leaves the counter alone rather than stopping the machine.
    const PARI::CParameterHandle counted =
        values::linkParameter(stateOutput(PARI::SEW_STITCH_COUNTER_AMOUNT_TEMP));
    double value = 0.0;
    // The number read is used only to see that both parameters have a value.
    if (!counters::linkValue(controlInput(PARI::SEW_STITCH_COUNTER_AMOUNT), value) ||
        !values::effectiveNumber(counted, value))
    {
        std::string path;
        getElementPath(path);
        getErrorHandler().warning(counters::kWarningInvalidProperty,
                                  PARI::SEW_STITCH_COUNTER_AMOUNT, path.c_str());
        return true;
    }
    int32_t mode = 0;
    counters::lengthControlMode(*this, mode);
    // The count is set to 0 in every mode, but only stitch-counter recording tells the owner about
    // it below.
    counted->setTempValue(new PARI::CVariant(static_cast<int32_t>(0)));
    if (mode == counters::kModeStitchCounterRecording)
    {
        counters::s_firstCountPending = true;
        counters::publishOutput(m_owner, counted);
        counters::announceOutput(m_owner, PARI::SEW_STITCH_COUNTER_AMOUNT_TEMP);
    }
    else
    {
        counters::s_firstCountPending = false;
    }
    return true;
}

// Counts one more stitch-counter step when the segment is released and passes the new count to
// both the output and the programmed amount. The repeat remainder is announced afterwards, whether
// or not anything was counted.
void CSegment::releaseOwn()
{
    if (hasStitchCounterIsActive() && isLengthCounterModeActive() &&
        hasProperty(PARI::SEW_SEGMENT_CHANGE) && hasProperty(PARI::SEW_STITCH_COUNTER_AMOUNT))
    {
        const PARI::CParameterHandle output =
            values::linkParameter(stateOutput(PARI::SEW_STITCH_COUNTER_AMOUNT_TEMP));
        const PARI::CParameterHandle counted =
            output.isNull() ? PARI::CParameterHandle() : counters::copyOf(output);
        double value = 0.0;
        if (values::effectiveNumber(counted, value))
        {
            // The first count ignores whatever the output still holds: with 7 left over it gives
            // 1, while later a 7 gives 8. The flag is shared by all segments, so the first one to
            // count uses it up.
            if (counters::s_firstCountPending)
            {
                value = 0.0;
                counters::s_firstCountPending = false;
            }
            const auto n = static_cast<int32_t>(value) + 1;
            counted->setTempValue(new PARI::CVariant(n));
            counters::publishOutput(m_owner, counted);
            counters::announceOutput(m_owner, PARI::SEW_STITCH_COUNTER_AMOUNT_TEMP);
            const PARI::CParameterHandle amount =
                values::linkParameter(controlInput(PARI::SEW_STITCH_COUNTER_AMOUNT));
            if (!amount.isNull())
            {
                // The amount receives the same n as the output, so in recording the programmed
                // number follows the stitches counted.
                const PARI::CParameterHandle target = counters::copyOf(amount);
                target->setTempValue(new PARI::CVariant(n));
                counters::publishInput(m_owner, target);
            }
        }
    }
    if (!stateOutput(PARI::SEW_SEGMENT_REPEAT_REMAINDER).isNull())
    {
        counters::announceOutput(m_owner, PARI::SEW_SEGMENT_REPEAT_REMAINDER);
    }
}

int CSegment::getRepeatCountSnapshot()
{
    double ratio = 0.0;
    return getRepeatCountSnapshot(ratio);
}

// Estimates how many passes a picture of the segment needs. The steps run from general to specific
// and each may overwrite the count of the one before, so the last that applies wins and their
// order must be kept. ratio receives the undivided quotient where a step divides, otherwise the
// count.
int CSegment::getRepeatCountSnapshot(double& ratio)
{
    ratio = 0.0;
    int count = 1;
    const bool engaged = isLengthCounterModeActive();
    const bool change = hasProperty(PARI::SEW_SEGMENT_CHANGE);
    const bool repeat = hasProperty(PARI::SEW_SEGMENT_REPEAT_COUNT);
    // Combination mode builds no scaled length; a missing one counts as length 0.
    double scaledLength = 0.0;
    counters::operandValue(m_scaledLengthOperand, scaledLength);

    double value = 0.0;
    if (repeat)
    {
        PARI::CParameterHandle own;
        getOwnProperty(own, PARI::SEW_SEGMENT_REPEAT_COUNT);
        // A count of 0 repeats the segment endlessly: a picture of it shows one pass, not
        // none.
        if (values::effectiveNumber(own, value))
        {
            count = std::max(static_cast<int>(value), 1);
        }
    }
    else if (change)
    {
        // A segment that runs until a change has no count of its own, so 10 passes stand in unless
        // a later step finds a length or amount.
        count = 10;
    }

    int32_t mode = 0;
    if (counters::lengthControlMode(*this, mode) && mode == counters::kModeManual)
    {
        // In manual mode a counted segment shows one pass. One with a change input is fitted into
        // the snapshot length: 100 over a scaled length of 8 gives a ratio of 12.5 and 12 passes.
        if (repeat)
        {
            count = 1;
        }
        else if (change)
        {
            IOperandPtr snapshot;
            getEffectiveControlInputOperand(snapshot, PARI::SEW_SNAPSHOT_SEGMENT_LENGTH);
            double s = 0.0;
            counters::linkValue(snapshot, s);
            count = counters::quotientCount(s, scaledLength, ratio, false);
        }
    }

    if (hasProperty(PARI::SEW_STITCH_COUNTER_AMOUNT))
    {
        PARI::CParameterHandle own;
        getOwnProperty(own, PARI::SEW_STITCH_COUNTER_AMOUNT);
        // While the length counter is engaged the default amount is read, otherwise the temporary
        // one. Without a number the count found so far stays.
        if (values::layerNumber(own, engaged ? PARI::DEFAULT : PARI::TEMP, true, value))
        {
            count = static_cast<int>(value);
        }
    }

    if (hasProperty(PARI::SEW_MM_COUNTER_AMOUNT))
    {
        PARI::CParameterHandle own;
        getOwnProperty(own, PARI::SEW_MM_COUNTER_AMOUNT);
        double amount = 0.0;
        values::layerNumber(own, PARI::DEFAULT, true, amount);
        double extent = 0.0;
        bool scaled = getScaledExtendY(extent);
        // When not engaged, a programmed amount takes precedence over the default, and the
        // parent's height serves if the segment has no scaled extent.
        if (!engaged)
        {
            double programmed = 0.0;
            if (values::layerNumber(
                    values::linkParameter(controlInput(PARI::SEW_MM_COUNTER_AMOUNT)), PARI::TEMP,
                    false, programmed))
            {
                amount = programmed;
            }
            if (!scaled && getParent() != nullptr)
            {
                extent = getParent()->getChangeSet().getHeight();
            }
        }
        // One pass is added even to a whole quotient: 50 over 20 gives 3, and so does 40 over 20.
        // An extent of 0.001 or less keeps the earlier count.
        if (extent > 0.001)
        {
            ratio = amount / extent;
            count = static_cast<int>(std::trunc(ratio)) + 1;
        }
    }

    // The LMS steps divide the measured or cut length by the feed range's minimum, else by the
    // scaled length.
    const auto lmsRange = [this, scaledLength] {
        if (!hasProperty(PARI::SEW_DYNAMIC_FEED_RANGE))
        {
            return scaledLength;
        }
        PARI::CParameterHandle feed;
        getOwnProperty(feed, PARI::SEW_DYNAMIC_FEED_RANGE);
        const PARI::CVariant* min = feed.isNull() ? nullptr : feed->getMin();
        // A feed range without a minimum gives 0, which quotientCount answers with 4 passes.
        return values::numberOr(min, 0.0);
    };
    IOperandPtr cutting;
    getEffectiveControlInputOperand(cutting, PARI::SEW_PATTERN_CUTTING_SPACE_LENGTH);
    if (hasProperty(PARI::SEW_LMS_CURRENT_LENGTH) && change)
    {
        double measured = 0.0;
        counters::linkValue(stateOutput(PARI::SEW_LMS_LENGTH_TEMP), measured);
        // Read second on purpose: a cutting length with a value replaces the measured one.
        counters::linkValue(cutting, measured);
        count = counters::quotientCount(measured, lmsRange(), ratio, false);
    }
    if (!m_refExtY.isNull())
    {
        // The 20 stands if neither the referenced extent nor the cutting length gives a number.
        double measured = 20.0;
        (void)m_refExtY->evaluate(&measured);
        counters::linkValue(cutting, measured);
        count = counters::quotientCount(measured, lmsRange(), ratio, false);
    }

    double length = 0.0;
    if (counters::linkValue(controlInput(PARI::SEW_SEGMENT_LENGTH), length))
    {
        double height = m_boundingRect.getHeight();
        double scale = 0.0;
        if (counters::operandValue(m_scalerY, scale))
        {
            height *= scale;
        }
        // A length of 50 over a box 10 high with a scaler of 2 gives 2.5, so 2 full passes and one
        // more. Without a scaler the plain box height is used.
        count = counters::quotientCount(length, height, ratio, true);
    }

    // Covers the steps that do not divide, and negative quotients too: a ratio of -2.5 with a
    // count of 2 is returned as 2.
    if (ratio < 0.00001)
    {
        ratio = count;
    }
    return count;
}

// Second stage after createControlLinks: takes over the referenced links, then completes what
// depends on the X scaler. A reference that cannot be linked stops it before anything else is
// touched.
bool CSegment::prepareForProcessing()
{
    if (!createRefPropertyControlLinks())
    {
        return false;
    }
    if (isCombinationMode())
    {
        return true;
    }
    // Has to come before the width below, since the product keeps the scaler present when it is
    // made.
    createMirrorScalerXOperand();
    // The width operand was made with the link builders, before the segment had its X scaler:
    // made again on the scaler, it gives a segment that takes this one's X extent its width.
    if (!hasReferenceX())
    {
        m_widthOperand =
            new CProductOperation(m_scalerX, new CConstantOperation(m_boundingRect.getWidth()));
    }
    IOperandPtr sewable;
    getEffectiveStateOutputOperand(sewable, PARI::SEW_RANGE_SEWABLE);
    if (!sewable.isNull())
    {
        observeLink(PARI::SEW_RANGE_SEWABLE, sewable);
    }
    return true;
}

// Gathers the reference operands in one list for the three hooks below, so that binding and both
// resolving steps cover the same set. Unset ones are left out, and callers need no null checks.
std::vector<IOperandPtr> CSegment::referenceOperands() const
{
    std::vector<IOperandPtr> operands;
    for (const IOperandPtr& operand : {m_refOffX, m_refExtX, m_refExtY})
    {
        if (!operand.isNull())
        {
            operands.push_back(operand);
        }
    }
    if (m_refPropertyMap != nullptr)
    {
        // The map is ordered by id.
        for (const auto& [id, operand] : m_refPropertyMap->getEntries())
        {
            if (operand != nullptr)
            {
                operands.emplace_back(operand);
            }
        }
    }
    return operands;
}

// Makes this segment the owner of its reference operands. It goes through the same list that the
// resolving hooks use.
void CSegment::initializeOwn()
{
    const AElementPtr self(this);
    for (const IOperandPtr& operand : referenceOperands())
    {
        operand->setOwnerElement(self);
    }
}

// Resolves each reference from this segment's own position towards the target. The starting
// pointer is a copy of the target with only the three indices replaced, so everything else in it
// stays as in the target.
bool CSegment::selectElementPointer(const CElementPointer& target, int mode)
{
    CElementPointer from(target);
    int pattern = -1;
    int segment = -1;
    int action = -1;
    getIndices(pattern, segment, action);
    from.setIndices(pattern, segment, action);
    bool all = true;
    for (const IOperandPtr& operand : referenceOperands())
    {
        // The call stands left of &&, so every operand is resolved even after one has failed; the
        // other way round, the first failure would leave the rest unresolved.
        all = operand->resolveReferenceInformation(from, target, mode != 0) && all;
    }
    return all;
}

// The reverse direction needs no target. As above, each operand gets its turn and one failure
// makes the result false; with no reference operands it is true.
bool CSegment::selectAll()
{
    bool all = true;
    for (const IOperandPtr& operand : referenceOperands())
    {
        all = operand->resolveReverseReferenceInformation() && all;
    }
    return all;
}

} // namespace USP

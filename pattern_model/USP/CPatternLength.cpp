// The lengths of a pattern sewn to a chosen total: intro (segment 0), repeating main part
// (segment 1) and finish (segment 2). The total is either set by the user and shared out, the
// main part getting what intro and finish leave, or recorded by the millimetre counter while
// the main part is sewn by hand. Every length is a whole number of its segment's repeat units
// (the scaled Y extent of one pass). Also the pattern's recording state and its hand-on of the
// tapering angle and centre line to the segments.
//
// Results go to the owner as clones of the link parameters, except the main segment's own
// length or counter amount after the 0.1 mm correction, which is written into its link.
// Missing links, segments not ready and parameters without a value end an operation quietly.
// Used like the whole tree, by one thread at a time.
#include "parameters/PARI/CParameter.h"
#include "parameters/PARI/EParameterId.h"
#include "parameters/PARI/EParameterLayer.h"
#include "pattern_model/USP/CPattern.h"
#include "pattern_model/USP/IParameterNotifier.h"
#include "pattern_model/USP/USPParameterValues.h"

#include <cmath>

namespace USP
{

namespace lengths
{

constexpr int kModeStitchCounterRecording = 2;
constexpr int kModeManual = 4;
constexpr int kModeLmsRecording = 5;
constexpr int kModeMmCounterRecording = 6;

PARI::CParameterHandle inputParameter(AElement& element, int id)
{
    IOperandPtr link;
    element.getControlInputOperand(link, id);
    return values::linkParameter(link);
}

// The effective length-control mode found on the element or upwards; false without the link
// or its value.
bool patternMode(AElement& element, int32_t& mode)
{
    IOperandPtr link;
    element.getEffectiveControlInputOperand(link, PARI::SEW_LENGTH_CONTROL_MODE);
    double value = 0.0;
    if (link.isNull() || !values::effectiveNumber(link->getParameter(), value))
    {
        return false;
    }
    mode = static_cast<int32_t>(value);
    return true;
}

double repeatUnit(AElement& segment)
{
    double unit = 0.0;
    (void)segment.getScaledExtendY(unit);
    return unit;
}

// An intro or finish: its own length in whole units, rounded up; 0 without one.
double endLength(AElement& segment)
{
    double length = 0.0;
    if (!values::effectiveNumber(inputParameter(segment, PARI::SEW_SEGMENT_LENGTH), length))
    {
        return 0.0;
    }
    double remainder = 0.0;
    CPattern::roundToRepeatUnit(length, repeatUnit(segment), remainder, true);
    return length;
}

// main = one unit when nothing is left for it, else whole units.
double wholeUnits(double main, double unit, bool roundUp)
{
    if (main <= 0.0)
    {
        return unit;
    }
    double remainder = 0.0;
    CPattern::roundToRepeatUnit(main, unit, remainder, roundUp);
    return main;
}

// The main part's length as the counters take it: a tenth of a millimetre past the start of
// its last unit.
double lastUnitStart(double main, double unit)
{
    return main >= unit ? main - (unit - 0.1) : main;
}

PARI::CParameterHandle withTemp(const PARI::CParameterHandle& parameter, double value)
{
    PARI::CParameterHandle clone(PARI::CParameter::clone(parameter.get()));
    clone->setTempFloat(static_cast<float>(value));
    return clone;
}

bool publishValue(IParameterNotifier* owner, const PARI::CParameterHandle& parameter)
{
    return owner != nullptr && owner->changeControlLinkValue(PARI::CParameterPtr(parameter.get()),
                                                             true, true, -1, -1, -1);
}

void publishFinished(IParameterNotifier* owner, bool finished)
{
    if (owner == nullptr)
    {
        return;
    }
    PARI::CParameterHandle parameter(new PARI::CParameter(
        PARI::SEW_RECORDING_OF_PATTERN_IS_FINISHED, new PARI::CVariant(finished),
        new PARI::CVariant(false), new PARI::CVariant(true)));
    owner->changeStateOutputValue(PARI::CParameterPtr(parameter.get()), true, true, -1, -1, -1);
}

// Intro, main and finish, each present and with its links made.
bool partsReady(AElement& pattern)
{
    for (int i = 0; i < 3; ++i)
    {
        AElement* child = pattern.getChild(i);
        if (child == nullptr || !child->areControlLinksValid())
        {
            return false;
        }
    }
    return true;
}

} // namespace lengths

void CPattern::roundToRepeatUnit(double& length, double unit, double& remainder, bool roundUp)
{
    if (!(unit > 0.0))
    {
        return;
    }
    double n = std::trunc(length / unit);
    if (roundUp || length - n * unit > unit / 2.0)
    {
        n += 1.0;
    }
    remainder = length - n * unit;
    length = n * unit;
}

void CPattern::updatePatternLength(bool roundUp)
{
    const PARI::CParameterHandle totalParameter =
        lengths::inputParameter(*this, PARI::SEW_PATTERN_TAPERING_LENGTH);
    int32_t mode = 0;
    double total = 0.0;
    if (totalParameter.isNull() || !lengths::patternMode(*this, mode) ||
        !values::effectiveNumber(totalParameter, total) || !lengths::partsReady(*this))
    {
        return;
    }
    const bool counter = mode == lengths::kModeMmCounterRecording;
    AElement& main = *getChild(1);
    const double intro = lengths::endLength(*getChild(0));
    const double finish = lengths::endLength(*getChild(2));

    double length = 0.0;
    if (counter)
    {
        IOperandPtr counted;
        main.getStateOutputOperand(counted, PARI::SEW_MM_COUNTER_AMOUNT_TEMP);
        if (!counted.isNull())
        {
            values::effectiveNumber(counted->getParameter(), length);
        }
    }
    else
    {
        length = total - intro - finish;
    }
    double unit = lengths::repeatUnit(main);
    length = lengths::wholeUnits(length, unit, roundUp);
    total = intro + length + finish;
    (void)lengths::publishValue(m_owner, lengths::withTemp(totalParameter, total));

    IOperandPtr amountLink;
    main.getControlInputOperand(amountLink, PARI::SEW_MM_COUNTER_AMOUNT);
    if (amountLink.isNull())
    {
        const PARI::CParameterHandle segmentLength =
            lengths::inputParameter(main, PARI::SEW_SEGMENT_LENGTH);
        double current = 0.0;
        if (values::effectiveNumber(segmentLength, current))
        {
            segmentLength->setTempFloat(static_cast<float>(lengths::lastUnitStart(length, unit)));
        }
        return;
    }
    const PARI::CParameterHandle amount = amountLink->getParameter();
    double current = 0.0;
    if (amount.isNull() || !values::effectiveNumber(amount, current))
    {
        return;
    }
    unit = lengths::repeatUnit(main);
    length = lengths::lastUnitStart(lengths::wholeUnits(length, unit, roundUp), unit);
    const PARI::CParameterHandle published = lengths::withTemp(amount, length);
    if (!lengths::publishValue(m_owner, published))
    {
        amountLink->setParameter(published);
    }
    if (counter)
    {
        main.signalRecordingFinished();
    }
}

void CPattern::updatePatternTaperingLengthRecordingResult(bool final)
{
    IOperandPtr finishedLink;
    getStateOutputOperand(finishedLink, PARI::SEW_RECORDING_OF_PATTERN_IS_FINISHED);
    const PARI::CParameterHandle totalParameter =
        lengths::inputParameter(*this, PARI::SEW_PATTERN_TAPERING_LENGTH);
    if (finishedLink.isNull() || totalParameter.isNull())
    {
        return;
    }
    double total = 0.0;
    if (!values::effectiveNumber(totalParameter, total))
    {
        (void)lengths::publishValue(m_owner, lengths::withTemp(totalParameter, 0.0));
        return;
    }
    double finished = 0.0;
    if (!values::effectiveNumber(finishedLink->getParameter(), finished) || finished == 0.0 ||
        !lengths::partsReady(*this))
    {
        return;
    }
    AElement& main = *getChild(1);
    const double intro = lengths::endLength(*getChild(0));
    const double finish = lengths::endLength(*getChild(2));
    double length = 0.0;
    IOperandPtr countedLink;
    main.getStateOutputOperand(countedLink, PARI::SEW_MM_COUNTER_AMOUNT_TEMP);
    const PARI::CParameterHandle counted = values::linkParameter(countedLink);
    if (values::effectiveNumber(counted, length))
    {
        double programmed = 0.0;
        if (final && values::effectiveNumber(
                         lengths::inputParameter(main, PARI::SEW_MM_COUNTER_AMOUNT), programmed))
        {
            counted->setTempFloat(static_cast<float>(programmed));
            counted->setDefaultValue(new PARI::CVariant(static_cast<float>(programmed)));
        }
        values::effectiveNumber(counted, length);
        const double unit = lengths::repeatUnit(main);
        if (unit > 0.0)
        {
            length = lengths::wholeUnits(length, unit, final);
        }
    }
    (void)lengths::publishValue(m_owner,
                                lengths::withTemp(totalParameter, intro + length + finish));
}

void CPattern::updateRecordingState()
{
    IOperandPtr finished;
    getEffectiveStateOutputOperand(finished, PARI::SEW_RECORDING_OF_PATTERN_IS_FINISHED);
    int32_t mode = 0;
    if (finished.isNull() || !lengths::patternMode(*this, mode) || mode == lengths::kModeManual)
    {
        return;
    }
    lengths::publishFinished(m_owner, mode != lengths::kModeStitchCounterRecording &&
                                          mode != lengths::kModeLmsRecording &&
                                          mode != lengths::kModeMmCounterRecording);
}

void CPattern::updateTaperingLength()
{
    updateSegmentLengths();
}

void CPattern::updateSegmentLengths()
{
    double total = 0.0;
    if (!values::effectiveNumber(lengths::inputParameter(*this, PARI::SEW_PATTERN_TAPERING_LENGTH),
                                 total))
    {
        return;
    }
    // A stored pattern may have fewer segments than intro, main and finish.
    for (int i = 0; i < 3; ++i)
    {
        if (getChild(i) == nullptr)
        {
            return;
        }
    }
    AElement& main = *getChild(1);
    PARI::CParameterHandle own;
    double value = 0.0;
    IOperandPtr target;
    main.getOwnProperty(own, PARI::SEW_SEGMENT_LENGTH);
    if (values::effectiveNumber(own, value))
    {
        main.getControlInputOperand(target, PARI::SEW_SEGMENT_LENGTH);
    }
    main.getOwnProperty(own, PARI::SEW_MM_COUNTER_AMOUNT);
    if (values::effectiveNumber(own, value))
    {
        main.getControlInputOperand(target, PARI::SEW_MM_COUNTER_AMOUNT);
    }
    if (target.isNull() || target->getParameter().isNull())
    {
        return;
    }
    const double intro = lengths::endLength(*getChild(0));
    const double finish = lengths::endLength(*getChild(2));
    if (!values::effectiveNumber(target->getParameter(), value))
    {
        return;
    }
    const double unit = lengths::repeatUnit(main);
    const double length = lengths::wholeUnits(total - intro - finish, unit, false);
    (void)lengths::publishValue(m_owner, lengths::withTemp(target->getParameter(), length));

    const PARI::CParameterHandle amount =
        lengths::inputParameter(main, PARI::SEW_MM_COUNTER_AMOUNT);
    if (!amount.isNull() && values::effectiveNumber(amount, value))
    {
        amount->setTempFloat(static_cast<float>(lengths::lastUnitStart(length, unit)));
    }
}

void CPattern::onTaperingAngleChanged()
{
    const PARI::CParameterHandle angleParameter =
        lengths::inputParameter(*this, PARI::SEW_PATTERN_TAPERING_ANGLE);
    if (angleParameter.isNull())
    {
        return;
    }
    AElement* intro = getChild(0);
    AElement* finish = getChild(2);
    if (intro == nullptr || finish == nullptr || !intro->areControlLinksValid() ||
        !finish->areControlLinksValid())
    {
        return;
    }
    double angle = 0.0;
    if (!values::effectiveNumber(angleParameter, angle))
    {
        return;
    }
    intro->updateTaperingAngle(angle);
    finish->updateTaperingAngle(-angle);
    if (AElement* fourth = getChild(3); fourth != nullptr)
    {
        fourth->updateTaperingAngle(angle);
    }
    updateSegmentLengths();
}

void CPattern::onTaperingCenterLineChanged()
{
    double position = 0.0;
    if (!values::effectiveNumber(
            lengths::inputParameter(*this, PARI::SEW_PATTERN_TAPERING_CENTER_LINE_POSITION),
            position))
    {
        return;
    }
    for (int i = 0; i < getChildCount(); ++i)
    {
        // An empty slot of a damaged pattern is passed over.
        if (AElement* segment = getChild(i); segment != nullptr)
        {
            segment->updateTaperingCenterLine(position);
        }
    }
    updateSegmentLengths();
}

void CPattern::onCounterSequencesChanged()
{
    const PARI::CParameterHandle sequences =
        lengths::inputParameter(*this, PARI::SEW_NUMBER_OF_COUNTER_PROGAMMING_SEQUENCES);
    int32_t mode = 0;
    double n = 0.0;
    if (sequences.isNull() || !lengths::patternMode(*this, mode) ||
        (mode != lengths::kModeStitchCounterRecording &&
         mode != lengths::kModeMmCounterRecording) ||
        !values::effectiveNumber(sequences, n))
    {
        return;
    }
    lengths::publishFinished(m_owner, n == 0.0);
}

} // namespace USP

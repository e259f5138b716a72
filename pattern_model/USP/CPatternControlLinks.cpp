// The pattern's control links: the order in which its creators turn its own properties into
// control inputs (values the machine side may change) and state outputs (values the pattern
// publishes), the removers that take them down again, the counters and programming sequences,
// the repeat count with its remainder, and the reactions to changed scale, offset and count
// inputs. Every link the pattern observes, its own or an ancestor's, is registered through the
// element base's record, so removing the links or destroying the pattern leaves no observer
// behind. Used like the whole tree, by one thread at a time.
#include "parameters/PARI/CParameter.h"
#include "parameters/PARI/CParameterKeyTable.h"
#include "parameters/PARI/EParameterId.h"
#include "parameters/PARI/EParameterLayer.h"
#include "pattern_model/USP/CControlLink.h"
#include "pattern_model/USP/CPattern.h"
#include "pattern_model/USP/IErrorHandler.h"
#include "pattern_model/USP/IParameterNotifier.h"
#include "pattern_model/USP/USPParameterValues.h"
#include "serialisation/TCSI/assertionFailed.h"

#include <initializer_list>
#include <string>

namespace USP
{

namespace pattern_links
{

// The same number that addMissingProperties passes as a literal for its added defaults; keep the
// two in step.
constexpr int kWarningTaperingDefaultAdded = 2;

// The effective value as a number; the fallback without one.
double patternNumberOf(const PARI::CParameterHandle& parameter, double fallback)
{
    return values::numberOr(values::heldValue(parameter, PARI::TEMP, true), fallback);
}

// Integer counterpart of patternNumberOf, for counts and flags. The caller decides what a missing
// value means: onRepeatCountChanged passes the new count as fallback for the old one, which makes
// the difference 0.
int32_t patternLongOf(const PARI::CParameterHandle& parameter, int32_t fallback)
{
    const PARI::CVariant* value = values::heldValue(parameter, PARI::TEMP, true);
    return value != nullptr ? value->getLong() : fallback;
}

// The value given here is the starting one; a caller whose current value differs sets a TEMP value
// on top, as the repeat remainder does.
PARI::CParameterHandle newPatternLongParameter(int id, int32_t value, int32_t min, int32_t max)
{
    return PARI::CParameterHandle(new PARI::CParameter(
        id, new PARI::CVariant(value), new PARI::CVariant(min), new PARI::CVariant(max)));
}

// Links on the pattern's own properties, nothing for a property it lacks.
struct OwnLinks
{
    // Held by reference, so an OwnLinks must not outlive the pattern; the methods here use it as a
    // local or a temporary.
    CPattern& pattern;

    // The returned handle doubles as a presence test: it is empty exactly when the pattern lacks
    // the property. The counter and tapering creators use that to decide whether to go on.
    IOperandPtr input(int id, bool observed = false) const
    {
        PARI::CParameterHandle own;
        pattern.getOwnProperty(own, id);
        if (own.isNull())
        {
            return IOperandPtr();
        }
        IOperandPtr link(new CControlLink(own));
        pattern.addControlLink(id, link);
        // An observed id needs a case in controlLinkChanged; without one the change ends in the
        // default branch and nothing follows.
        if (observed)
        {
            pattern.observeLink(id, link);
        }
        return link;
    }
    // For inputs the pattern does not react to itself: none of them is observed.
    void inputs(std::initializer_list<int> ids) const
    {
        for (int id : ids)
        {
            input(id);
        }
    }
    void outputs(std::initializer_list<int> ids) const
    {
        for (int id : ids)
        {
            PARI::CParameterHandle own;
            pattern.getOwnProperty(own, id);
            // A missing property is skipped silently, so the lists of the callers may name
            // properties that only some patterns have.
            if (!own.isNull())
            {
                pattern.addStateOutputLink(id, new CControlLink(own));
            }
        }
    }
    // Callers pass fixed lists, including ids whose property was missing at creation, so the
    // removal is also asked for links that were never made.
    void removeInputs(std::initializer_list<int> ids) const
    {
        for (int id : ids)
        {
            pattern.removeControlInputLink(id);
        }
    }
    // Inputs and outputs are removed by different calls, so an id must stand in the list that
    // matches how it was added, or its link stays.
    void removeOutputs(std::initializer_list<int> ids) const
    {
        for (int id : ids)
        {
            pattern.removeStateOutputLink(id);
        }
    }
};

} // namespace pattern_links

using namespace pattern_links;

bool CPattern::createControlLinks()
{
    // Checked before anything is added, so a refusal here leaves the properties and links
    // unchanged.
    if (!checkLevelSettings())
    {
        return false;
    }
    // Must come before the creators: they build links only for properties that exist when they
    // run, so a default added later would get no link in this pass.
    addMissingProperties();
    // The chain stops at the first creator that fails. Links made up to that point stay registered
    // until removeControlLinks takes them down, and the mirroring and scopes below are not
    // reached.
    const bool built =
        createPatternInfoStateOutputs() && createSecuringStitchesControlLinks() &&
        createElongationControlLinks() && createLmsControlLinks() && createCounterControlLinks() &&
        createManualControlLink() && createGeometryControlLinks() && createRepeatControlLinks() &&
        createSkipStitchesControlLink() && createBreakAtEndControlLink() &&
        createMaxSpeedControlLink() && createBalanceControlLinks() &&
        createThreadTensionControlLinks() && createAccessoryControlLinks() &&
        createTemporaryReverseYControlLink() && createPermanentReverseYControlLink() &&
        createSnapshotSegmentLengthControlLink() && createTaperingControlLinks() &&
        canCreateControlLinks() && createBalanceUpperYControlLink();
    if (!built)
    {
        return false;
    }
    // Brings the segments in line with the mirror state at the time of linking; later changes come
    // through controlLinkChanged with the same comparison. With a stored state of false, own true
    // and parent false run the mirroring once, while own and parent both true cancel out and run
    // nothing.
    if (m_storedVerticalMirror != getVerticalMirror(true))
    {
        mirrorVertical(0.0F, 0.0F);
    }
    // Left until all creators have succeeded, so the scopes are computed with every link in place.
    computeScopes();
    return true;
}

bool CPattern::removeControlLinks()
{
    // Unlike the creation, the removal does not stop at a failure: each step runs, and the
    // failures are only counted. Stopping early would leave the links of the later groups
    // registered.
    int failed = 0;
    const auto step = [&failed](bool ok) { failed += ok ? 0 : 1; };
    step(removePatternInfoKeys());
    step(removeSecuringStitchesKeys());
    step(removeElongationKeys());
    step(removeGeometryKeys());
    step(removeCounterKeys());
    step(removeLmsKeys());
    step(removeRepeatKeys());
    step(removeBreakAtEndKeys());
    step(removeMaxSpeedKeys());
    step(removeBalanceKeys());
    step(removeThreadTensionKeys());
    step(removeAccessoryKeys());
    step(removeManualKeys());
    step(removeTemporaryReverseYKeys());
    step(removePermanentReverseYKeys());
    step(removeSnapshotSegmentLengthKeys());
    step(removeTaperingKeys());
    step(removePresserFootPressureKeys());
    step(removeBalanceUpperYKeys());
    // The counterpart of computeScopes, run after the links are gone.
    step(clearScopeSets());
    return failed == 0;
}

// ---- creators ----

bool CPattern::createCounterControlLinks()
{
    const OwnLinks own{*this};
    // The second input is only tried when the first is missing, so a pattern with the stitch
    // counter property gets no mm-counter link here. With neither property there are no
    // programming sequences to count.
    if (own.input(PARI::SEW_STITCH_COUNTER_IS_ACTIVE).isNull() &&
        own.input(PARI::SEW_MM_COUNTER_IS_ACTIVE).isNull())
    {
        return true;
    }
    // The number of user-length segments serves as both start value and maximum. With 3 such
    // segments the link starts at 3 in a range of 0 to 3, and resetCounterSequences can later take
    // the 3 back from the maximum.
    const int32_t sequences = countUserLengthSegments();
    IOperandPtr link(new CControlLink(newPatternLongParameter(
        PARI::SEW_NUMBER_OF_COUNTER_PROGAMMING_SEQUENCES, sequences, 0, sequences)));
    addControlLink(PARI::SEW_NUMBER_OF_COUNTER_PROGAMMING_SEQUENCES, link);
    // Observed so that a change reaches onCounterSequencesChanged.
    observeLink(PARI::SEW_NUMBER_OF_COUNTER_PROGAMMING_SEQUENCES, link);
    return true;
}

bool CPattern::createGeometryControlLinks()
{
    // Special types get scale and offset inputs whose value, minimum and maximum are all 0, so the
    // range leaves no room for any other setting.
    if (m_specialType)
    {
        for (int id : {PARI::SEW_SCALE_X, PARI::SEW_SCALE_Y, PARI::SEW_OFFSET_X})
        {
            addControlLink(id, new CControlLink(PARI::CParameterHandle(new PARI::CParameter(
                                   id, new PARI::CVariant(0.0F), new PARI::CVariant(0.0F),
                                   new PARI::CVariant(0.0F)))));
        }
    }
    const OwnLinks own{*this};
    // The angle has no reaction in controlLinkChanged and is not observed; the two mirrors have
    // one and are.
    own.input(PARI::SEW_PATTERN_ORIENTATION_ANGLE);
    own.input(PARI::SEW_PATTERN_MIRROR_HORIZONTAL, true);
    own.input(PARI::SEW_PATTERN_MIRROR_VERTICAL, true);
    // Outside combination mode a pattern without an X reference has no scale or offset links of
    // its own. syncOffsetControlLink tests the same condition, so the two must change together.
    if (!isCombinationMode() && !hasReferenceX())
    {
        return true;
    }
    // The order from here on matters: outputs and inputs first, then the limits, then the values.
    // updateScaleRanges sets the design factors by which copyScalesToControlLinks divides, so
    // copying earlier would use old factors.
    createScaleStateOutputs();
    createScaleControlLinks();
    // A failure ends the creation here and, through the chain in createControlLinks, the whole
    // linking.
    if (!applyScaleRestrictions())
    {
        return false;
    }
    IOperandPtr sewable;
    getEffectiveStateOutputOperand(sewable, PARI::SEW_RANGE_SEWABLE);
    // The range can change while the pattern is linked; controlLinkChanged then recalculates the X
    // limits. removeGeometryKeys ends this registration.
    observeLink(PARI::SEW_RANGE_SEWABLE, sewable);
    if (!updateScaleRanges())
    {
        return false;
    }
    copyScalesToControlLinks();
    createScalerYOperand();
    copyOffsetToControlLink();
    createTranslatorXOperand();
    createScalerXOperand();
    return true;
}

bool CPattern::createSkipStitchesControlLink()
{
    // This input has no remover of its own; removeGeometryKeys takes it down.
    OwnLinks{*this}.input(PARI::SEW_SKIP_STITCHES_COUNT);
    return true;
}

bool CPattern::createPatternInfoStateOutputs()
{
    // removePatternInfoKeys repeats this list, so an output added here has to be added there too.
    OwnLinks{*this}.outputs(
        {PARI::SEW_PATTERN_IS_ALPHABET_TYPE, PARI::SEW_PATTERN_FAMILY,
         PARI::SEW_PATTERN_FAMILY_INDEX, PARI::SEW_PATTERN_SHOW_PENETRATION_POINT,
         PARI::SEW_PATTERN_TYPE, PARI::SEW_FINALIZE_PATTERN,
         PARI::SEW_PATTERN_IS_ALLOWED_IN_COMBINATION_MODE, PARI::SEW_PATTERN_HAS_SIDEWAY_MOTION,
         PARI::SEW_PATTERN_TIE_UP_STRATEGY});
    return true;
}

bool CPattern::createAccessoryControlLinks()
{
    const OwnLinks own{*this};
    own.outputs({PARI::SEW_PATTERN_NEEDS_FEED_DOG_INACTIVE});
    // The presser foot recommendation is the one input in this group; the needle and stitch plate
    // recommendations are outputs. removeAccessoryKeys keeps the same split.
    own.input(PARI::TAV_PRESSER_FOOT_RECOMMENDATION);
    own.outputs({PARI::TAV_PRESSER_FOOT_ALTERNATIVES, PARI::TAV_PRESSER_FOOT_ACCESSORIES,
                 PARI::TAV_NEEDLE_RECOMMENDATION, PARI::TAV_NEEDLE_ALTERNATIVES,
                 PARI::TAV_NEEDLE_ACCESSORIES, PARI::TAV_STITCH_PLATE_RECOMMENDATION,
                 PARI::TAV_STITCH_PLATE_ALTERNATIVES, PARI::TAV_STITCH_PLATE_ACCESSORIES});
    return true;
}

bool CPattern::createManualControlLink()
{
    OwnLinks{*this}.input(PARI::SEW_MANUAL_IS_ACTIVE);
    return true;
}

bool CPattern::createLmsControlLinks()
{
    // The LMS values are the pattern's own, while the length-control mode below is looked up as an
    // effective input and may belong to an ancestor.
    OwnLinks{*this}.inputs({PARI::SEW_LMS_IS_ACTIVE, PARI::SEW_PATTERN_CUTTING_SPACE_LENGTH,
                            PARI::SEW_PATTERN_CUTTING_SPACE_SYMETRY_IS_RIGHT,
                            PARI::SEW_PATTERN_CUTTING_SPACE_WIDTH});
    IOperandPtr mode;
    getEffectiveControlInputOperand(mode, PARI::SEW_LENGTH_CONTROL_MODE);
    // Without a length-control mode nothing is recorded, so the output for the finished recording
    // is not created either.
    if (mode.isNull())
    {
        return true;
    }
    observeLink(PARI::SEW_LENGTH_CONTROL_MODE, mode);
    addStateOutputLink(PARI::SEW_RECORDING_OF_PATTERN_IS_FINISHED,
                       new CControlLink(PARI::CParameterHandle(new PARI::CParameter(
                           PARI::SEW_RECORDING_OF_PATTERN_IS_FINISHED, new PARI::CVariant(false),
                           new PARI::CVariant(false), new PARI::CVariant(true)))));
    // Sets the starting state now that the output exists; later changes of the mode call the same
    // method through controlLinkChanged.
    updateRecordingState();
    return true;
}

bool CPattern::createRepeatControlLinks()
{
    PARI::CParameterHandle count;
    getOwnProperty(count, PARI::SEW_PATTERN_REPEAT_COUNT);
    if (!count.isNull())
    {
        // In combination mode the pattern runs once. The 1 is written to the own property itself,
        // and before the value is read below, so link, remainder and remembered count all start
        // from 1.
        if (isCombinationMode())
        {
            count->setUserValue(new PARI::CVariant(int32_t(1)));
            count->setTempValue(new PARI::CVariant(int32_t(1)));
        }
        const int32_t current = patternLongOf(count, 0);
        // The remainder's start value comes from the count's DEFAULT layer, not from its current
        // value; a missing or empty default counts as 0.
        const PARI::CVariant* defaultValue = count->getValue(PARI::DEFAULT, true);
        const int32_t first =
            defaultValue != nullptr && !defaultValue->isEmpty() ? defaultValue->getLong() : 0;
        const PARI::CVariant* maxValue = count->getMax();
        const int32_t max = maxValue != nullptr && !maxValue->isEmpty() ? maxValue->getLong() : 0;
        IOperandPtr link(new CControlLink(count));
        addControlLink(PARI::SEW_PATTERN_REPEAT_COUNT, link);
        observeLink(PARI::SEW_PATTERN_REPEAT_COUNT, link);
        // The remainder shares the count's maximum but may go down to 0. With a default of 1, a
        // current count of 5 and a maximum of 99 it starts as 1 in 0 to 99, with 5 in the TEMP
        // layer as the effective value.
        PARI::CParameterHandle remainder =
            newPatternLongParameter(PARI::SEW_PATTERN_REPEAT_REMAINDER, first, 0, max);
        remainder->setTempValue(new PARI::CVariant(current));
        addStateOutputLink(PARI::SEW_PATTERN_REPEAT_REMAINDER, new CControlLink(remainder));
        // A clone, not the parameter itself: onRepeatCountChanged needs the old value after the
        // count has already changed.
        m_lastRepeatCount = PARI::CParameterHandle(PARI::CParameter::clone(count.get()));
    }
    // Called after both links are registered, because the condition is built from them. Without an
    // own count it creates nothing, and the line below just passes on the handle as it is.
    createRepeatCondition();
    m_repeatCondition = m_ownRepeatCondition;
    return true;
}

bool CPattern::createSecuringStitchesControlLinks()
{
    OwnLinks{*this}.inputs(
        {PARI::SEW_INSERT_SECURING_STITCHES, PARI::ZLT_INSERT_SECURING_STITCHES});
    return true;
}

bool CPattern::createTaperingControlLinks()
{
    const OwnLinks own{*this};
    // This property alone decides whether the pattern tapers; without it no defaults are added for
    // the other three.
    if (own.input(PARI::SEW_TAPERING_IS_ACTIVE).isNull())
    {
        return true;
    }
    // Default and range for each tapering value, used only when the property is missing: the
    // angle, for example, becomes 45 within 1 to 89.
    const struct
    {
        int id;
        float value;
        float min;
        float max;
    } keys[] = {
        {PARI::SEW_PATTERN_TAPERING_CENTER_LINE_POSITION, 0.0F, -1.0F, 1.0F},
        {PARI::SEW_PATTERN_TAPERING_ANGLE, 45.0F, 1.0F, 89.0F},
        {PARI::SEW_PATTERN_TAPERING_LENGTH, 40.0F, 0.0F, 10000.0F},
    };
    for (const auto& key : keys)
    {
        // A property that exists gets an observed link, as all three have a reaction in
        // controlLinkChanged. A missing one is only added below, after this lookup, so it has no
        // link in this pass.
        if (!own.input(key.id, true).isNull())
        {
            continue;
        }
        // The link follows with the next validation.
        setProperty(PARI::CParameterHandle(
            new PARI::CParameter(key.id, new PARI::CVariant(key.value), new PARI::CVariant(key.min),
                                 new PARI::CVariant(key.max))));
        // The warning names the element by its path, where addMissingProperties gives only the
        // title.
        std::string path;
        getElementPath(path);
        getErrorHandler().warning(kWarningTaperingDefaultAdded, key.id, path.c_str());
    }
    return true;
}

// ---- removers ----

bool CPattern::removeCounterKeys()
{
    // The mm-counter input goes too, so no link of the pattern outlives its removal.
    OwnLinks{*this}.removeInputs({PARI::SEW_STITCH_COUNTER_IS_ACTIVE,
                                  PARI::SEW_MM_COUNTER_IS_ACTIVE,
                                  PARI::SEW_NUMBER_OF_COUNTER_PROGAMMING_SEQUENCES});
    return true;
}

bool CPattern::removeGeometryKeys()
{
    const OwnLinks own{*this};
    // Also covers the skip-stitches input, which createSkipStitchesControlLink adds separately.
    own.removeInputs({PARI::SEW_SCALE_X, PARI::SEW_SCALE_Y, PARI::SEW_OFFSET_X,
                      PARI::SEW_SKIP_STITCHES_COUNT, PARI::SEW_PATTERN_ORIENTATION_ANGLE,
                      PARI::SEW_PATTERN_MIRROR_HORIZONTAL, PARI::SEW_PATTERN_MIRROR_VERTICAL});
    own.removeOutputs({PARI::SEW_PATTERN_SCALE_X, PARI::SEW_PATTERN_SCALE_Y,
                       PARI::SEW_PATTERN_OFFSET_X, PARI::SEW_SCALE_X_RESTRICTION,
                       PARI::SEW_SCALE_Y_RESTRICTION});
    own.removeInputs({PARI::SEW_CHANGE_PATTERN_OFFSET_X, PARI::SEW_CHANGE_PATTERN_OFFSET_Y,
                      PARI::SEW_CHANGE_PATTERN_OFFSET_BALANCE_X,
                      PARI::SEW_CHANGE_PATTERN_OFFSET_BALANCE_Y});
    // These ranges are looked up as effective inputs and may belong to an ancestor, so the links
    // themselves stay and only the pattern's observation of them ends.
    for (int id :
         {PARI::SEW_MACHINE_RANGE_X, PARI::SEW_RESTRICTED_RANGE_X, PARI::SEW_MACHINE_RANGE_Y})
    {
        IOperandPtr link;
        getEffectiveControlInputOperand(link, id);
        stopObservingLink(id);
        // The lookup may find nothing; then only the pattern's own record had to be cleared.
        if (!link.isNull())
        {
            link->removeControlLinkObserver(this);
        }
    }
    // The sewable range belongs to the machine: a later change must not reach this pattern.
    stopObservingLink(PARI::SEW_RANGE_SEWABLE);
    // Dropped together with the links, so no scaler or translator from this linking is used after
    // the removal.
    m_scalerX = nullptr;
    m_scalerY = nullptr;
    m_translatorX = nullptr;
    return true;
}

bool CPattern::removePatternInfoKeys()
{
    const OwnLinks own{*this};
    own.removeOutputs({PARI::SEW_PATTERN_IS_ALPHABET_TYPE, PARI::SEW_PATTERN_FAMILY,
                       PARI::SEW_PATTERN_FAMILY_INDEX, PARI::SEW_PATTERN_SHOW_PENETRATION_POINT,
                       PARI::SEW_PATTERN_TYPE, PARI::SEW_FINALIZE_PATTERN,
                       PARI::SEW_PATTERN_IS_ALLOWED_IN_COMBINATION_MODE,
                       PARI::SEW_PATTERN_TIE_UP_STRATEGY, PARI::SEW_PATTERN_HAS_SIDEWAY_MOTION,
                       PARI::SEW_FUNCTION_CHAIN_IS_ACTIVE});
    // The preparation for processing adds the function chain as an input.
    own.removeInputs({PARI::SEW_FUNCTION_CHAIN_IS_ACTIVE});
    return true;
}

bool CPattern::removeAccessoryKeys()
{
    const OwnLinks own{*this};
    own.removeOutputs({PARI::SEW_PATTERN_NEEDS_FEED_DOG_INACTIVE});
    own.removeInputs({PARI::TAV_PRESSER_FOOT_RECOMMENDATION});
    own.removeOutputs({PARI::TAV_PRESSER_FOOT_ALTERNATIVES, PARI::TAV_PRESSER_FOOT_ACCESSORIES,
                       PARI::TAV_NEEDLE_RECOMMENDATION, PARI::TAV_NEEDLE_ALTERNATIVES,
                       PARI::TAV_NEEDLE_ACCESSORIES, PARI::TAV_STITCH_PLATE_RECOMMENDATION,
                       PARI::TAV_STITCH_PLATE_ALTERNATIVES, PARI::TAV_STITCH_PLATE_ACCESSORIES});
    return true;
}

bool CPattern::removeManualKeys()
{
    OwnLinks{*this}.removeInputs({PARI::SEW_MANUAL_IS_ACTIVE});
    return true;
}

bool CPattern::removeLmsKeys()
{
    const OwnLinks own{*this};
    own.removeInputs({PARI::SEW_LMS_IS_ACTIVE, PARI::SEW_PATTERN_CUTTING_SPACE_LENGTH,
                      PARI::SEW_PATTERN_CUTTING_SPACE_SYMETRY_IS_RIGHT,
                      PARI::SEW_PATTERN_CUTTING_SPACE_WIDTH});
    own.removeOutputs({PARI::SEW_RECORDING_OF_PATTERN_IS_FINISHED});
    // The length-control mode is an ancestor's input: only the registration is ours.
    stopObservingLink(PARI::SEW_LENGTH_CONTROL_MODE);
    return true;
}

bool CPattern::removeRepeatKeys()
{
    removeControlInputLink(PARI::SEW_PATTERN_REPEAT_COUNT);
    removeStateOutputLink(PARI::SEW_PATTERN_REPEAT_REMAINDER);
    // Both handles refer to the same condition after createRepeatControlLinks, so both are
    // cleared; one left over would keep a condition built on the removed links.
    m_repeatCondition = nullptr;
    m_ownRepeatCondition = nullptr;
    return true;
}

bool CPattern::removeSecuringStitchesKeys()
{
    OwnLinks{*this}.removeInputs(
        {PARI::SEW_INSERT_SECURING_STITCHES, PARI::ZLT_INSERT_SECURING_STITCHES});
    return true;
}

bool CPattern::removeTaperingKeys()
{
    // All four are named although a value added as a default in the last pass may not have had a
    // link yet.
    OwnLinks{*this}.removeInputs(
        {PARI::SEW_TAPERING_IS_ACTIVE, PARI::SEW_PATTERN_TAPERING_CENTER_LINE_POSITION,
         PARI::SEW_PATTERN_TAPERING_ANGLE, PARI::SEW_PATTERN_TAPERING_LENGTH});
    return true;
}

// ---- counters ----

void CPattern::resetCounters()
{
    // An empty entry is treated as a failed assertion here, whereas hasReferenceX simply answers
    // false for it.
    for (AElement* segment : m_children)
    {
        if (segment == nullptr)
        {
            TCSI_FAIL("pattern with an empty segment entry");
        }
        segment->resetCounters();
    }
}

void CPattern::resetLmsCurrentLength()
{
    for (AElement* segment : m_children)
    {
        if (segment == nullptr)
        {
            TCSI_FAIL("pattern with an empty segment entry");
        }
        segment->resetLmsCurrentLength();
    }
}

bool CPattern::initializeCounters()
{
    // processPendingChange does the first two resets as well but leaves the programming sequences
    // where they are; only this method restores their number too.
    resetLmsCurrentLength();
    resetCounters();
    resetCounterSequences();
    return true;
}

void CPattern::resetCounterSequences()
{
    IOperandPtr input;
    getControlInputOperand(input, PARI::SEW_NUMBER_OF_COUNTER_PROGAMMING_SEQUENCES);
    const PARI::CParameterHandle sequences = values::linkParameter(input);
    // A pattern without counter properties has no such link, and there is nothing to restore.
    if (sequences.isNull())
    {
        return;
    }
    // The maximum still holds the number of user-length segments from the creation, so they need
    // not be counted again. A missing or empty maximum gives 0.
    const PARI::CVariant* max = sequences->getMax();
    sequences->setTempValue(
        new PARI::CVariant(int32_t(max != nullptr && !max->isEmpty() ? max->getLong() : 0)));
}

// ---- reactions ----

void CPattern::onRepeatCountChanged()
{
    IOperandPtr remainderLink;
    getStateOutputOperand(remainderLink, PARI::SEW_PATTERN_REPEAT_REMAINDER);
    IOperandPtr countLink;
    getControlInputOperand(countLink, PARI::SEW_PATTERN_REPEAT_COUNT);
    const PARI::CParameterHandle remainderParameter = values::linkParameter(remainderLink);
    const PARI::CParameterHandle countParameter = values::linkParameter(countLink);
    // Before the repeat links exist, or after their removal, there is nothing to adjust.
    if (remainderParameter.isNull() || countParameter.isNull())
    {
        return;
    }
    const int32_t newCount = patternLongOf(countParameter, 0);
    // Without a remembered count the new one stands in for it, so the remainder keeps its value
    // apart from the limits below.
    const int32_t oldCount = patternLongOf(m_lastRepeatCount, newCount);
    // The repeats already done stay done and only the difference is added. Going from 5 to 8 with
    // 2 left gives 5; going from 5 to 3 with 1 left gives -1, which the limit raises to 1.
    int32_t remainder = patternLongOf(remainderParameter, 0) + (newCount - oldCount);
    if (remainder < 1)
    {
        remainder = 1;
    }
    else if (remainder >= newCount)
    {
        remainder = newCount;
    }
    // Has to follow the limits, which may have raised the value to 1. An endless count publishes
    // 0, which getRepeatRemainder then reports as 9999.
    if (newCount == 0)
    {
        remainder = 0;
    }
    // The new remainder is put into a clone and passed to the owner, which makes the change; the
    // published parameter is not written here.
    PARI::CParameterHandle published(PARI::CParameter::clone(remainderParameter.get()));
    published->setTempValue(new PARI::CVariant(remainder));
    if (m_owner != nullptr)
    {
        m_owner->changeStateOutputValue(PARI::CParameterPtr(published.get()), true, true, -1, -1,
                                        -1);
        // Comes after the value was changed, so that whoever reacts finds the new remainder.
        m_owner->stateOutputChanged(PARI::SEW_PATTERN_REPEAT_REMAINDER);
    }
    // The next change is measured from this count. If it were not renewed, going from 5 to 8 and
    // then to 9 would add 4 in the second step instead of 1.
    m_lastRepeatCount = PARI::CParameterHandle(PARI::CParameter::clone(countParameter.get()));

    IOperandPtr breakAtEnd;
    getEffectiveControlInputOperand(breakAtEnd, PARI::SEW_PATTERN_TEMPORARY_BREAK_AT_END);
    const PARI::CParameterHandle breakParameter = values::linkParameter(breakAtEnd);
    // The break is an effective input and may belong to an ancestor. It is written directly, so
    // its observers have to be notified explicitly, and only when a break was really pending.
    if (!breakParameter.isNull() && patternLongOf(breakParameter, 0) != 0)
    {
        breakParameter->setTempValue(new PARI::CVariant(int32_t(0)));
        breakAtEnd->notify();
    }
}

void CPattern::onOffsetXChanged()
{
    IOperandPtr input;
    getControlInputOperand(input, PARI::SEW_OFFSET_X);
    const PARI::CParameterHandle offset = values::linkParameter(input);
    PARI::CParameterHandle own;
    getOwnProperty(own, PARI::SEW_PATTERN_OFFSET_X);
    if (offset.isNull() || own.isNull())
    {
        return;
    }
    // Carries the machine's offset into the pattern's own property, the opposite way to
    // syncOffsetControlLink. Only the TEMP layer is written, and the value keeps the property's
    // type.
    own->setTempValue(
        new PARI::CVariant(static_cast<float>(patternNumberOf(offset, 0.0)), own->getType()));
}

namespace pattern_links
{

// The machine's scale times the design factor, published as the pattern's own scale output.
void publishPatternScale(CPattern& pattern, IParameterNotifier* owner, int inputId, int outputId,
                         double factor)
{
    // Input and output are taken from the pattern's links, so the function does nothing for a
    // pattern whose scale links were not created.
    IOperandPtr input;
    pattern.getControlInputOperand(input, inputId);
    IOperandPtr output;
    pattern.getStateOutputOperand(output, outputId);
    const PARI::CParameterHandle scale = values::linkParameter(input);
    const PARI::CParameterHandle own = values::linkParameter(output);
    if (scale.isNull() || own.isNull())
    {
        return;
    }
    PARI::CParameterHandle published(PARI::CParameter::clone(own.get()));
    // An input of 0.5 with a design factor of 9.0 is published as 4.5; syncScale turns 4.5 back
    // into 0.5.
    published->setTempValue(new PARI::CVariant(
        static_cast<float>(patternNumberOf(scale, 0.0) * factor), own->getType()));
    // Without an owner the calculated scale is dropped together with its clone.
    if (owner != nullptr)
    {
        owner->changeStateOutputValue(PARI::CParameterPtr(published.get()), true, false, -1, -1,
                                      -1);
    }
}

// The pattern's own scale divided by the design factor into the machine's scale input.
void syncScale(CPattern& pattern, int inputId, int outputId, double factor)
{
    IOperandPtr input;
    pattern.getControlInputOperand(input, inputId);
    IOperandPtr output;
    pattern.getStateOutputOperand(output, outputId);
    const PARI::CParameterHandle scale = values::linkParameter(input);
    const PARI::CParameterHandle own = values::linkParameter(output);
    double value = 0.0;
    // A factor of 0 would make the division below meaningless, so the input then keeps its value.
    if (scale.isNull() || own.isNull() || factor == 0.0)
    {
        return;
    }
    value = patternNumberOf(own, 0.0) / factor;
    // Written straight into the input's TEMP layer and not through the owner, unlike the way back
    // in publishPatternScale.
    scale->setTempValue(new PARI::CVariant(static_cast<float>(value), scale->getType()));
}

} // namespace pattern_links

void CPattern::onScaleXChanged()
{
    // The factor is the one last set by updateScaleRangeX; until then it is 1.0 and the scale
    // passes unchanged.
    publishPatternScale(*this, m_owner, PARI::SEW_SCALE_X, PARI::SEW_PATTERN_SCALE_X,
                        m_designScaleFactorX);
}

void CPattern::onScaleYChanged()
{
    publishPatternScale(*this, m_owner, PARI::SEW_SCALE_Y, PARI::SEW_PATTERN_SCALE_Y,
                        m_designScaleFactorY);
}

bool CPattern::syncScaleControlLinks()
{
    // Outside combination mode the inputs are left alone. The result is true either way, so
    // traceIfInvalid always goes on to the offset.
    if (isCombinationMode())
    {
        syncScale(*this, PARI::SEW_SCALE_X, PARI::SEW_PATTERN_SCALE_X, m_designScaleFactorX);
        syncScale(*this, PARI::SEW_SCALE_Y, PARI::SEW_PATTERN_SCALE_Y, m_designScaleFactorY);
    }
    return true;
}

bool CPattern::syncOffsetControlLink()
{
    if (!isCombinationMode() && !hasReferenceX())
    {
        return true;
    }
    PARI::CParameterHandle own;
    getOwnProperty(own, PARI::SEW_PATTERN_OFFSET_X);
    IOperandPtr input;
    getControlInputOperand(input, PARI::SEW_OFFSET_X);
    const PARI::CParameterHandle offset = values::linkParameter(input);
    // A missing property or link is no error here, only nothing to copy.
    if (own.isNull() || offset.isNull())
    {
        return true;
    }
    // The pattern's own offset goes to the machine's input unscaled, in the input's own type.
    offset->setTempValue(
        new PARI::CVariant(static_cast<float>(patternNumberOf(own, 0.0)), offset->getType()));
    return true;
}

} // namespace USP

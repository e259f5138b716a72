// A segment's live links: the order in which its builders turn its properties into control
// inputs, state outputs, operands and its repeat condition before processing, the extent
// operands, the links it takes over from referenced segments, and the removers that take all
// of it down again. Used like the whole tree, by one thread at a time.
#include "parameters/PARI/CParameter.h"
#include "parameters/PARI/CParameterKeyTable.h"
#include "parameters/PARI/EParameterId.h"
#include "parameters/PARI/EParameterLayer.h"
#include "pattern_model/USP/CConditionalOperation.h"
#include "pattern_model/USP/CConstantOperation.h"
#include "pattern_model/USP/CControlLink.h"
#include "pattern_model/USP/CEqualOperation.h"
#include "pattern_model/USP/COperandMap.h"
#include "pattern_model/USP/CProductOperation.h"
#include "pattern_model/USP/CSegment.h"
#include "pattern_model/USP/IErrorHandler.h"
#include "pattern_model/USP/USPParameterValues.h"

#include <cmath>
#include <string>

namespace USP
{

namespace segment_links
{

// Message ids for the error handler. Here the first two go out together with the element's path,
// the other three with the parameter id alone.
constexpr int kErrorCannotProcess = 7;
constexpr int kWarningInvalidProperty = 8;
constexpr int kErrorNoOwner = 32;
constexpr int kErrorNoLink = 33;
constexpr int kErrorFeedWithoutLength = 52;

// Wraps a plain number as an operand so that it can stand as a leaf in the product, equality and
// conditional trees below. The returned pointer takes over the new object.
IOperandPtr constant(double value)
{
    return new CConstantOperation(value);
}

} // namespace segment_links

using namespace segment_links;

// The builders form one && chain: the first that returns false stops the rest, and what was built
// before it stays until removeControlLinks. The order matters. Geometry comes before
// createScalerYOperand, which may replace m_scalerY, and both come before processExtentOperands,
// which builds its products on the scaler found at that moment. createRefPropertyControlLinks is
// not in the chain; prepareForProcessing calls it.
bool CSegment::createControlLinks()
{
    // Checked before anything is added, so a refusal here leaves no new links behind.
    if (!checkLevelSettings())
    {
        return false;
    }
    // Defaults go in before the builders run, because the builders decide by looking up properties
    // and their parameters.
    addMissingDefaultProperties();
    const bool built = createGeometryControlLinks() && createElongationControlLinks() &&
                       createLmsControlLinks() && createCounterControlLinks() &&
                       createScalerYOperand() && createTaperingControlLinks() &&
                       createRepeatControlLinks() && createSkipStitchesControlLink() &&
                       createBreakAtEndControlLink() && createMaxSpeedControlLink() &&
                       createBalanceControlLinks() && createThreadTensionControlLinks() &&
                       processExtentOperands() && createSelectiveBalanceStateOutputs() &&
                       createTemporaryReverseYControlLink() && canCreateControlLinks() &&
                       createBalanceUpperYControlLink();
    // The scopes are computed only when the whole chain has succeeded.
    return built && computeScopes();
}

// Unlike the builders, the removers all run even when one fails; failures are only counted and
// reported at the end. Some ids are removed twice, for example SEW_SCALE_X by removeGeometryKeys
// and again by removeRefPropertyKeys, so a remover must cope with a link that is already gone.
bool CSegment::removeControlLinks()
{
    int failed = 0;
    // The remover is called while the argument is evaluated, before the lambda looks at its
    // result, so no step is skipped.
    const auto step = [&failed](bool ok) { failed += ok ? 0 : 1; };
    step(removeElongationKeys());
    step(removeGeometryKeys());
    step(removeRepeatKeys());
    step(removeSkipStitchesKeys());
    step(removeCounterKeys());
    step(removeLmsKeys());
    step(removeBreakAtEndKeys());
    step(removeMaxSpeedKeys());
    step(removeBalanceKeys());
    step(removeThreadTensionKeys());
    step(removeExtentOperands());
    step(removeSelectiveBalanceKeys());
    step(removeRefPropertyKeys());
    step(removeTemporaryReverseYKeys());
    step(removeTaperingKeys());
    step(removePresserFootPressureKeys());
    step(removeBalanceUpperYKeys());
    step(clearScopeSets());
    return failed == 0;
}

// Returns true whatever the two helpers find, so a segment without counters does not break the
// chain in createControlLinks.
bool CSegment::createCounterControlLinks()
{
    createCounterControlInputs();
    createCounterStateOutputs();
    return true;
}

bool CSegment::createLmsControlLinks()
{
    createLmsControlInputs();
    createLmsLengthStateOutput();
    return true;
}

bool CSegment::createSkipStitchesControlLink()
{
    // A link is made only for a parameter the segment has; without one the segment simply has no
    // such input, which is no error.
    if (const PARI::CParameterHandle skip = ownParameter(PARI::SEW_SKIP_STITCHES_COUNT);
        !skip.isNull())
    {
        addControlLink(PARI::SEW_SKIP_STITCHES_COUNT, new CControlLink(skip));
    }
    return true;
}

bool CSegment::createSelectiveBalanceStateOutputs()
{
    // Each of the two outputs is decided alone, so a segment can publish one, both or neither.
    for (int id :
         {PARI::SEW_SEGMENT_HAS_SELECTIVE_BALANCE_Y, PARI::SEW_SEGMENT_HAS_SELECTIVE_BALANCE_X})
    {
        if (const PARI::CParameterHandle own = ownParameter(id); !own.isNull())
        {
            addStateOutputLink(id, new CControlLink(own));
        }
    }
    return true;
}

// Builds width, height and scaled length as operand trees, not numbers, so they are worked out
// when evaluated. Each product keeps the scaler it was given: if m_scalerY is replaced later,
// these operands must be built again.
bool CSegment::processExtentOperands()
{
    if (isCombinationMode())
    {
        return true;
    }
    // The scaler Y comes from the geometry or feed-range builders; a segment that reached
    // this point without one cannot be sewn.
    if (m_scalerY.isNull())
    {
        std::string path;
        getElementPath(path);
        getErrorHandler().error(kErrorCannotProcess, PARI::SEW_SEGMENT_SCALE_Y, path.c_str());
        return false;
    }
    // With a reference in X the width is the referenced extent itself. Otherwise it is only a
    // first form, which prepareForProcessing builds again.
    m_widthOperand =
        hasReferenceX()
            ? m_refExtX
            : IOperandPtr(new CProductOperation(m_scalerX, constant(m_boundingRect.getWidth())));
    IOperandPtr length;
    getControlInputOperand(length, PARI::SEW_LMS_CURRENT_LENGTH);
    // A current-length link takes the place of the drawn height. Without it, a box 20 high under a
    // scaler of 1.5 gives 30.
    m_heightOperand =
        !length.isNull()
            ? length
            : IOperandPtr(new CProductOperation(m_scalerY, constant(m_boundingRect.getHeight())));
    // Taken from the end point, not the box, so it keeps its sign: an end at -4 under a scaler of
    // 0.5 gives -2. getRepeatCountSnapshot divides by it and uses the absolute quotient for the
    // count.
    m_scaledLengthOperand = new CProductOperation(m_scalerY, constant(m_endPoint.y));
    return true;
}

bool CSegment::createGeometryControlLinks()
{
    // Mirroring links are made only for a segment that does not take its X from another one.
    if (!hasReferenceX())
    {
        for (int id : {PARI::SEW_SEGMENT_MIRROR_HORIZONTAL, PARI::SEW_SEGMENT_MIRROR_VERTICAL})
        {
            if (const PARI::CParameterHandle own = ownParameter(id); !own.isNull())
            {
                addControlLink(id, new CControlLink(own));
            }
        }
    }
    createGeometryStateOutputs();
    createGeometryControlInputs();
    // In combination mode the state outputs and control inputs exist, but no scaler or translator
    // is set here; processExtentOperands leaves early for the same mode.
    if (isCombinationMode())
    {
        return true;
    }
    // With local scaling suppressed, the scalers become 1 and the X offset 0. Returning here also
    // leaves out the scale limits, the observation of the sewable range and configureScale.
    if (hasProperty(PARI::SEW_SEGMENT_SUPPRESS_LOCAL_SCALE_Y))
    {
        m_scalerX = constant(1.0);
        m_scalerY = constant(1.0);
        m_translatorX = constant(0.0);
        return true;
    }
    if (!restrictScaleLimits())
    {
        return false;
    }
    IOperandPtr sewable;
    getEffectiveStateOutputOperand(sewable, PARI::SEW_RANGE_SEWABLE);
    // Observed so that controlLinkChanged can run configureScaleX when the sewable range changes.
    observeLink(PARI::SEW_RANGE_SEWABLE, sewable);
    if (!configureScale())
    {
        return false;
    }
    transferScaleAndOffsetForward();
    if (!hasReferenceX())
    {
        createTranslatorXOperand();
    }
    else if (!isFullyReferencedInX())
    {
        return false;
    }
    // With a feed range, the Y scaler is left to createScalerYOperand, which derives it from the
    // limits of that range.
    if (!hasProperty(PARI::SEW_DYNAMIC_FEED_RANGE))
    {
        createReverseScalerYOperand();
    }
    return true;
}

// Replaces the segment's own links with those of the elements its reference properties point to.
// The first pass handles plain control inputs; the second handles scale and offset, which need
// both a state output and a control input. The reference operands must have found their elements
// beforehand, or the method reports an error and returns false, with earlier entries already
// replaced.
bool CSegment::createRefPropertyControlLinks()
{
    if (m_refPropertyMap == nullptr)
    {
        return true;
    }
    for (const auto& [key, operand] : m_refPropertyMap->getEntries())
    {
        const int id = static_cast<int>(key);
        // These three wait for the second pass, since their property id names a state output and
        // the matching input has another id.
        if (id == PARI::SEW_SEGMENT_SCALE_X || id == PARI::SEW_SEGMENT_SCALE_Y ||
            id == PARI::SEW_SEGMENT_OFFSET_X)
        {
            continue;
        }
        if (operand == nullptr || operand->getElement().isNull())
        {
            getErrorHandler().error(kErrorNoOwner, id);
            return false;
        }
        IOperandPtr link;
        getRefControlInputOperand(link, id);
        if (link.isNull())
        {
            getErrorHandler().error(kErrorNoLink, id);
            return false;
        }
        // The link was looked up first, so a failed lookup leaves the segment's own input in
        // place; only then does the referenced one take over the id.
        removeControlInputLink(id);
        addControlLink(id, link);
    }
    if (isCombinationMode())
    {
        return true;
    }
    // Each pair holds the id of the state output and the id of the control input that belongs to
    // it. The map is keyed by the first.
    const std::pair<int, int> shared[] = {{PARI::SEW_SEGMENT_SCALE_X, PARI::SEW_SCALE_X},
                                          {PARI::SEW_SEGMENT_OFFSET_X, PARI::SEW_OFFSET_X},
                                          {PARI::SEW_SEGMENT_SCALE_Y, PARI::SEW_SCALE_Y}};
    for (const auto& [property, input] : shared)
    {
        const IOperandPtr operand = m_refPropertyMap->get(static_cast<uint32_t>(property));
        // The segment need not refer to all three; one without an entry keeps its own links.
        if (operand.isNull())
        {
            continue;
        }
        const AElementPtr owner = operand->getElement();
        if (owner.isNull())
        {
            getErrorHandler().error(kErrorNoOwner, property);
            return false;
        }
        IOperandPtr link;
        owner->getStateOutputOperand(link, property);
        removeStateOutputLink(property);
        if (link.isNull())
        {
            getErrorHandler().error(kErrorNoLink, property);
            return false;
        }
        addStateOutputLink(property, link);
        owner->getControlInputOperand(link, input);
        removeControlInputLink(input);
        if (link.isNull())
        {
            getErrorHandler().error(kErrorNoLink, input);
            return false;
        }
        addControlLink(input, link);
        // The input is observed as well, so a scale or offset change reaches this segment through
        // controlLinkChanged.
        observeLink(input, link);
    }
    return true;
}

// Chooses the repeat links by which parameters the segment has: the change input, the count, or
// both. The count also brings the remainder output and the stored last count, which
// updateRepeatRemainder needs together.
bool CSegment::createRepeatControlLinks()
{
    const PARI::CParameterHandle change = ownParameter(PARI::SEW_SEGMENT_CHANGE);
    const PARI::CParameterHandle count = ownParameter(PARI::SEW_SEGMENT_REPEAT_COUNT);
    IOperandPtr input;
    if (!change.isNull())
    {
        addControlLink(PARI::SEW_SEGMENT_CHANGE, new CControlLink(change));
        getControlInputOperand(input, PARI::SEW_SEGMENT_CHANGE);
        observeLink(PARI::SEW_SEGMENT_CHANGE, input);
    }
    if (!change.isNull() && count.isNull() && hasProperty(PARI::SEW_LMS_CURRENT_LENGTH))
    {
        IOperandPtr snapshot, mode;
        getEffectiveStateOutputOperand(snapshot, PARI::SEW_SNAPSHOT_MODE);
        getEffectiveControlInputOperand(mode, PARI::SEW_LENGTH_CONTROL_MODE);
        // Combines the snapshot mode, 0 and a test for mode 5. onLmsCurrentLengthChanged does
        // nothing while this evaluates to 0.1 or less, so a result of 0 switches that reaction
        // off. The 5 must stay equal to kModeLmsRecording.
        m_lmsCurrentLengthOperand = new CConditionalOperation(
            snapshot, constant(0.0), new CEqualOperation(mode, constant(5.0)));
    }
    // A count without a change input is left unlinked while isLengthControlModeFour() holds; with
    // a change input it is linked in any mode.
    if (!count.isNull() && (!change.isNull() || !isLengthControlModeFour()))
    {
        addControlLink(PARI::SEW_SEGMENT_REPEAT_COUNT, new CControlLink(count));
        getControlInputOperand(input, PARI::SEW_SEGMENT_REPEAT_COUNT);
        observeLink(PARI::SEW_SEGMENT_REPEAT_COUNT, input);
        // A count without a number starts the remainder at 0, and a fraction is cut off: 3.7
        // becomes 3.
        const auto value =
            static_cast<int32_t>(values::numberOr(count->getValue(PARI::TEMP, true), 0.0));
        const auto max = static_cast<int32_t>(values::numberOr(count->getMax(), 9999.0));
        // The remainder counts the passes left, this one included, down to 1 (where the
        // counted condition is done), as a change of the count keeps it in 1..count: starting
        // it one lower would sew a count of n n - 1 times (and a count of 1 twice).
        const PARI::CParameterHandle remainder(new PARI::CParameter(
            PARI::SEW_SEGMENT_REPEAT_REMAINDER, new PARI::CVariant(value),
            new PARI::CVariant(static_cast<int32_t>(0)), new PARI::CVariant(max)));
        addStateOutputLink(PARI::SEW_SEGMENT_REPEAT_REMAINDER, new CControlLink(remainder));
        // A copy, not the live parameter: updateRepeatRemainder needs the count as it was before a
        // change, and the live one would already show the new value, making the difference 0.
        m_lastRepeatCount = PARI::CParameterHandle(PARI::CParameter::clone(count.get()));
    }
    createRepeatCondition();
    m_repeatCondition = m_ownRepeatCondition;
    return true;
}

// Derives the Y scaler from the feed range and puts it in place of the one from the geometry
// builder. Without a feed link it changes nothing and returns true. The limits are read once and
// stored as constants, so new limits take effect only when the links are built again.
bool CSegment::createScalerYOperand()
{
    // Only a warning: the build goes on with the feed range as given.
    if (!hasLmsIsActive() && !hasMmCounterIsActive() && hasProperty(PARI::SEW_DYNAMIC_FEED_RANGE))
    {
        std::string path;
        getElementPath(path);
        getErrorHandler().warning(kWarningInvalidProperty, PARI::SEW_DYNAMIC_FEED_RANGE,
                                  path.c_str());
    }
    IOperandPtr feed;
    getControlInputOperand(feed, PARI::SEW_DYNAMIC_FEED_RANGE);
    if (feed.isNull() || feed->getParameter().isNull())
    {
        return true;
    }
    // The sign is dropped because a segment may end below its start, and the scaler is to depend
    // on distance only. A zero distance cannot be divided by and ends the build. With an end at -4
    // and a range of 2 to 6, lo is 0.5 and hi is 1.5.
    const double endY = std::fabs(static_cast<double>(m_endPoint.y));
    if (endY == 0.0)
    {
        getErrorHandler().error(kErrorFeedWithoutLength, PARI::SEW_DYNAMIC_FEED_RANGE);
        return false;
    }
    const PARI::CParameterHandle range = feed->getParameter();
    const double lo = values::numberOr(range->getMin(), 0.0) / endY;
    const double hi = values::numberOr(range->getMax(), 0.0) / endY;
    IOperandPtr mode, snapshot;
    getEffectiveControlInputOperand(mode, PARI::SEW_LENGTH_CONTROL_MODE);
    getEffectiveStateOutputOperand(snapshot, PARI::SEW_SNAPSHOT_MODE);
    // The product serves as a logical and: the high scaler is meant for mode 1 with snapshot mode
    // 0, the low one for all other cases.
    m_scalerY = new CConditionalOperation(
        new CProductOperation(new CEqualOperation(mode, constant(1.0)),
                              new CEqualOperation(snapshot, constant(0.0))),
        constant(hi), constant(lo));
    return true;
}

bool CSegment::createTaperingControlLinks()
{
    AElement* parent = getParent();
    if (parent == nullptr)
    {
        return true;
    }
    PARI::CParameterHandle tapering;
    parent->getOwnProperty(tapering, PARI::SEW_TAPERING_IS_ACTIVE);
    // The presence of the parent's property decides, not its value, so the links exist even while
    // tapering is switched off.
    if (tapering.isNull())
    {
        return true;
    }
    // The length has no default: without an own parameter there is no link, and
    // getRepeatCountSnapshot then leaves out its length step.
    if (const PARI::CParameterHandle length = ownParameter(PARI::SEW_SEGMENT_LENGTH);
        !length.isNull())
    {
        addControlLink(PARI::SEW_SEGMENT_LENGTH, new CControlLink(length));
    }
    const auto realParameter = [](int id, double value, double min, double max) {
        return PARI::CParameterHandle(
            new PARI::CParameter(id, new PARI::CVariant(static_cast<float>(value)),
                                 new PARI::CVariant(static_cast<float>(min)),
                                 new PARI::CVariant(static_cast<float>(max))));
    };
    PARI::CParameterHandle angle = ownParameter(PARI::SEW_SEGMENT_TAPERING_ANGLE);
    if (angle.isNull())
    {
        // The child at index 2 slants the other way from the rest, at -45 degrees instead of 45.
        const bool third = parent->getChildIndex(AElementPtr(this)) == 2;
        angle = realParameter(PARI::SEW_SEGMENT_TAPERING_ANGLE, third ? -45.0 : 45.0, -90.0, 90.0);
    }
    // Angle and centre line are linked in every case. A default made here lives in the link only
    // and is not added to the segment's properties.
    addControlLink(PARI::SEW_SEGMENT_TAPERING_ANGLE, new CControlLink(angle));
    PARI::CParameterHandle centre = ownParameter(PARI::SEW_SEGMENT_TAPERING_CENTER_LINE_POSITION);
    if (centre.isNull())
    {
        centre = realParameter(PARI::SEW_SEGMENT_TAPERING_CENTER_LINE_POSITION, 0.0, -1.0, 1.0);
    }
    addControlLink(PARI::SEW_SEGMENT_TAPERING_CENTER_LINE_POSITION, new CControlLink(centre));
    return true;
}

bool CSegment::removeCounterKeys()
{
    removeControlInputLink(PARI::SEW_STITCH_COUNTER_AMOUNT);
    removeControlInputLink(PARI::SEW_MM_COUNTER_AMOUNT);
    removeStateOutputLink(PARI::SEW_STITCH_COUNTER_AMOUNT_TEMP);
    removeStateOutputLink(PARI::SEW_MM_COUNTER_AMOUNT_TEMP);
    // removeLmsKeys drops the same observation, so whichever of the two runs second finds it
    // already gone.
    stopObservingLink(PARI::SEW_LENGTH_CONTROL_MODE);
    stopObservingLink(PARI::SEW_SEGMENT_ACCUMULATED_LENGTH);
    return true;
}

bool CSegment::removeExtentOperands()
{
    m_heightOperand = IOperandPtr();
    m_widthOperand = IOperandPtr();
    m_scaledLengthOperand = IOperandPtr();
    return true;
}

bool CSegment::removeGeometryKeys()
{
    for (int id : {PARI::SEW_SEGMENT_ACCUMULATED_LENGTH, PARI::SEW_SCALE_X, PARI::SEW_SCALE_Y,
                   PARI::SEW_OFFSET_X, PARI::SEW_SEGMENT_MIRROR_HORIZONTAL,
                   PARI::SEW_SEGMENT_MIRROR_VERTICAL})
    {
        removeControlInputLink(id);
    }
    for (int id : {PARI::SEW_SEGMENT_SCALE_X, PARI::SEW_SEGMENT_SCALE_Y, PARI::SEW_SEGMENT_OFFSET_X,
                   PARI::SEW_SCALE_X_RESTRICTION, PARI::SEW_SCALE_Y_RESTRICTION})
    {
        removeStateOutputLink(id);
    }
    stopObservingLink(PARI::SEW_RANGE_SEWABLE);
    // The scalers must be emptied, not just left unused: processExtentOperands recognises a
    // missing Y scaler by a null pointer, and an old one would hide that at the next build.
    m_scalerX = IOperandPtr();
    m_scalerY = IOperandPtr();
    m_translatorX = IOperandPtr();
    return true;
}

bool CSegment::removeSkipStitchesKeys()
{
    removeControlInputLink(PARI::SEW_SKIP_STITCHES_COUNT);
    return true;
}

bool CSegment::removeLmsKeys()
{
    removeControlInputLink(PARI::SEW_LMS_CURRENT_LENGTH);
    removeControlInputLink(PARI::SEW_LMS_CORRECTION);
    removeControlInputLink(PARI::SEW_DYNAMIC_FEED_RANGE);
    removeStateOutputLink(PARI::SEW_LMS_LENGTH_TEMP);
    stopObservingLink(PARI::SEW_LENGTH_CONTROL_MODE);
    stopObservingLink(PARI::SEW_PATTERN_CUTTING_SPACE_LENGTH);
    // Made by createRepeatControlLinks but dropped here, because it belongs to the current length.
    // Once it is null, onLmsCurrentLengthChanged returns at once.
    m_lmsCurrentLengthOperand = IOperandPtr();
    return true;
}

// Takes down the links but keeps the map, so prepareForProcessing can take the links over again.
bool CSegment::removeRefPropertyKeys()
{
    if (m_refPropertyMap != nullptr)
    {
        for (const auto& entry : m_refPropertyMap->getEntries())
        {
            removeControlInputLink(static_cast<int>(entry.first));
        }
    }
    // The map holds these three under their property ids, so the loop above does not reach the
    // input ids; they are named here.
    removeControlInputLink(PARI::SEW_SCALE_X);
    removeControlInputLink(PARI::SEW_SCALE_Y);
    removeControlInputLink(PARI::SEW_OFFSET_X);
    return true;
}

bool CSegment::removeRepeatKeys()
{
    removeControlInputLink(PARI::SEW_SEGMENT_CHANGE);
    removeControlInputLink(PARI::SEW_SEGMENT_REPEAT_COUNT);
    removeStateOutputLink(PARI::SEW_SEGMENT_REPEAT_REMAINDER);
    // Both pointers have to go, since they refer to the same condition after a build and either
    // would keep it alive.
    m_repeatCondition = IRepeatConditionPtr();
    m_ownRepeatCondition = IRepeatConditionPtr();
    return true;
}

bool CSegment::removeSelectiveBalanceKeys()
{
    removeStateOutputLink(PARI::SEW_SEGMENT_HAS_SELECTIVE_BALANCE_Y);
    removeStateOutputLink(PARI::SEW_SEGMENT_HAS_SELECTIVE_BALANCE_X);
    return true;
}

// Runs without asking whether the parent has tapering, so the links go even if that property was
// removed after the build.
bool CSegment::removeTaperingKeys()
{
    removeControlInputLink(PARI::SEW_SEGMENT_LENGTH);
    removeControlInputLink(PARI::SEW_SEGMENT_TAPERING_ANGLE);
    removeControlInputLink(PARI::SEW_SEGMENT_TAPERING_CENTER_LINE_POSITION);
    return true;
}

} // namespace USP

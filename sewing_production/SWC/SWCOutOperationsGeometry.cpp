// The procedures of the pattern-geometry out-operations. Each runs inside the processor's
// notification on the sewing controller thread: besides publishing the parameter (the base),
// it has the current stitch recomputed, the snapshot refreshed, processing restarted where a
// mirror changed, or the value fitted to the axes before it is published.
#include "sewing_production/SWC/SWCOutOperationsGeometry.h"

#include "parameters/PARI/CVariant.h"
#include "parameters/PARI/EParameterId.h"
#include "parameters/PARI/EParameterLayer.h"
#include "pattern_processor/USP/IProcessor.h"
#include "serialisation/TCSI/assertionFailed.h"
#include "sewing_control/SWC/CSWCHelper.h"
#include "sewing_control/SWC/CStitchManager.h"
#include "sewing_control/SWC/CSwcCombinationStarter.h"
#include "sewing_control/SWC/ISewingController.h"
#include "sewing_control/SWC/SWCAccess.h"
#include "sewing_production/SWC/SWCOutOperationsTools.h"

#include <algorithm>

namespace SWC
{

namespace geometryout
{
// Gives the index that handlers here pass on when a refresh is limited to the pattern being sewn;
// other handlers pass -1, which names no particular pattern.
int currentPattern()
{
    return CSWCHelper::getCurrentPatternIndex();
}

// The processor's control link of the id put on the resolution grid; null without one.
PARI::CParameterPtr fittedControlLink(CSwcInOutOperation& operation, int parameterId)
{
    // The fitting works on a clone, so the parameter the processor holds keeps its unfitted value.
    // Callers get a separate object they can make current and publish.
    const PARI::CParameterPtr link = getUspProcessor()->getControlLinkParameter(parameterId);
    if (link.isNull())
        return {};
    TCSI_ASSERT(link->getId() == parameterId);
    PARI::CParameterHandle fitted(PARI::CParameter::clone(link.get()));
    operation.fitToResolution(fitted);
    return PARI::CParameterPtr(fitted);
}

// A missing parameter, a missing value and a non-numeric value count as zero. The tests run in
// this order so that getValue is dereferenced only once a numeric value is known to be there.
bool longIsNotZero(const PARI::CParameterPtr& parameter)
{
    return PARI::CParameter::hasValue(parameter, PARI::TEMP, true) &&
           parameter->hasNumericValue(PARI::TEMP, true) &&
           parameter->getValue(PARI::TEMP, true)->getLong() != 0;
}
} // namespace geometryout

// ---- pattern offsets ----

bool COutOpChangePatternOffset::checkOffsetSet()
{
    // One offset different from 0 is enough: X = 0 with Y = 5 returns true and leaves both
    // balances alone. With X = 0 and Y = 0 both balances are reset and false is returned, so
    // calling this is more than a query.
    USP::IProcessor* processor = getUspProcessor();
    const bool set = geometryout::longIsNotZero(
                         processor->getControlLinkParameter(PARI::SEW_CHANGE_PATTERN_OFFSET_X)) ||
                     geometryout::longIsNotZero(
                         processor->getControlLinkParameter(PARI::SEW_CHANGE_PATTERN_OFFSET_Y));
    if (set)
        return true;
    for (int id :
         {PARI::SEW_CHANGE_PATTERN_OFFSET_BALANCE_X, PARI::SEW_CHANGE_PATTERN_OFFSET_BALANCE_Y})
    {
        // The balance is first written as 0 to the processor's link and then taken out of scope
        // through the base handler. The base is named explicitly because this class's own
        // onCLExitScope would add its handling of the offsets.
        static_cast<void>(processor->setControlLinkValue(
            PARI::CParameterPtr(new PARI::CParameter(id, new PARI::CVariant(int32_t{0}))), false,
            false, false, PARI::TEMP));
        COutOperation::onCLExitScope(id);
    }
    return false;
}

void COutOpChangePatternOffset::onChange(int parameterId, bool scope)
{
    // An offset and a balance use the same check differently. For an offset only its side effect
    // matters: setting the last offset to 0 clears the balances, and the offset itself is still
    // published. For a balance the result decides: with no offset set, the handler stops before
    // the snapshot and the base.
    switch (parameterId)
    {
    case PARI::SEW_CHANGE_PATTERN_OFFSET_X:
    case PARI::SEW_CHANGE_PATTERN_OFFSET_Y:
        static_cast<void>(checkOffsetSet());
        break;
    case PARI::SEW_CHANGE_PATTERN_OFFSET_BALANCE_X:
    case PARI::SEW_CHANGE_PATTERN_OFFSET_BALANCE_Y:
        if (!checkOffsetSet())
            return;
        break;
    default:
        return;
    }
    // The snapshot is refreshed before the base handler runs, and after the check, which may just
    // have reset the balances.
    updateSnapShot(geometryout::currentPattern());
    if (scope)
        COutOperation::onCLChangeScope(parameterId);
    else
        COutOperation::onCLChangeValue(parameterId);
}

void COutOpChangePatternOffset::onCLChangeScope(int parameterId)
{
    onChange(parameterId, true);
}

void COutOpChangePatternOffset::onCLChangeValue(int parameterId)
{
    onChange(parameterId, false);
}

void COutOpChangePatternOffset::onCLEnterScope(int parameterId)
{
    // An offset enters scope without a check, whereas a balance does so only while an offset is
    // set. The snapshot is refreshed in either case, even when the balance was held back.
    const bool balance = parameterId == PARI::SEW_CHANGE_PATTERN_OFFSET_BALANCE_X ||
                         parameterId == PARI::SEW_CHANGE_PATTERN_OFFSET_BALANCE_Y;
    if (!balance || checkOffsetSet())
        COutOperation::onCLEnterScope(parameterId);
    updateSnapShot(geometryout::currentPattern());
}

void COutOpChangePatternOffset::onCLExitScope(int parameterId)
{
    // An offset takes the balance of its own axis out of scope with it: X ends balance X, Y ends
    // balance Y. A balance that leaves scope by itself affects nothing else.
    COutOperation::onCLExitScope(parameterId);
    if (parameterId == PARI::SEW_CHANGE_PATTERN_OFFSET_X)
        COutOperation::onCLExitScope(PARI::SEW_CHANGE_PATTERN_OFFSET_BALANCE_X);
    else if (parameterId == PARI::SEW_CHANGE_PATTERN_OFFSET_Y)
        COutOperation::onCLExitScope(PARI::SEW_CHANGE_PATTERN_OFFSET_BALANCE_Y);
}

// ---- balance X ----

namespace geometryout
{
// Without a fabric feed in X the balance means nothing to this machine: dropped.
bool followBalance(COutOperation& operation, int parameterId)
{
    // The four handlers of the balance share this step and publish only when it returns true. The
    // sideway motion is brought up to date before the stitch is recomputed, so the stitch and the
    // snapshot are made after that update.
    ISewingController* controller = operation.getController();
    if (!controller->hasFabricFeedX())
        return false;
    controller->updateSidewayMotionAndBalance(false);
    operation.updateStitchAndSnapShot(currentPattern(), parameterId);
    return true;
}
} // namespace geometryout

void COutOpBalanceX::onCLChangeScope(int parameterId)
{
    if (geometryout::followBalance(*this, parameterId))
        COutOperation::onCLChangeScope(parameterId);
}

void COutOpBalanceX::onCLChangeValue(int parameterId)
{
    if (geometryout::followBalance(*this, parameterId))
        COutOperation::onCLChangeValue(parameterId);
}

void COutOpBalanceX::onCLEnterScope(int parameterId)
{
    if (geometryout::followBalance(*this, parameterId))
        COutOperation::onCLEnterScope(parameterId);
}

void COutOpBalanceX::onCLExitScope(int parameterId)
{
    if (geometryout::followBalance(*this, parameterId))
        COutOperation::onCLExitScope(parameterId);
}

// ---- orientation ----

bool COutOpOrientationAngle::follow(int parameterId)
{
    // Returning false stops the calling handler before it publishes. Otherwise the controller's
    // motion, clutch and presser-foot recommendation are updated first, and the stitch and the
    // snapshot are recomputed after them.
    ISewingController* controller = getController();
    if (!controller->hasFabricFeedX())
        return false;
    controller->updateSidewayMotionAndBalance(false);
    controller->setNeedleBarClutchInvolved(false);
    COutOpSewingToolNotification::recommendPresserFoot(controller);
    updateStitchAndSnapShot(-1, parameterId);
    static_cast<void>(controller->setMaxDifferenceCoords(false));
    controller->setNeedleBarClutchInvolved(false);
    // The controller receives its own clone of the angle. If the processor has no link for the id,
    // the orientation is left as it was, but the method still returns true and the handler goes on
    // to publish.
    const PARI::CParameterPtr link = getUspProcessor()->getControlLinkParameter(parameterId);
    if (!link.isNull())
    {
        TCSI_ASSERT(link->getId() == parameterId);
        controller->setOrientation(PARI::CParameterPtr(PARI::CParameter::clone(link.get())));
    }
    return true;
}

void COutOpOrientationAngle::publishUnlessType44(int parameterId, bool enter)
{
    // For type 44 the base's exit handler takes the place of the enter or change handler. A type
    // that is missing or not numeric counts as any other type, so the angle is then published
    // normally.
    const PARI::CParameterPtr type =
        getUspProcessor()->getStateOutputParameter(PARI::SEW_PATTERN_TYPE);
    // Patterns of type 44 are sewn without rotation: their angle is not shown.
    if (PARI::CParameter::hasValue(type, PARI::TEMP, true) &&
        type->hasNumericValue(PARI::TEMP, true) &&
        type->getValue(PARI::TEMP, true)->getLong() == 44)
        COutOperation::onCLExitScope(parameterId);
    else if (enter)
        COutOperation::onCLEnterScope(parameterId);
    else
        COutOperation::onCLChangeScope(parameterId);
}

void COutOpOrientationAngle::onCLChangeScope(int parameterId)
{
    if (follow(parameterId))
        publishUnlessType44(parameterId, false);
}

// A change of value goes straight to the base; the pattern type is consulted only when the scope
// is entered or changed.
void COutOpOrientationAngle::onCLChangeValue(int parameterId)
{
    if (follow(parameterId))
        COutOperation::onCLChangeValue(parameterId);
}

void COutOpOrientationAngle::onCLEnterScope(int parameterId)
{
    if (follow(parameterId))
        publishUnlessType44(parameterId, true);
}

void COutOpOrientationAngle::onCLExitScope(int parameterId)
{
    if (follow(parameterId))
        COutOperation::onCLExitScope(parameterId);
}

// ---- scale ----

void COutOpScaleXY::publishFitted(int parameterId)
{
    // These handlers bypass the base handlers and publish through the current parameter instead.
    // The fitted value goes to the controller before the stitch is recomputed and becomes current
    // before publishCurrent, which takes no argument. Without a link, applyScale is skipped, but
    // the refresh and the publication still run with a null current parameter.
    const PARI::CParameterPtr fitted = geometryout::fittedControlLink(*this, parameterId);
    if (!fitted.isNull())
        getController()->applyScale(fitted);
    setCurrent(fitted);
    updateStitchAndSnapShot(geometryout::currentPattern(), parameterId);
    publishCurrent();
}

void COutOpScaleXY::onCLChangeRange(int parameterId)
{
    publishFitted(parameterId);
}

void COutOpScaleXY::onCLChangeScope(int parameterId)
{
    publishFitted(parameterId);
}

void COutOpScaleXY::onCLChangeValue(int parameterId)
{
    publishFitted(parameterId);
}

void COutOpScaleXY::onCLEnterScope(int parameterId)
{
    // Only the X scale clears the controller's stored value, and it does so before the new scale
    // is applied. Entering with the Y scale leaves the stored value alone.
    if (parameterId == PARI::SEW_SCALE_X)
        getController()->clearStoredValue();
    publishFitted(parameterId);
    // The activation for this id comes last, once the fitted value has been published; the range,
    // scope and value handlers do not repeat it.
    getController()->activateVFByParameter(parameterId, true);
}

// ---- mirrors ----

COutOpMirrorVertical::COutOpMirrorVertical(ISewingController* controller)
    : COutOperation(controller, "COutOpMirrorVertical"),
      m_starter(takeCombinationStarter(controller))
{
}

// The argument of restartAt is the level that was mirrored: 0 for the combination, 1 for the
// pattern, 2 for the segment. The restart precedes the snapshot, so the refresh happens after
// processing has been set back. The starter is used without a null test and therefore has to exist
// as long as the operation does.
void COutOpMirrorVertical::onCLChangeValue(int parameterId)
{
    switch (parameterId)
    {
    case PARI::SEW_COMBINATION_MIRROR_VERTICAL:
        m_starter->restartAt(0);
        break;
    case PARI::SEW_PATTERN_MIRROR_VERTICAL:
        m_starter->restartAt(1);
        break;
    case PARI::SEW_SEGMENT_MIRROR_VERTICAL:
        m_starter->restartAt(2);
        break;
    default:
        break;
    }
    updateSnapShot(-1);
    COutOperation::onCLChangeRange(parameterId);
    static_cast<void>(getController()->setMaxDifferenceCoords(false));
}

COutOpMirrorHorizontal::COutOpMirrorHorizontal(ISewingController* controller)
    : COutOperation(controller, "COutOpMirrorHorizontal"),
      m_starter(takeCombinationStarter(controller))
{
}

void COutOpMirrorHorizontal::onCLChangeValue(int parameterId)
{
    // The combination's mirror reloads the combination through its in-operation.
    if (parameterId == PARI::SEW_PATTERN_MIRROR_HORIZONTAL)
        m_starter->restartAt(1);
    else if (parameterId == PARI::SEW_SEGMENT_MIRROR_HORIZONTAL)
        m_starter->restartAt(2);
    // The X offset is sent out again as a clone, so the processor's parameter is not shared with
    // the receiver. When the processor has no such link, nothing is sent and the handler carries
    // on.
    const PARI::CParameterPtr offset =
        getUspProcessor()->getControlLinkParameter(PARI::SEW_OFFSET_X);
    if (!offset.isNull())
        getController()->publishParameter(
            PARI::CParameterPtr(PARI::CParameter::clone(offset.get())));
    updateStitchAndSnapShot(-1, parameterId);
    COutOperation::onCLChangeValue(parameterId);
    static_cast<void>(getController()->setMaxDifferenceCoords(false));
}

// ---- elongation and cutting space ----

COutOpElongation::COutOpElongation(ISewingController* controller)
    : COutOperation(controller, "COutOpElongation"), m_stitchManager(controller->getStitchManager())
{
}

void COutOpElongation::onCLChangeValue(int parameterId)
{
    // The stitch manager is fetched once, in the constructor, and may be null. In that case no
    // post-processing is requested, but the snapshot and the publication still follow.
    if (m_stitchManager != nullptr)
        m_stitchManager->requestPostProcessing();
    updateSnapShot(geometryout::currentPattern());
    COutOperation::onCLChangeValue(parameterId);
}

// The three handlers of this class refresh the snapshot of the current pattern before the base
// publishes. They do not ask for the current stitch to be recomputed, unlike the handlers of the
// cutting-space width.
void COutOpCuttingSpace::onCLChangeRange(int parameterId)
{
    updateSnapShot(geometryout::currentPattern());
    COutOperation::onCLChangeRange(parameterId);
}

void COutOpCuttingSpace::onCLChangeValue(int parameterId)
{
    updateSnapShot(geometryout::currentPattern());
    COutOperation::onCLChangeValue(parameterId);
}

void COutOpCuttingSpace::onCLEnterScope(int parameterId)
{
    updateSnapShot(geometryout::currentPattern());
    COutOperation::onCLEnterScope(parameterId);
}

void COutOpPatternCuttingSpaceWidth::publishFitted(int parameterId)
{
    // Works like the publishing of the scale, but the fitted value is not handed to the
    // controller. It has to be made current before publishCurrent, because that call publishes
    // whatever is current.
    setCurrent(geometryout::fittedControlLink(*this, parameterId));
    updateStitchAndSnapShot(geometryout::currentPattern(), parameterId);
    publishCurrent();
}

void COutOpPatternCuttingSpaceWidth::onCLChangeRange(int parameterId)
{
    publishFitted(parameterId);
}

void COutOpPatternCuttingSpaceWidth::onCLChangeValue(int parameterId)
{
    publishFitted(parameterId);
}

void COutOpPatternCuttingSpaceWidth::onCLEnterScope(int parameterId)
{
    publishFitted(parameterId);
    // Activation happens on entry only, after the value has been published; later changes of range
    // or value just publish again.
    getController()->activateVFByParameter(parameterId, true);
}

// ---- tapering ----

void COutOpPatternTaperingLength::applyMinimumTaperingLength()
{
    USP::IProcessor* processor = getUspProcessor();
    // The step starts at 0.3 and is passed to the processor, which can replace it. It then serves
    // as the least length of a taper, the share of the middle segment and the grid for the
    // quantizing.
    double step = 0.3;
    processor->getIteratorScaledExtendY(step);
    const PARI::CParameterPtr link =
        processor->getControlLinkParameter(PARI::SEW_PATTERN_TAPERING_LENGTH);
    if (link.isNull())
        return;
    // Two clones are needed because quantizeValue takes the value and its limits separately. The
    // processor's own parameter stays unchanged until the write at the end.
    PARI::CParameterHandle value(PARI::CParameter::clone(link.get()));
    PARI::CParameterHandle limits(PARI::CParameter::clone(link.get()));
    // The two tapers (segments 0 and 2 of pattern 0), each at least one step, and one step of
    // the middle.
    float total = 0.0F;
    // With a step of 0.3, a start taper of 0.1 and an end taper of 2.0, the sum is 0.3 + 0.3 + 2.0
    // = 2.6. A taper without a value adds nothing, so with both missing the minimum is a single
    // step, 0.3.
    const float fstep = static_cast<float>(step);
    const PARI::CParameterPtr start =
        processor->getControlLinkParameterAt(PARI::SEW_SEGMENT_LENGTH, 0, 0, -1);
    if (PARI::CParameter::hasValue(start, PARI::TEMP, true))
        total += std::max(start->getValue(PARI::TEMP, true)->getFloat(), fstep);
    total += fstep;
    const PARI::CParameterPtr end =
        processor->getControlLinkParameterAt(PARI::SEW_SEGMENT_LENGTH, 0, 2, -1);
    if (PARI::CParameter::hasValue(end, PARI::TEMP, true))
        total += std::max(end->getValue(PARI::TEMP, true)->getFloat(), fstep);
    // Both clones get the new minimum before the quantizing, each with a variant of its own so
    // that the two parameters do not share one object.
    value->setMin(new PARI::CVariant(total));
    limits->setMin(new PARI::CVariant(total));
    quantizeValue(value, limits, step);
    static_cast<void>(processor->setControlLinkValue(PARI::CParameterPtr(value), false, false,
                                                     false, PARI::TEMP));
}

void COutOpPatternTaperingLength::onCLChangeRange(int parameterId)
{
    // The base publishes first, then the minimum is applied to the processor's link, and the
    // stitch is recomputed last so that it comes after any corrected length. The change and enter
    // handlers keep this order.
    COutOperation::onCLChangeRange(parameterId);
    applyMinimumTaperingLength();
    updateStitchAndSnapShot(-1);
}

void COutOpPatternTaperingLength::onCLChangeScope(int parameterId)
{
    COutOperation::onCLChangeScope(parameterId);
    applyMinimumTaperingLength();
    updateStitchAndSnapShot(-1);
}

void COutOpPatternTaperingLength::onCLChangeValue(int parameterId)
{
    COutOperation::onCLChangeValue(parameterId);
    applyMinimumTaperingLength();
    updateStitchAndSnapShot(-1);
}

void COutOpPatternTaperingLength::onCLEnterScope(int parameterId)
{
    COutOperation::onCLEnterScope(parameterId);
    applyMinimumTaperingLength();
    updateStitchAndSnapShot(-1);
}

void COutOpPatternTaperingLength::onCLExitScope(int parameterId)
{
    // On leaving scope no minimum is written back; only the stitch and the snapshot are refreshed.
    COutOperation::onCLExitScope(parameterId);
    updateStitchAndSnapShot(-1);
}

// ---- upper feed, restricted range, snapshot ----

void COutOpUpperFeedY::onCLChangeRange(int parameterId)
{
    // For the upper feed the base handler runs first and the refresh second, the reverse of the
    // restricted range. The refresh passes -1 and so is not limited to the current pattern.
    COutOperation::onCLChangeRange(parameterId);
    updateStitchAndSnapShot(-1, parameterId);
}

void COutOpUpperFeedY::onCLChangeScope(int parameterId)
{
    COutOperation::onCLChangeScope(parameterId);
    updateStitchAndSnapShot(-1, parameterId);
}

void COutOpUpperFeedY::onCLChangeValue(int parameterId)
{
    COutOperation::onCLChangeValue(parameterId);
    updateStitchAndSnapShot(-1, parameterId);
}

void COutOpUpperFeedY::onCLEnterScope(int parameterId)
{
    COutOperation::onCLEnterScope(parameterId);
    updateStitchAndSnapShot(-1, parameterId);
}

void COutOpRestrictedRangeX::onCLChangeRange(int parameterId)
{
    // The stitch and the snapshot are refreshed before the base publishes the range, so they have
    // been updated by the time it is reported.
    updateStitchAndSnapShot(-1, parameterId);
    COutOperation::onCLChangeRange(parameterId);
}

void COutOpRestrictedRangeX::onCLChangeValue(int parameterId)
{
    updateStitchAndSnapShot(-1, parameterId);
    COutOperation::onCLChangeValue(parameterId);
}

void COutOpUpdateSnapShot::refresh(int parameterId)
{
    // The flag given at construction selects the extent: -1 when whole is true, otherwise the
    // index of the current pattern, read anew on each call. The handlers call this before their
    // base handler.
    updateStitchAndSnapShot(m_whole ? -1 : geometryout::currentPattern(), parameterId);
}

void COutOpUpdateSnapShot::onCLChangeRange(int parameterId)
{
    refresh(parameterId);
    COutOperation::onCLChangeRange(parameterId);
}

void COutOpUpdateSnapShot::onCLChangeValue(int parameterId)
{
    refresh(parameterId);
    COutOperation::onCLChangeValue(parameterId);
}

void COutOpUpdateSnapShot::onCLEnterScope(int parameterId)
{
    refresh(parameterId);
    COutOperation::onCLEnterScope(parameterId);
}

void COutOpUpdateSnapShot::onCLExitScope(int parameterId)
{
    refresh(parameterId);
    COutOperation::onCLExitScope(parameterId);
}

// The state-output slots refresh in the same way as the control-link slots, so one operation can
// serve ids of both kinds.
void COutOpUpdateSnapShot::onSOChangeRange(int parameterId)
{
    refresh(parameterId);
    COutOperation::onSOChangeRange(parameterId);
}

void COutOpUpdateSnapShot::onSOChangeValue(int parameterId)
{
    refresh(parameterId);
    COutOperation::onSOChangeValue(parameterId);
}

} // namespace SWC

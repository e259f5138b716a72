// The facade's operations with logic of their own: preparing the three sewing modes (with the
// processor's one-time initialisation and the machine ranges), installing and selecting a
// combination, the checks over the combination's patterns (sideway motion, balance, the common
// presser-foot recommendation, the needle-bar range), the stop and fading releases of stitch
// commands, the coordinate limits handed to the sewing worker, and the securing stitches of a
// function chain.
//
// Runs on the sewing controller thread.
#include "sewing_control/SWC/CSewingController.h"

#include "parameters/PARI/CMsgPARParameterChanged.h"
#include "parameters/PARI/CVariant.h"
#include "parameters/PARI/EParameterId.h"
#include "parameters/PARI/EParameterLayer.h"
#include "parameters/PARI/EVariantType.h"
#include "pattern_model/USP/AElement.h"
#include "pattern_model/USP/CUspManager.h"
#include "pattern_model/USP/IErrorManager.h"
#include "pattern_processor/USP/IProcessor.h"
#include "serialisation/TCSI/assertionFailed.h"
#include "sewing_control/SWC/CIntervalSet.h"
#include "sewing_control/SWC/CSWCHelper.h"
#include "sewing_control/SWC/CStitchManager.h"
#include "sewing_control/SWC/CSwcCombinationStarter.h"
#include "sewing_control/SWC/CSwcConfiguration.h"
#include "sewing_control/SWC/CSwcFunctionChainSecuring.h"
#include "sewing_control/SWC/CSwcMsgBusClient.h"
#include "sewing_control/SWC/CSwcUSPErrorHandler.h"
#include "sewing_control/SWC/SWCAccess.h"
#include "sewing_production/SWC/CControlInputCB.h"
#include "sewing_production/SWC/CStateOutputCB.h"
#include "sewing_production/SWC/CSwcMainDriveComposition.h"
#include "sewing_production/SWC/CSwcOperations.h"
#include "sewing_production/SWC/CSwcSewingWorkerDualLayerCoords.h"

#include <algorithm>
#include <initializer_list>
#include <string>
#include <vector>

namespace SWC
{

namespace
{

// The value of the parameter (TEMP with inheritance), or null. A value of another type than
// the caller reads counts as none, so a malformed parameter cannot break an invariant here.
PARI::CVariant* valueOf(const PARI::CParameterPtr& parameter)
{
    return parameter.isNull() ? nullptr : parameter->getValue(PARI::TEMP, true);
}

// Null passes straight through, so a caller can wrap valueOf, ownValue or lastPublished without
// testing the result first.
PARI::CVariant* ofType(PARI::CVariant* value, std::initializer_list<int> types)
{
    if (value == nullptr)
        return nullptr;
    for (int type : types)
    {
        if (value->getType() == type)
            return value;
    }
    return nullptr;
}

// The types accepted before getBool or getLong is called below; a string or a list comes back as
// null, as if the parameter had no value.
PARI::CVariant* scalar(PARI::CVariant* value)
{
    return ofType(value, {PARI::VT_BOOL, PARI::VT_LONG, PARI::VT_FLOAT});
}

// The numeric value of the parameter (TEMP with inheritance), when it has one.
bool numberOf(const PARI::CParameterPtr& parameter, double& value)
{
    // On false, value is left untouched, so a caller's preset (0.0 for an angle, 1.0 for a scale)
    // stays in force. The hasNumericValue test also guards the getValue result, which is
    // dereferenced without a check.
    if (parameter.isNull() || !parameter->hasNumericValue(PARI::TEMP, true))
        return false;
    value = parameter->getValue(PARI::TEMP, true)->getDouble();
    return true;
}

// The value the parameter was last published with, or null.
PARI::CVariant* lastPublished(int id, PARI::CParameterPtr& keep)
{
    // The parameter is handed to the caller's keep because the returned pointer comes out of it;
    // keep has to live as long as that pointer is used.
    keep = PARI::CMsgPARParameterChanged::getLastParameter(id);
    return valueOf(keep);
}

// The value of the element's own property, or null; keep holds the property.
PARI::CVariant* ownValue(USP::AElement* element, int id, PARI::CParameterHandle& keep)
{
    // Cleared first, so that with a null element keep does not still hold the property of an
    // earlier lookup.
    keep = PARI::CParameterHandle();
    if (element == nullptr)
        return nullptr;
    element->getOwnProperty(keep, id);
    return keep.isNull() ? nullptr : keep->getValue(PARI::TEMP, true);
}

USP::AElement* elementAt(USP::AElement* element, int index)
{
    // A negative index or one past the last child gives null, so callers may pass a current
    // pattern index without checking it themselves.
    if (element == nullptr || index < 0 || index >= element->getChildCount())
        return nullptr;
    return element->getChild(index);
}

// An angle in degrees turns the stitches sideways unless it is (close to) 0 or 360.
bool isSidewayAngle(double angle)
{
    // Both bounds are exclusive and leave room for rounding: 0.005 and 359.995 count as straight,
    // 0.02 and 180 as sideways.
    return angle > 0.01 && angle < 359.99;
}

bool controlLinkAngleCounts(USP::IProcessor* processor, int id, int pattern)
{
    // A negative pattern reads the control-link value without a position, which is how the
    // combination's own angle is asked for; otherwise the value is read at that pattern.
    const PARI::CParameterPtr parameter =
        pattern < 0 ? processor->getControlLinkParameter(id)
                    : processor->getControlLinkParameterAt(id, pattern, -1, -1);
    double angle = 0.0;
    return numberOf(parameter, angle) && isSidewayAngle(angle);
}

// The pattern turns sideways by its own flag or its orientation angle.
bool patternHasSidewayMotion(USP::IProcessor* processor, USP::AElement* combination, int index)
{
    // The flag decides first. With a negative index no pattern is found, and the angle is then
    // read without a position.
    USP::AElement* pattern = elementAt(combination, index);
    if (pattern != nullptr && pattern->hasEffectiveProperty(PARI::SEW_PATTERN_HAS_SIDEWAY_MOTION))
        return true;
    return controlLinkAngleCounts(processor, PARI::SEW_PATTERN_ORIENTATION_ANGLE, index);
}

// The state output's value at the element, when it has one.
bool stateOutputAt(int id, int pattern, int segment, double& value)
{
    return numberOf(getUspProcessor()->getStateOutputParameterAt(id, pattern, segment, -1), value);
}

} // namespace

// ---- sewing modes ----

bool CSewingController::prepareSewingMode()
{
    return prepareMode(EPreparedMode::Sewing);
}

bool CSewingController::prepareZLTSewingMode()
{
    return prepareMode(EPreparedMode::ZltSewing);
}

bool CSewingController::prepareZLTFreeHandSewingMode()
{
    return prepareMode(EPreparedMode::ZltFreeHandSewing);
}

// Shared by the three prepare methods. The processor's observers are registered first, then a ZLT
// mode leaves combination mode, then the stop controller and the machine functions are set, the
// processor is started if it never was, securing is compiled, the worker is prepared and its axis
// ranges are published. Only a refusal by the worker makes the result false; without a worker the
// result is true.
bool CSewingController::prepareMode(EPreparedMode mode)
{
    const bool zlt = mode != EPreparedMode::Sewing;
    USP::IProcessor* processor = getUspProcessor();
    bool result = true;

    if (m_sewingWorker != nullptr)
        m_sewingWorker->doRegisterCB();
    // Both registered callbacks must have been set before a mode is prepared; they are handed to
    // the processor as they stand.
    TCSI_ASSERT(m_registeredStateOutputCB != nullptr);
    TCSI_ASSERT(m_registeredControlInputCB != nullptr);
    processor->addObservedStateOutput(m_registeredStateOutputCB);
    processor->addObservedControlInput(m_registeredControlInputCB);

    if (zlt)
    {
        m_stitchManager->quitEditing();
        // The ZLT modes sew single patterns: the machine leaves combination mode.
        m_wasCombinationMode = isCombinationMode();
        if (m_wasCombinationMode)
        {
            // A machine already in single mode skips this and sends no request.
            const PARI::CParameterPtr single(
                new PARI::CParameter(PARI::SEW_MODE_IS_COMBINATION, new PARI::CVariant(false)));
            // The processor takes the value first, and the change is requested only if it
            // accepted, so a refusal leaves the rest of the machine unasked.
            if (forceCombinationMode(single))
                requestParameterChange(single);
        }
    }

    if (m_mainDrive != nullptr)
    {
        // Both other modes take the stop controller out explicitly; otherwise it would stay set
        // when ZLT free-hand or regular sewing follows ZLT sewing.
        if (mode == EPreparedMode::ZltSewing)
            static_cast<void>(m_mainDrive->setSwcZLTStopController());
        else
            static_cast<void>(m_mainDrive->unsetSwcZLTStopController());
    }

    prepareMachineFunctions(zlt);

    // Runs in the first mode preparation only: the flag starts true and is cleared here, so later
    // mode changes do not start the processor again.
    if (m_processorInitPending)
    {
        m_processorInitPending = false;
        // Installed before the start, so that an error reported while the processor starts already
        // reaches this handler.
        USP::CUspManager::getInstance()->getErrorManager()->setErrorHandler(m_errorHandler);
        processor->start(m_configuration->getWantFadeAndBreak());
        m_stitchManager->reapplyMode();
    }

    // The ZLT modes and regular sewing take their securing pattern from different sources of the
    // stitch manager. A pattern that fails to compile does not fail the mode preparation, as that
    // result is dropped.
    USP::AElementPtr securing;
    if (zlt)
        m_stitchManager->getSecuringStitchData(securing);
    else
        m_stitchManager->getUtilitySecuring(securing);
    // Without a pattern the processor keeps its basic securing.
    if (!securing.isNull())
        static_cast<void>(processor->compileToSecuringData(securing));

    if (m_sewingWorker != nullptr)
    {
        // Each mode has its own preparation in the worker, and its answer becomes the result of
        // the whole preparation.
        switch (mode)
        {
        case EPreparedMode::Sewing:
            result = m_sewingWorker->doPrepareSewingMode() && result;
            break;
        case EPreparedMode::ZltSewing:
            result = m_sewingWorker->doPrepareZLTSewingMode() && result;
            break;
        case EPreparedMode::ZltFreeHandSewing:
            result = m_sewingWorker->doPrepareZLTFreeHandSewingMode() && result;
            break;
        }
    }

    // Done after the worker's preparation, so the limits are read from a worker already set to the
    // new mode, and also when it refused.
    publishMachineRanges();
    return result;
}

// Carries the worker's axis limits over to the processor through CSWCHelper. Without a worker the
// ranges published earlier stay as they are.
void CSewingController::publishMachineRanges()
{
    if (m_sewingWorker == nullptr)
        return;
    CSwcSewingWorker::SAxisLimits needle;
    m_sewingWorker->getNeedlePositionXLimits(needle);
    CSWCHelper::setMachineRangeX(needle.min, needle.max);
    CSWCHelper::setMinStepX(needle.minStepLow, needle.minStepHigh);
    // The largest step is worked out from the two ends of the range, not from the step fields,
    // which serve the smallest step alone.
    CSWCHelper::setMaxStepX(needle.min, needle.max);
    CSWCHelper::setAxisResolution(needle.min, needle.max, needle.indexLow, needle.indexHigh,
                                  PARI::SEW_X_AXIS_RESOLUTION);

    CSwcSewingWorker::SAxisLimits feedX;
    m_sewingWorker->getFabricFeedXLimits(feedX);
    // The fabric feed in X passes on its range only; the steps and the resolution in X come from
    // the needle position above.
    CSWCHelper::setMachineRangeFFX(feedX.min, feedX.max);

    // In Y the feed supplies all four settings, as the needle does in X.
    CSwcSewingWorker::SAxisLimits feedY;
    m_sewingWorker->getFabricFeedYLimits(feedY);
    CSWCHelper::setMachineRangeY(feedY.min, feedY.max);
    CSWCHelper::setMinStepY(feedY.minStepLow, feedY.minStepHigh);
    CSWCHelper::setMaxStepY(feedY.min, feedY.max);
    CSWCHelper::setAxisResolution(feedY.min, feedY.max, feedY.indexLow, feedY.indexHigh,
                                  PARI::SEW_Y_AXIS_RESOLUTION);
}

// ---- combinations ----

bool CSewingController::installCombination(USP::AElementPtr combination)
{
    USP::IProcessor* processor = getUspProcessor();
    bool result = true;
    if (combination.isNull() || combination->getChildCount() == 0)
    {
        // An empty or null combination is still handed to the processor, so it replaces the one
        // before; the start is disabled first because there is nothing left to sew.
        disableStart();
        result = processor->setCombination(combination);
    }
    else
    {
        resetBackStepping();
        // The connecting stitches are brought up to date before the processor receives the
        // combination. If that fails, setCombination is not called at all.
        result = m_stitchManager->updateConnectingStitches(combination) && result;
        result = result && processor->setCombination(combination);
        if (result)
        {
            // Processed right after it is set; setMaxDifferenceCoords, which selectCombination
            // calls later, gives up on a combination that is not processed.
            static_cast<void>(processor->process(false));
            m_starter->analyseCombination(combination);
        }
        // A combination the processor refused is not installed, whatever the restart says:
        // the start stays disabled.
        result = restartSegment() && result;
        // Reached with true only if the connecting stitches, the processor and the segment restart
        // all succeeded.
        if (result)
            enableStartIfCombinationLoaded();
    }
    // The argument is inverted: a failed installation asks for the complete snapshot, a successful
    // one does not.
    updateSnapshot(!result, -1);
    return result;
}

bool CSewingController::selectCombination(USP::AElementPtr combination)
{
    // Null means nothing to select and changes nothing, unlike installCombination, where null
    // empties the processor.
    if (combination.isNull())
        return true;
    // The result is kept for the caller but does not stop the steps below: the id and the number
    // are published for a refused combination too.
    const bool result = installCombination(combination);
    publishParameter(PARI::CParameterPtr(new PARI::CParameter(
        PARI::SEW_COMBINATION_ID,
        new PARI::CVariant(static_cast<int32_t>(combination->getObjectId())))));
    PARI::CParameterHandle number;
    combination->getOwnProperty(number, PARI::SEW_COMBINATION_NUMBER);
    // A combination without a number of its own publishes an empty parameter, so the number of the
    // previous combination does not remain as the last published one.
    if (number.isNull())
        number = new PARI::CParameter(PARI::SEW_COMBINATION_NUMBER);
    publishParameter(number);
    // Comes last because it reads the combination the processor now holds. Its answer does not
    // affect the selection.
    static_cast<void>(setMaxDifferenceCoords(false));
    return result;
}

// ---- checks over the combination's patterns ----

bool CSewingController::getCommonPresserFootRecommendation(std::string& recommendation)
{
    // False means the patterns disagree, and recommendation is then left unchanged. It is also
    // unchanged when there is no combination, although the answer is true.
    const USP::AElementPtr combination = getUspProcessor()->getCombination();
    if (combination.isNull())
        return true;
    PARI::CParameterHandle keep;
    const PARI::CVariant* first = ofType(
        ownValue(elementAt(combination.get(), 0), PARI::TAV_PRESSER_FOOT_RECOMMENDATION, keep),
        {PARI::VT_STRING});
    // The first pattern sets the text the others are compared with; without a usable value the
    // text is empty. Patterns with A, none, A give A, while none, A gives false because A differs
    // from the empty text.
    const std::string candidate = first != nullptr ? first->getString() : std::string();
    for (int i = 1; i < combination->getChildCount(); ++i)
    {
        USP::AElement* pattern = combination->getChild(i);
        if (pattern == nullptr)
            continue;
        PARI::CParameterHandle property;
        pattern->getOwnProperty(property, PARI::TAV_PRESSER_FOOT_RECOMMENDATION);
        // A later pattern without the property has no say. One that has the property with a value
        // that is not a string counts as empty text and so conflicts with a candidate that is not
        // empty.
        if (property.isNull())
            continue;
        const PARI::CVariant* text =
            ofType(property->getValue(PARI::TEMP, true), {PARI::VT_STRING});
        if ((text != nullptr ? text->getString() : std::string()) != candidate)
            return false;
    }
    recommendation = candidate;
    return true;
}

// Turns a stitch command into releases on the main drive. A silent command can start fading but
// releases no stop, cancels no fading and sends the function chain no event.
void CSewingController::onStitchCommand(USP::CCommandPtr command, bool silent)
{
    if (command.isNull() || m_mainDrive == nullptr)
        return;
    if (!silent)
    {
        // Values 0 to 3 pick the kind of stop; another value, such as 4, cancels fading instead.
        switch (command->getMyBreakAtEnd())
        {
        case 0:
            static_cast<void>(m_mainDrive->doReleaseStopPositionReached());
            break;
        case 1:
            static_cast<void>(m_mainDrive->doReleaseBreakAtPreselected());
            break;
        case 2:
            static_cast<void>(m_mainDrive->doReleaseBreakAtTop());
            break;
        case 3:
            static_cast<void>(m_mainDrive->doReleaseBreakAtBottom());
            break;
        default:
            static_cast<void>(m_mainDrive->doReleaseCancelFading());
            break;
        }
        // Sent for each command that is not silent, whatever its break value was.
        m_functionChain->receiveEvSwcFunctionChainStopPositionReached();
    }
    // Follows the stop release, so a fade requested by the command has the last word even if the
    // switch has just cancelled fading. A break value of 3 without a fade releases the break at
    // the bottom and then cancels fading.
    if (command->getMyFadeAndBreak())
        static_cast<void>(m_mainDrive->doReleaseStartFading());
    else if (!silent)
        static_cast<void>(m_mainDrive->doReleaseCancelFading());
}

bool CSewingController::hasSidewayMotion(bool currentPatternOnly)
{
    USP::IProcessor* processor = getUspProcessor();
    const USP::AElementPtr combination = processor->getCombination();
    if (combination.isNull())
        return false;
    // The combination's angle turns its patterns as a whole, so it is tested before the choice
    // between the current pattern and all of them.
    if (controlLinkAngleCounts(processor, PARI::SEW_COMBINATION_ORIENTATION_ANGLE, -1))
        return true;
    if (currentPatternOnly)
        return patternHasSidewayMotion(processor, combination.get(),
                                       CSWCHelper::getCurrentPatternIndex());
    for (int i = 0; i < combination->getChildCount(); ++i)
    {
        if (patternHasSidewayMotion(processor, combination.get(), i))
            return true;
    }
    return false;
}

void CSewingController::updateSidewayMotionAndBalance(bool force)
{
    USP::IProcessor* processor = getUspProcessor();
    double angle = 0.0;
    // The two angles add up: 350 for the combination and 20 for the pattern make 370, which the
    // loop below brings to 10, a sideways angle. An angle without a numeric value adds nothing.
    for (int id : {PARI::SEW_COMBINATION_ORIENTATION_ANGLE, PARI::SEW_PATTERN_ORIENTATION_ANGLE})
    {
        double value = 0.0;
        if (numberOf(processor->getControlLinkParameter(id), value))
            angle += value;
    }
    // A sum of exactly 360, such as 180 and 180, is not reduced; isSidewayAngle treats it like 0.
    while (angle > 360.0)
        angle -= 360.0;

    // The flag is what the worker is told and may differ from the published parameter: force or a
    // balance raises the flag without publishing sideway motion.
    bool flag = force;
    if (isSidewayAngle(angle))
    {
        publishParameter(PARI::CParameterPtr(
            new PARI::CParameter(PARI::SEW_PATTERN_HAS_SIDEWAY_MOTION, new PARI::CVariant(true))));
        flag = true;
    }
    else if (!isMachineRunning())
    {
        // With a straight angle the processor's state output decides. If it reports sideway
        // motion, the flag is raised and nothing is published; otherwise false is published. While
        // the machine runs, this whole branch is left out, so the published value does not drop in
        // mid-sewing.
        const PARI::CVariant* sideway = scalar(
            valueOf(processor->getStateOutputParameter(PARI::SEW_PATTERN_HAS_SIDEWAY_MOTION)));
        if (sideway != nullptr && sideway->getBool())
            flag = true;
        else
            publishParameter(PARI::CParameterPtr(new PARI::CParameter(
                PARI::SEW_PATTERN_HAS_SIDEWAY_MOTION, new PARI::CVariant(false))));
    }
    // A balance in X other than 0 needs the worker's sideway motion even if the stitches run
    // straight.
    double balance = 0.0;
    if (numberOf(processor->getControlLinkParameter(PARI::SEW_BALANCE_X), balance) &&
        balance != 0.0)
        flag = true;
    m_sewingWorker->setSidewayMotion(flag);
}

void CSewingController::checkNeedleBarRange(double position)
{
    PARI::CParameterPtr keep;
    const PARI::CVariant* ranges =
        ofType(lastPublished(PARI::TAV_ALLOWED_NEEDLE_BAR_RANGE, keep), {PARI::VT_DOUBLE_LIST});
    // A range that was never published, has another type or is an empty list counts as outside, so
    // the condition is then reported as not fulfilled.
    bool inside = false;
    if (ranges != nullptr && !ranges->getDoubleList().empty())
    {
        CIntervalSet set;
        set.build(ranges->getDoubleList());
        inside = set.contains(position);
    }
    setNeedleBarRangeCondition(inside);
}

// ---- securing and the message bus ----

void CSewingController::restoreSingleModeSecuring()
{
    enableSingleModeSecuring();
    USP::AElementPtr securing;
    m_stitchManager->getUtilitySecuring(securing);
    // Without a utility securing pattern nothing is compiled or published again; single-mode
    // securing has been enabled all the same.
    if (securing.isNull())
        return;
    USP::IProcessor* processor = getUspProcessor();
    static_cast<void>(processor->compileToSecuringData(securing));
    // Published again so that its in-operation fires with the restored handler.
    const PARI::CParameterPtr insert =
        processor->getControlLinkParameter(PARI::SEW_INSERT_SECURING_STITCHES);
    if (valueOf(insert) != nullptr)
        publishParameter(insert);
}

void CSewingController::setMsgBusAllowed(bool allowed)
{
    if (allowed)
    {
        m_busClient->allowMessages(m_configuration->getNotificationTimeOutSnapShotEnabled(),
                                   m_configuration->getNotificationTimeOutSnapShotDisabled());
    }
    else
    {
        // The notification is forced while messages are still allowed; after disallowMessages it
        // would come too late.
        m_busClient->forceNotification();
        m_busClient->disallowMessages();
    }
    m_operations->enableMessages(allowed);
}

// Collects the largest extents of what is to be sewn and hands them to the worker. True means the
// extents were found, even if the configuration asks for no speed check and the worker is not
// told.
bool CSewingController::setMaxDifferenceCoords(bool flag)
{
    USP::IProcessor* processor = getUspProcessor();
    if (!processor->isProcessed())
        return false;
    const USP::AElementPtr combination = processor->getCombination();
    if (combination.isNull())
        return false;

    // maxX2, minX1, maxX3, four unused, minU4, maxU6, maxY8, minY7, maxY9.
    float maxX2 = 0.0F, minX1 = 0.0F, maxX3 = 0.0F;
    float minU4 = 0.0F, maxU6 = 0.0F;
    float maxY8 = 0.0F, minY7 = 0.0F, maxY9 = 0.0F;
    bool result = false;

    if (isCombinationMode())
    {
        // The extents start at 0 and grow from there, so the range of a combination includes 0:
        // smallest X values of 2 and 3 leave minX1 at 0, while 2 and -1 give -1.
        for (int i = 0; i < combination->getChildCount(); ++i)
        {
            USP::AElement* pattern = combination->getChild(i);
            if (pattern == nullptr)
                continue;
            float m1 = pattern->getMinX(), m2 = pattern->getExtentX(), m3 = pattern->getMaxX();
            float m7 = pattern->getMinY(), m8 = pattern->getMaxStepY(), m9 = pattern->getMaxY();
            double scale = 1.0;
            // Read at the pattern, with no segment. A smallest X of -2 with a scale of 1.5 becomes
            // -3 before it is compared; a pattern without a scale keeps its extents.
            if (stateOutputAt(PARI::SEW_PATTERN_SCALE_X, i, -1, scale))
            {
                m1 = static_cast<float>(m1 * scale);
                m2 = static_cast<float>(m2 * scale);
                m3 = static_cast<float>(m3 * scale);
            }
            if (stateOutputAt(PARI::SEW_PATTERN_SCALE_Y, i, -1, scale))
            {
                m7 = static_cast<float>(m7 * scale);
                m8 = static_cast<float>(m8 * scale);
                m9 = static_cast<float>(m9 * scale);
            }
            maxX2 = std::max(maxX2, m2);
            maxX3 = std::max(maxX3, m3);
            minX1 = std::min(minX1, m1);
            maxY8 = std::max(maxY8, m8);
            maxY9 = std::max(maxY9, m9);
            minY7 = std::min(minY7, m7);
            // The fabric feed extents in X are taken over without a scale.
            maxU6 = std::max(maxU6, pattern->getMaxFfx());
            minU4 = std::min(minU4, pattern->getMinFfx());
            // Set per pattern found, so a combination whose children are all null still answers
            // false.
            result = true;
        }
    }
    else
    {
        // If the helper leaves the indices at -1, elementAt finds no pattern and the method
        // answers false.
        int p = -1;
        int s = -1;
        CSWCHelper::getCurrentPatternAndSegment(p, s);
        USP::AElement* pattern = elementAt(combination.get(), p);
        if (pattern == nullptr)
            return false;
        // The pattern's own extents, not combined with 0.
        maxX2 = pattern->getExtentX();
        maxX3 = pattern->getMaxX();
        // A smallest X of 2 stays 2 here, where combination mode would give 0.
        minX1 = pattern->getMinX();
        maxU6 = pattern->getMaxFfx();
        minU4 = pattern->getMinFfx();
        maxY8 = pattern->getMaxStepY();
        minY7 = pattern->getMinY();
        maxY9 = pattern->getMaxY();
        double scale = 1.0;
        // Single mode scales by the current segment's values, whereas combination mode uses those
        // of each pattern.
        if (stateOutputAt(PARI::SEW_SEGMENT_SCALE_X, p, s, scale))
        {
            maxX2 = static_cast<float>(maxX2 * scale);
            maxX3 = static_cast<float>(maxX3 * scale);
            minX1 = static_cast<float>(minX1 * scale);
        }
        if (stateOutputAt(PARI::SEW_SEGMENT_SCALE_Y, p, s, scale))
        {
            maxY8 = static_cast<float>(maxY8 * scale);
            minY7 = static_cast<float>(minY7 * scale);
            maxY9 = static_cast<float>(maxY9 * scale);
        }
        result = true;
    }

    if (result && m_configuration->getSpeedCheckRequired() && m_sewingWorker != nullptr)
    {
        // The worker receives the values by position, so the order is fixed: X at 0 to 2, zeros at
        // 3 to 6, the fabric feed at 7 and 8, Y at 9 to 11.
        const float ranges[12] = {maxX2, minX1, maxX3, 0.0F,  0.0F,  0.0F,
                                  0.0F,  minU4, maxU6, maxY8, minY7, maxY9};
        m_sewingWorker->setMaxDifferenceCoords(ranges, flag);
    }
    return result;
}

// Replaces the processor's securing with the on-position or in-line style for a function chain,
// adjusted to the amount and break last published.
void CSewingController::overrideSecuringStitchesForFunctionChain()
{
    PARI::CParameterPtr keep;
    const PARI::CVariant* modeValue = scalar(lastPublished(PARI::SEW_SECURING_STITCH_MODE, keep));
    // A mode that was never published counts as 0. Like each mode other than 4 and 5, it leaves
    // securing null, and the method returns with the processor's securing unchanged.
    const int32_t mode = modeValue != nullptr ? modeValue->getLong() : 0;
    USP::AElementPtr securing;
    int amountId = 0;
    if (mode == 4)
    {
        m_stitchManager->getSecuringOnPositionStyle(securing);
        amountId = PARI::SEW_SECURING_STITCH_ON_POSITION_AMOUNT;
    }
    else if (mode == 5)
    {
        m_stitchManager->getSecuringInLineStyle(securing);
        amountId = PARI::SEW_SECURING_STITCH_IN_LINE_AMOUNT;
    }
    if (securing.isNull())
        return;

    PARI::CParameterPtr amountKeep;
    const PARI::CVariant* amount = scalar(lastPublished(amountId, amountKeep));
    USP::AElement* pattern = elementAt(securing.get(), 0);
    // Without a published amount the break at the end is not adjusted either, and the style is
    // compiled with its own values.
    if (amount != nullptr && pattern != nullptr)
    {
        PARI::CParameterHandle repeat;
        // The amount becomes the repeat count of the first segment in the first pattern, provided
        // that segment already has a scalar count of its own; a missing property is not created.
        if (scalar(ownValue(elementAt(pattern, 0), PARI::SEW_SEGMENT_REPEAT_COUNT, repeat)) !=
            nullptr)
            repeat->setTempLong(amount->getLong());

        PARI::CParameterPtr breakKeep;
        const PARI::CVariant* afterSecuring = scalar(
            lastPublished(PARI::SEW_TEMPORARY_BREAK_AT_END_AFTER_SECURING_STITCH, breakKeep));
        PARI::CParameterHandle breakAtEnd;
        if (afterSecuring != nullptr &&
            scalar(ownValue(pattern, PARI::SEW_BREAK_AT_END, breakAtEnd)) != nullptr)
        {
            const int32_t v = afterSecuring->getLong();
            // Reverses the order of the setting: 0 becomes 3, 1 becomes 2 and 2 becomes 1. A value
            // outside 0 to 2 gives 0.
            breakAtEnd->setTempLong(v >= 0 && v <= 2 ? 3 - v : 0);
        }
    }
    // Compiled last, so that the repeat count and the break written above are part of the securing
    // data.
    static_cast<void>(getUspProcessor()->compileToSecuringData(securing));
}

} // namespace SWC

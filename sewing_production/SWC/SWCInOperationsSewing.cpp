// The procedures of the sewing-function in-operations. A request whose value is missing or of
// another type, and a pattern or segment index outside the combination, are ignored with a
// trace: they come from the screen or from scripts and must never end the program.
//
// Runs on the sewing controller thread.
#include "sewing_production/SWC/SWCInOperationsSewing.h"

#include "parameters/PARI/CVariant.h"
#include "parameters/PARI/EParameterId.h"
#include "parameters/PARI/EParameterLayer.h"
#include "pattern_model/USP/AElement.h"
#include "pattern_processor/USP/IProcessor.h"
#include "serialisation/TCSI/assertionFailed.h"
#include "sewing_control/SWC/CSWCHelper.h"
#include "sewing_control/SWC/CSwcCallLog.h"
#include "sewing_control/SWC/CSwcCombinationStarter.h"
#include "sewing_control/SWC/CSwcFunctionChainSecuring.h"
#include "sewing_control/SWC/ISewingController.h"
#include "sewing_control/SWC/SWCAccess.h"
#include "sewing_production/SWC/CSwcLMSUpdater.h"
#include "sewing_production/SWC/SWCSewingOperationValues.h"

#include <string>

namespace SWC
{

namespace sewingin
{

using namespace sewingops;

// Turns change requests and key presses into processor control links, combination restarts and
// calls on the sewing controller. A typical path logs the request, reads its value, checks any
// index against the current combination, and only then writes a link or restarts. The sewingin
// helpers hold the shared steps: write puts a link into the TEMP layer, while childCount, isTrue
// and isAtPatternStart read the processor's present state back. Whether a link is written before
// or after the restart is chosen per operation, so the two calls are not interchangeable. The
// tie-up operation also carries state from one request to the next, to recognise its own
// republished count.
PARI::CParameterPtr longParameter(int id, int32_t value)
{
    return PARI::CParameterPtr(new PARI::CParameter(id, new PARI::CVariant(value)));
}

PARI::CParameterPtr boolParameter(int id, bool value)
{
    return PARI::CParameterPtr(new PARI::CParameter(id, new PARI::CVariant(value)));
}

// The registry's routing is visible in the call log whatever the operation then does.
void logChange(const CInOperation& operation, const PARI::CParameterPtr& parameter)
{
    CSwcCallLog::add(std::string("InOp.") + operation.getName() + ".notifyChange " +
                     std::to_string(PARI::CParameter::getIdOf(parameter)));
}

void logFunction(const CInOperation& operation)
{
    CSwcCallLog::add(std::string("InOp.") + operation.getName());
}

// Only the parameter's id and the reason reach the trace, not the rejected value. Callers return
// straight after this call, so an ignored request leaves the processor untouched.
void ignored(const CInOperation& operation, const PARI::CParameterPtr& parameter, const char* why)
{
    trace(TCSI::eWarning, std::string(operation.getName()) + ": request of parameter " +
                              std::to_string(PARI::CParameter::getIdOf(parameter)) +
                              " ignored: " + why);
}

// Written as the processor's control link (TEMP), the answer not used.
void write(const PARI::CParameterPtr& parameter)
{
    static_cast<void>(
        getUspProcessor()->setControlLinkValue(parameter, true, true, false, PARI::TEMP));
}

// The number of children of the processor's combination (patterns), or of its pattern p
// (segments); -1 without a combination or pattern.
int childCount(int pattern = -1)
{
    // The combination is fetched anew on each call because its shape may have changed since the
    // last request; no count is cached.
    USP::AElementPtr combination = getUspProcessor()->getCombination();
    if (combination.isNull())
        return -1;
    // A negative pattern selects the count of patterns, not an error. A caller that passes an
    // index which may be -1 has to rule that out itself, or it takes the number of patterns for a
    // number of segments.
    if (pattern < 0)
        return combination->getChildCount();
    if (pattern >= combination->getChildCount())
        return -1;
    USP::AElement* element = combination->getChild(pattern);
    return element != nullptr ? element->getChildCount() : -1;
}

bool isTrue(int id)
{
    bool on = false;
    // A link that is absent or does not hold a readable bool counts as off, so callers need no
    // separate check.
    return sewingops::readBool(sewingops::controlLink(id), on) && on;
}

// The iterator stands on the first action of the pattern's first segment (its last one when
// the pattern is mirrored vertically).
bool isAtPatternStart()
{
    int pattern = -1;
    int segment = -1;
    int action = -1;
    CSWCHelper::getCurrentIndices(pattern, segment, action);
    // The indices start at -1 so that a position that was not filled in fails here. Any action
    // other than 0 already means that the segment has been entered.
    if (pattern < 0 || action != 0)
        return false;
    // Mirrored vertically, the pattern begins with its last segment: with 4 segments the start is
    // segment 3, and segment 0 is not the start.
    if (sewingin::isTrue(PARI::SEW_PATTERN_MIRROR_VERTICAL))
        return segment == sewingin::childCount(pattern) - 1;
    return segment == 0;
}

// The three means: the request's value chooses recording or replay, the processor restarts at
// the means' pattern.
void activateMeans(CInOperation& operation, const PARI::CParameterPtr& request, int32_t recording,
                   int32_t replay, CSwcCombinationStarter* starter)
{
    bool on = false;
    // An unreadable request must not fall through as false, because false is a real choice here:
    // it selects replay.
    if (!sewingops::readBool(request, on))
    {
        sewingin::ignored(operation, request, "no value");
        return;
    }
    const PARI::CParameterPtr link = sewingops::controlLink(PARI::SEW_LENGTH_CONTROL_MODE);
    // Without a length-control mode that holds a value there is nothing to switch, so neither the
    // link nor the restart is touched.
    if (sewingops::valueOf(link) == nullptr)
        return;
    // Each caller passes its own pair of modes. For SEW_LMS_IS_ACTIVE the pair is 5 and 1: a
    // request of true gives mode 5, false gives mode 1. The stitch counter passes 2 and 3, the
    // millimetre counter 6 and 7.
    const PARI::CParameterPtr mode =
        sewingin::longParameter(PARI::SEW_LENGTH_CONTROL_MODE, on ? recording : replay);
    // The LMS restarts before its mode is written, the counters after.
    switch (request->getId())
    {
    case PARI::SEW_LMS_IS_ACTIVE:
        starter->rewindToLMSPattern();
        sewingin::write(mode);
        break;
    case PARI::SEW_STITCH_COUNTER_IS_ACTIVE:
        sewingin::write(mode);
        starter->rewindToStitchCounterPattern();
        break;
    // The millimetre counter has no case of its own, so any id other than the two above restarts
    // at its pattern. A further means routed through here needs its own case.
    default:
        sewingin::write(mode);
        starter->rewindToMmCounterPattern();
    }
}

} // namespace sewingin

// ---- length control ----

void CInOpActivateLMS::notifyChange(const PARI::CParameterPtr& parameter)
{
    sewingin::logChange(*this, parameter);
    sewingin::activateMeans(*this, parameter, 5, 1, getCombinationStarter());
}

void CInOpActivateStitchCounter::notifyChange(const PARI::CParameterPtr& parameter)
{
    sewingin::logChange(*this, parameter);
    sewingin::activateMeans(*this, parameter, 2, 3, getCombinationStarter());
}

void CInOpActivateMmCounter::notifyChange(const PARI::CParameterPtr& parameter)
{
    sewingin::logChange(*this, parameter);
    sewingin::activateMeans(*this, parameter, 6, 7, getCombinationStarter());
}

void CInOpActivateManual::notifyChange(const PARI::CParameterPtr& parameter)
{
    sewingin::logChange(*this, parameter);
    bool on = false;
    if (!sewingops::readBool(parameter, on))
    {
        sewingin::ignored(*this, parameter, "no value");
        return;
    }
    // Checked before either branch, so that manual is neither entered nor left when the processor
    // has no length-control mode.
    if (sewingops::controlLink(PARI::SEW_LENGTH_CONTROL_MODE).isNull())
        return;
    CSwcCombinationStarter* starter = getCombinationStarter();
    ISewingController* controller = getController();
    if (on)
    {
        const PARI::CParameterPtr manual =
            sewingin::longParameter(PARI::SEW_LENGTH_CONTROL_MODE, 4);
        // Saved before mode 4 is written; saved afterwards, the remembered mode would be manual
        // itself and switching off could not bring the earlier one back.
        starter->saveLengthControlMode();
        // Published without a value: while manual is on, listeners get no tapering length. The
        // branch for off publishes the current one again.
        controller->publishParameter(
            PARI::CParameterPtr(new PARI::CParameter(PARI::SEW_PATTERN_TAPERING_LENGTH)));
        starter->rewindToManualPattern();
        controller->updateSnapshot(false, -1);
        sewingin::write(manual);
        return;
    }
    // Off writes the request itself, not a length-control mode. The mode comes back through the
    // starter, before the rewind to the first pattern.
    sewingin::write(parameter);
    starter->restoreLengthControlMode();
    starter->rewindToFirstPattern();
    const PARI::CParameterPtr tapering = sewingops::controlLink(PARI::SEW_PATTERN_TAPERING_LENGTH);
    // A clone is published, so that listeners hold a parameter of their own and not the
    // processor's control link.
    if (!tapering.isNull())
        controller->publishParameter(PARI::CParameterPtr(PARI::CParameter::clone(tapering.get())));
    controller->updateSnapshot(false, -1);
}

void CInOpLMSSensor::notifyRelativeChange(const PARI::CParameterPtr& parameter)
{
    CSwcCallLog::add(std::string("InOp.") + getName() + ".notifyRelativeChange " +
                     std::to_string(PARI::CParameter::getIdOf(parameter)));
    // The updater has to exist before the first increment arrives; this operation does not create
    // it on demand.
    TCSI_ASSERT(CSwcLMSUpdater::exists());
    CSwcLMSUpdater::getInstance().receiveEvSwcUpdateLMSValue(parameter);
}

// ---- selection ----

void CInOpSelectPattern::notifyChange(const PARI::CParameterPtr& parameter)
{
    sewingin::logChange(*this, parameter);
    int32_t pattern = -1;
    if (!sewingops::readLong(parameter, pattern))
    {
        sewingin::ignored(*this, parameter, "no value");
        return;
    }
    // Indices count from 0: with 3 patterns, 0 to 2 pass and 3 is ignored. Without a combination
    // childCount gives -1, so every index is refused.
    if (pattern < 0 || pattern >= sewingin::childCount())
    {
        sewingin::ignored(*this, parameter, "no such pattern");
        return;
    }
    ISewingController* controller = getController();
    // The suppression covers just the restart and has to be lifted again. The early returns stand
    // above it, so none of them can leave it switched on; keep new returns out of this stretch.
    controller->suppressZltStitchLength(true);
    getCombinationStarter()->rewindAndStart(pattern, -1, -1);
    controller->suppressZltStitchLength(false);
    // Tension and selection are brought up to date after the restart, when the newly selected
    // pattern is the current one.
    controller->updateThreadTension();
    controller->editAndValidateSelection();
}

void CInOpSelectSegment::notifyChange(const PARI::CParameterPtr& parameter)
{
    sewingin::logChange(*this, parameter);
    int32_t segment = -1;
    if (!sewingops::readLong(parameter, segment))
    {
        sewingin::ignored(*this, parameter, "no value");
        return;
    }
    int32_t pattern = -1;
    // The segment is looked up in the pattern the processor reports as current, since the request
    // carries no pattern. If that index cannot be read, the request ends without a trace.
    if (!sewingops::readLong(
            getUspProcessor()->getStateOutputParameter(PARI::SEW_ELEMENT_PATTERN_INDEX), pattern))
        return;
    if (segment < 0 || segment >= sewingin::childCount(pattern))
    {
        sewingin::ignored(*this, parameter, "no such segment");
        return;
    }
    getCombinationStarter()->rewindAndStart(pattern, segment, -1);
}

// ---- temporary breaks ----

namespace sewingin
{

// 0 when the current pattern forbids a temporary break at its end, else 1.
int32_t patternBreakValue()
{
    USP::IProcessor* processor = getUspProcessor();
    USP::AElementPtr combination = processor->getCombination();
    const int index = CSWCHelper::getCurrentPatternIndex();
    // The pattern can be asked for its property only when a processed combination exists and the
    // index lies inside it. Otherwise the answer is 1: a break counts as allowed unless it is
    // expressly forbidden.
    if (combination.isNull() || !processor->isProcessed() || index < 0 ||
        index >= combination->getChildCount())
        return 1;
    USP::AElement* pattern = combination->getChild(index);
    if (pattern == nullptr)
        return 1;
    PARI::CParameterHandle forbidden;
    pattern->getOwnProperty(forbidden, PARI::SEW_PATTERN_TEMPORARY_BREAK_AT_END_NOT_ALLOWED);
    if (!PARI::CParameter::hasValue(forbidden, PARI::TEMP, true))
        return 1;
    const PARI::CVariant* value = forbidden->getValue(PARI::TEMP, true);
    // Only a bool that is true forbids the break; a value of another type gives 1, like a missing
    // one.
    return value->isBool() && value->getBool() ? 0 : 1;
}

} // namespace sewingin

void CInOpSegmentTemporaryBreakAtEnd::notifyChange(const PARI::CParameterPtr& parameter)
{
    sewingin::logChange(*this, parameter);
    sewingin::write(sewingin::longParameter(PARI::SEW_SEGMENT_TEMPORARY_BREAK_AT_END, 1));
}

void CInOpSegmentTemporaryBreakAtEnd::onVirtualFunction()
{
    sewingin::logFunction(*this);
    sewingin::write(sewingin::longParameter(PARI::SEW_SEGMENT_TEMPORARY_BREAK_AT_END, 1));
}

void CInOpCombinationTemporaryBreakAtEnd::notifyChange(const PARI::CParameterPtr& parameter)
{
    sewingin::logChange(*this, parameter);
    sewingin::write(sewingin::longParameter(PARI::SEW_COMBINATION_TEMPORARY_BREAK_AT_END, 1));
}

void CInOpCombinationTemporaryBreakAtEnd::onVirtualFunction()
{
    sewingin::logFunction(*this);
    sewingin::write(sewingin::longParameter(PARI::SEW_COMBINATION_TEMPORARY_BREAK_AT_END, 1));
}

// Unlike the segment and combination breaks, which write 1, this one asks the current pattern
// first. A forbidden break is still written, as 0, and not dropped.
void CInOpPatternTemporaryBreakAtEnd::notifyChange(const PARI::CParameterPtr& parameter)
{
    sewingin::logChange(*this, parameter);
    sewingin::write(sewingin::longParameter(PARI::SEW_PATTERN_TEMPORARY_BREAK_AT_END,
                                            sewingin::patternBreakValue()));
}

void CInOpPatternTemporaryBreakAtEnd::onVirtualFunction()
{
    sewingin::logFunction(*this);
    sewingin::write(sewingin::longParameter(PARI::SEW_PATTERN_TEMPORARY_BREAK_AT_END,
                                            sewingin::patternBreakValue()));
}

// ---- keys ----

namespace sewingin
{

void selectNextSegment(CSwcCombinationStarter* starter)
{
    const int pattern = CSWCHelper::getCurrentPatternIndex();
    const int segments = sewingin::childCount(pattern);
    // The test of the pattern is needed beside that of the segments: for pattern -1 childCount
    // returns the number of patterns, which looks like a valid count.
    if (pattern < 0 || segments < 0)
        return;
    const int segment = CSWCHelper::getCurrentSegmentIndex();
    // Wraps round at the end: with 3 segments, 0 leads to 1, 1 to 2, and 2 back to 0. The restart
    // takes effect at once and does not wait for the segment to finish.
    starter->rewindAndStart(pattern, segment < segments - 1 ? segment + 1 : 0, -1);
}

} // namespace sewingin

void CInOpSegmentChange::onVirtualFunction()
{
    sewingin::logFunction(*this);
    const PARI::CParameterPtr mode = sewingops::controlLink(PARI::SEW_LENGTH_CONTROL_MODE);
    if (mode.isNull())
    {
        float scale = 0.0F;
        // Without a length-control mode the X scale decides. At 0.005 the next segment is selected
        // directly; at 0.5, or when the scale cannot be read, the change is requested through the
        // link below.
        if (sewingops::readFloat(sewingops::controlLink(PARI::SEW_SCALE_X), scale) &&
            scale <= 0.01F)
        {
            sewingin::selectNextSegment(getCombinationStarter());
            return;
        }
    }
    else
    {
        int32_t value = 0;
        // Mode 4 is the one CInOpActivateManual writes. The direct jump also needs a
        // SEW_BREAK_AT_END link to be present; its value is not looked at. In other modes the
        // change is requested through the link.
        if (sewingops::readLong(mode, value) && value == 4 &&
            !getUspProcessor()->getControlLinkParameter(PARI::SEW_BREAK_AT_END).isNull())
        {
            sewingin::selectNextSegment(getCombinationStarter());
            return;
        }
    }
    sewingin::write(sewingin::boolParameter(PARI::SEW_SEGMENT_CHANGE, true));
}

void CInOpPatternRewind::onVirtualFunction()
{
    sewingin::logFunction(*this);
    const PARI::CParameterPtr combinationMode =
        sewingops::controlLink(PARI::SEW_MODE_IS_COMBINATION);
    bool combination = false;
    // Only a mode that can be read and is false lets the rewind through; a missing or unreadable
    // mode is treated like combination mode.
    if (combinationMode.isNull() || !sewingops::readBool(combinationMode, combination) ||
        combination)
    {
        // Rewinding in combination mode has no meaning yet: the sewing run stays as it is.
        trace(TCSI::eWarning, "CInOpPatternRewind: no rewind outside single mode");
        return;
    }
    // The key takes the same path as a change request. The parameter needs no value, because
    // notifyChange goes by its id alone.
    notifyChange(PARI::CParameterPtr(new PARI::CParameter(PARI::SEW_ELEMENT_PATTERN_INDEX)));
}

void CInOpPatternRewind::notifyChange(const PARI::CParameterPtr& parameter)
{
    sewingin::logChange(*this, parameter);
    // The pattern index serves here as a request to restart, so its value is neither read nor
    // written. Other parameters are passed on to the processor unchanged.
    if (PARI::CParameter::getIdOf(parameter) == PARI::SEW_ELEMENT_PATTERN_INDEX)
        getCombinationStarter()->restartAt(1);
    else
        sewingin::write(parameter);
}

// Pressed and released are two separate operations on the same link. It stays true until something
// sets it back, here the release.
void CInOpBackSteppingPressed::onVirtualFunction()
{
    sewingin::logFunction(*this);
    sewingin::write(sewingin::boolParameter(PARI::SEW_BACK_STEPPING, true));
}

void CInOpBackSteppingReleased::onVirtualFunction()
{
    sewingin::logFunction(*this);
    sewingin::write(sewingin::boolParameter(PARI::SEW_BACK_STEPPING, false));
}

// Works as a pair with the stop operation, which sets the same link back to false.
void CInOpTemporaryReverseSewingStart::onVirtualFunction()
{
    sewingin::logFunction(*this);
    sewingin::write(sewingin::boolParameter(PARI::SEW_TEMPORARY_REVERSE_Y, true));
}

void CInOpTemporaryReverseSewingStop::onVirtualFunction()
{
    sewingin::logFunction(*this);
    sewingin::write(sewingin::boolParameter(PARI::SEW_TEMPORARY_REVERSE_Y, false));
}

// ---- securing and tie-up stitches ----

void CInOpFunctionChainSecuring::onVirtualFunction()
{
    sewingin::logFunction(*this);
    ISewingController* controller = getController();
    if (!controller->isInSewingMode())
        return;
    USP::IProcessor* processor = getUspProcessor();
    bool several = false;
    for (int id : {PARI::SEW_PATTERN_REPEAT_REMAINDER, PARI::SEW_COMBINATION_REPEAT_REMAINDER})
    {
        int32_t remainder = 0;
        // The remainder counts from the repeat now being sewn: 1 does not count as several, 2
        // does. One of the two being above 1 is enough, and an unreadable remainder counts as
        // none.
        if (sewingops::readLong(processor->getStateOutputParameter(id), remainder) && remainder > 1)
            several = true;
    }
    // The key toggles: if securing stitches are already being inserted, the same press cancels the
    // chain and nothing is primed.
    if (sewingin::isTrue(PARI::SEW_INSERT_SECURING_STITCHES))
    {
        controller->disableFunctionChainSecuring();
        m_securing->receiveEvSwcCancelFunctionChainSecuring();
        return;
    }
    controller->disableSingleModeSecuring();
    m_securing->receiveEvSWCPrimeFunctionChain();
    // Priming has to come first. With further repeats to come the chain is left primed and is not
    // started from here.
    if (!several)
        m_securing->receiveEvSwcStartFunctionChainSecuring();
}

void CInOpInsertSecuringStitchesInSingleMode::notifyChange(const PARI::CParameterPtr& parameter)
{
    sewingin::logChange(*this, parameter);
    // Written before the restart, so that the pattern starts again with the new setting in place.
    sewingin::write(parameter);
    bool on = false;
    // The restart needs all three conditions: the iterator at the pattern's start, the machine at
    // rest and the value true. Otherwise the setting is written and the position kept.
    if (sewingin::isAtPatternStart() && !getController()->isMachineRunning() &&
        sewingops::readBool(parameter, on) && on)
        getCombinationStarter()->restartAt(1);
}

void CInOpInsertSecuringStitchesOnThreadCutterStarted::notifyChange(
    const PARI::CParameterPtr& parameter)
{
    sewingin::logChange(*this, parameter);
    bool on = false;
    // The controller is told before the link is written, and only for true; false or an unreadable
    // value is just written.
    if (sewingops::readBool(parameter, on) && on)
        getController()->insertSecuringStitchesOnThreadCutterStarted();
    sewingin::write(parameter);
}

void CInOpInsertTieUpStitches::notifyChange(const PARI::CParameterPtr& parameter)
{
    sewingin::logChange(*this, parameter);
    int32_t count = 0;
    // Zero, a negative count or an unreadable value starts no stitches but is still written at the
    // end.
    if (sewingops::readLong(parameter, count) && count > 0)
    {
        if (parameter->getId() == PARI::SEW_TIE_UP_STITCHES)
        {
            // The republished count comes back to this operation: it starts nothing again.
            if (m_echoPending && count == m_echoCount)
            {
                m_echoPending = false;
                sewingin::write(parameter);
                return;
            }
            getController()->applyTieUpStitches(0);
            // Noted before sending, so that the copy is recognised even if it is delivered while
            // send is still running.
            m_echoPending = true;
            m_echoCount = count;
            m_changedSender.send(sewingin::longParameter(PARI::SEW_TIE_UP_STITCHES, count));
        }
        else
        {
            // A count from the other parameter is handed straight to the controller. It is not
            // republished, so no copy has to be expected.
            getController()->applyTieUpStitches(count);
        }
    }
    sewingin::write(parameter);
}

// ---- machine parameters ----

void CInOpThreadlessStitching::notifyChange(const PARI::CParameterPtr& parameter)
{
    sewingin::logChange(*this, parameter);
    bool on = false;
    // The request is used only to choose between setting and revoking the conditions; it is not
    // written as a control link, and an unreadable one changes nothing.
    if (!sewingops::readBool(parameter, on))
        return;
    if (on)
        getController()->setConditionsForThreadlessStitchingMode();
    else
        getController()->revokeConditionsForThreadlessStitchingMode();
}

void CInOpThreadTensionCorrection::notifyChange(const PARI::CParameterPtr& parameter)
{
    sewingin::logChange(*this, parameter);
    float correction = 0.0F;
    if (!sewingops::readFloat(parameter, correction))
        return;
    const PARI::CParameterPtr tension = sewingops::controlLink(PARI::SEW_THREAD_TENSION);
    if (sewingops::valueOf(tension) == nullptr)
        return;
    // The sum starts from the DEFAULT layer, not from the value in force, so corrections do not
    // add up. With a default of 0.5, a correction of 0.2 gives 0.7, and a following one of -0.1
    // gives 0.4, not 0.6.
    const PARI::CVariant* defaultValue = tension->getValue(PARI::DEFAULT, false);
    if (defaultValue == nullptr || !defaultValue->isNumeric())
        return;
    const PARI::CVariant* min = parameter->getMin();
    const PARI::CVariant* max = parameter->getMax();
    // The limits are taken from the request; a limit that is missing or not numeric is replaced,
    // by 0 here and by 1 for the maximum.
    const float minimum =
        min != nullptr && min->isNumeric() ? static_cast<float>(min->getDouble()) : 0.0F;
    const float maximum =
        max != nullptr && max->isNumeric() ? static_cast<float>(max->getDouble()) : 1.0F;
    sewingin::write(PARI::CParameterPtr(new PARI::CParameter(
        PARI::SEW_THREAD_TENSION,
        new PARI::CVariant(correction + static_cast<float>(defaultValue->getDouble())),
        new PARI::CVariant(minimum), new PARI::CVariant(maximum))));
}

// The notification is only a trigger: its value is neither read nor written here, and the
// controller works out the tension itself.
void CInOpThreadTensionOffsetChanged::notifyChange(const PARI::CParameterPtr& parameter)
{
    sewingin::logChange(*this, parameter);
    getController()->updateThreadTension();
}

void CInOpMachineUpperFeedYFactorChanged::notifyChange(const PARI::CParameterPtr& parameter)
{
    sewingin::logChange(*this, parameter);
    getController()->updateUpperFeedY();
}

void CInOpPresserFootChangeObserver::notifyChange(const PARI::CParameterPtr& parameter)
{
    sewingin::logChange(*this, parameter);
    // The value itself does not matter, but a notification without one is not taken as a change of
    // foot and leaves back-stepping as it is.
    if (sewingops::valueOf(parameter) != nullptr)
        getController()->resetBackStepping();
}

} // namespace SWC

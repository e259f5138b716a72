// The procedures of the length-control and sewing-function out-operations. Each replaced
// handler adds what its id means for the sewing run and then, unless it says otherwise, hands
// over to the base handler of the same slot, which publishes.
//
// Runs on the sewing controller thread.
#include "sewing_production/SWC/SWCOutOperationsSewing.h"

#include "parameters/PARI/CVariant.h"
#include "parameters/PARI/EParameterId.h"
#include "parameters/PARI/EParameterLayer.h"
#include "pattern_model/USP/AElement.h"
#include "pattern_processor/USP/IProcessor.h"
#include "serialisation/TCSI/assertionFailed.h"
#include "sewing_control/SWC/CSWCHelper.h"
#include "sewing_control/SWC/CSwcCombinationStarter.h"
#include "sewing_control/SWC/CSwcFunctionChainSecuring.h"
#include "sewing_control/SWC/ISewingController.h"
#include "sewing_control/SWC/SWCAccess.h"
#include "sewing_production/SWC/CSwcCommandSupplier.h"
#include "sewing_production/SWC/CSwcLMSSensorCB.h"
#include "sewing_production/SWC/CSwcLMSUpdater.h"
#include "sewing_production/SWC/SWCSewingOperationValues.h"

#include <string>

namespace SWC
{

namespace sewingout
{

using namespace sewingops;

PARI::CParameterPtr stateOutput(int id)
{
    // A missing output is returned as null and is not treated as an error; the id is compared only
    // when there is an output. Callers have to handle null themselves.
    PARI::CParameterPtr output = getUspProcessor()->getStateOutputParameter(id);
    if (!output.isNull())
        TCSI_ASSERT(output->getId() == id);
    return output;
}

PARI::CParameterPtr newParameter(int id, PARI::CVariant* value)
{
    // The variant comes in as a raw pointer made with new and is handed to the parameter; callers
    // neither keep nor delete it.
    return PARI::CParameterPtr(new PARI::CParameter(id, value));
}

PARI::CParameterPtr emptyParameter(int id)
{
    // A parameter with an id but no value. Publishing one is how the operations here withdraw
    // something from show, such as a repeat count that is fixed.
    return PARI::CParameterPtr(new PARI::CParameter(id));
}

PARI::CParameterPtr copyOf(const PARI::CParameterPtr& parameter)
{
    // Dereferences its argument by way of the clone, so callers make sure beforehand that the
    // parameter is not null.
    return PARI::CParameterPtr(PARI::CParameter::clone(parameter.get()));
}

int currentPattern()
{
    return CSWCHelper::getCurrentPatternIndex();
}

// Pattern p of the processor's combination; null when there is none.
USP::AElement* patternAt(int pattern)
{
    // The index is tested at both ends: with three patterns 0 to 2 are accepted, while -1 and 3
    // give null. Callers can therefore pass the current pattern index unchecked, as long as they
    // test the result.
    USP::AElementPtr combination = getUspProcessor()->getCombination();
    if (combination.isNull() || pattern < 0 || pattern >= combination->getChildCount())
        return nullptr;
    return combination->getChild(pattern);
}

bool hasOwnProperty(USP::AElement* element, int id)
{
    // The handle starts out null and counts as found only if the element fills it. The element is
    // not tested, so it must not be null.
    PARI::CParameterHandle property;
    element->getOwnProperty(property, id);
    return !property.isNull();
}

} // namespace sewingout

// ---- length-control mode ----

void COutOpLengthControlMode::setSensor(bool waitForLMSValue)
{
    // The sensor is active only while a presser foot for length measurement is listed; the flag
    // merely says whether to wait for a measured value. Switching the sensor off regardless of the
    // foot is done by calling setSensorActive with false directly.
    static_cast<void>(
        m_sensor->setSensorActive(CSWCHelper::isLmsPresserFootListed(), waitForLMSValue));
}

void COutOpLengthControlMode::writeMode(int32_t mode)
{
    // Writes the mode to the control link rather than publishing it; publishing is left to the
    // handler for the mode's id.
    setControlLinkValue(
        sewingout::newParameter(PARI::SEW_LENGTH_CONTROL_MODE, new PARI::CVariant(mode)));
}

void COutOpLengthControlMode::onSwitch(int parameterId)
{
    // Turns one of the four switches into a mode number. The pairs are 5 and 1 for the length
    // measurement, 2 and 3 for the stitch counter, 6 and 7 for the millimetre counter, with the
    // first number for on. Manual has just 4. If the switch has no readable value, neither the
    // sensor nor the mode is touched.
    bool on = false;
    if (!sewingops::readBool(sewingops::controlLink(parameterId), on))
        return;
    switch (parameterId)
    {
    case PARI::SEW_LMS_IS_ACTIVE:
        // The sensor is asked to wait for a value in both positions, because modes 5 and 1 both
        // belong to the length measurement.
        setSensor(true);
        writeMode(on ? 5 : 1);
        break;
    case PARI::SEW_STITCH_COUNTER_IS_ACTIVE:
        setSensor(false);
        writeMode(on ? 2 : 3);
        break;
    case PARI::SEW_MM_COUNTER_IS_ACTIVE:
        setSensor(false);
        writeMode(on ? 6 : 7);
        break;
    case PARI::SEW_MANUAL_IS_ACTIVE:
        setSensor(false);
        if (on)
        {
            // Manual sewing has no repeat count to show, so an empty one is published. The
            // processor's link is not changed by this, which is why the count can be read back
            // from it when manual is switched off.
            writeMode(4);
            getController()->publishParameter(
                sewingout::emptyParameter(PARI::SEW_PATTERN_REPEAT_COUNT));
        }
        else
        {
            // Switching manual off writes no mode; it only brings the repeat count back on show,
            // as a copy, provided the link holds a value.
            const PARI::CParameterPtr count =
                sewingops::controlLink(PARI::SEW_PATTERN_REPEAT_COUNT);
            if (sewingops::valueOf(count) != nullptr)
                getController()->publishParameter(sewingout::copyOf(count));
        }
        break;
    default:
        TCSI_FAIL("COutOpLengthControlMode: not a length-control switch");
    }
}

// The opposite direction to onSwitch: the mode is given, and the sensor, the switches and the
// widgets are set to match. For example, mode 5 sets the length-measurement switch to true and the
// stitch-counter switch to false, each only if the combination starter reports a pattern of that
// kind.
void COutOpLengthControlMode::setLengthControlModeItems(int parameterId)
{
    if (parameterId != PARI::SEW_LENGTH_CONTROL_MODE)
        return;
    const PARI::CParameterPtr link = sewingops::controlLink(PARI::SEW_LENGTH_CONTROL_MODE);
    int32_t mode = 0;
    if (!sewingops::readLong(link, mode))
        return;
    // The range is tested before anything is written. A mode such as 0 or 8 therefore leaves the
    // switches and the widgets as they were and only turns the sensor off.
    if (mode < 1 || mode > 7)
    {
        // No length control of the machine has this mode: nothing may measure or show it.
        trace(TCSI::eWarning,
              "COutOpLengthControlMode: length-control mode " + std::to_string(mode) +
                  " is not one of 1 to 7; the length-measurement sensor is switched off");
        static_cast<void>(m_sensor->setSensorActive(false, false));
        return;
    }
    // Only the two length-measurement modes make the sensor wait for a measured value.
    setSensor(mode == 1 || mode == 5);
    PARI::CParameterPtr last;
    auto writeSwitch = [&last](int id, bool on) {
        last = sewingout::newParameter(id, new PARI::CVariant(on));
        setControlLinkValue(last);
    };
    if (m_starter->hasLmsPattern())
        writeSwitch(PARI::SEW_LMS_IS_ACTIVE, mode == 5);
    if (m_starter->hasStitchCounterPattern())
        writeSwitch(PARI::SEW_STITCH_COUNTER_IS_ACTIVE, mode == 2);
    if (m_starter->hasMmCounterPattern())
    {
        // This switch is written for its own two modes only, as true for 6 and false for 7,
        // whereas the other switches are written for every valid mode.
        if (mode == 6 || mode == 7)
            writeSwitch(PARI::SEW_MM_COUNTER_IS_ACTIVE, mode == 6);
        else if (!last.isNull())
            setControlLinkValue(last);
    }
    if (m_starter->hasManualPattern())
        writeSwitch(PARI::SEW_MANUAL_IS_ACTIVE, mode == 4);
    // The widgets come last, after the sensor and the switches have been set for the same mode.
    m_starter->setLengthControlModeWidgets(link);
}

void COutOpLengthControlMode::onCLChangeValue(int parameterId)
{
    // A switch only sets the sensor and the mode and does not reach the base handler here. The
    // mode itself is followed through in order: sensor and switches, then the snapshot, then the
    // publication by the base.
    switch (parameterId)
    {
    case PARI::SEW_MANUAL_IS_ACTIVE:
    case PARI::SEW_LMS_IS_ACTIVE:
    case PARI::SEW_STITCH_COUNTER_IS_ACTIVE:
    case PARI::SEW_MM_COUNTER_IS_ACTIVE:
        onSwitch(parameterId);
        break;
    case PARI::SEW_LENGTH_CONTROL_MODE:
        setLengthControlModeItems(parameterId);
        updateSnapShot(sewingout::currentPattern());
        COutOperation::onCLChangeValue(parameterId);
        break;
    default:
        TCSI_FAIL("COutOpLengthControlMode: id not handled");
    }
}

void COutOpLengthControlMode::onCLEnterScope(int parameterId)
{
    // Entry has two stages. The switch statement first applies the effect of the id; after that
    // the parameter is published only if the current pattern carries one of the length-control
    // switches itself.
    switch (parameterId)
    {
    case PARI::SEW_MANUAL_IS_ACTIVE:
    case PARI::SEW_LMS_IS_ACTIVE:
        onSwitch(parameterId);
        break;
    case PARI::SEW_STITCH_COUNTER_IS_ACTIVE:
    case PARI::SEW_MM_COUNTER_IS_ACTIVE:
        onSwitch(parameterId);
        // Entering one of the two counters also puts the length-control mode on show, provided its
        // link holds a value.
        if (sewingops::valueOf(sewingops::controlLink(PARI::SEW_LENGTH_CONTROL_MODE)) != nullptr)
            COutOperation::onCLEnterScope(PARI::SEW_LENGTH_CONTROL_MODE);
        break;
    case PARI::SEW_LENGTH_CONTROL_MODE:
    {
        // On entry the mode sets only the sensor. The switches and the widgets are not rewritten,
        // unlike on a change of value.
        int32_t mode = 0;
        if (sewingops::readLong(sewingops::controlLink(parameterId), mode))
        {
            if (mode == 1 || mode == 5)
                setSensor(true);
            else if (mode >= 2 && mode <= 4)
                setSensor(false);
            else
                static_cast<void>(m_sensor->setSensorActive(false, false));
        }
        break;
    }
    default:
        TCSI_FAIL("COutOpLengthControlMode: id not handled");
    }
    // Without a current pattern nothing is published, though the sensor and the mode have already
    // been set by then.
    USP::AElement* pattern = sewingout::patternAt(sewingout::currentPattern());
    if (pattern == nullptr)
        return;
    // One own switch is enough, whichever it is: the loop publishes the entered id, not the id it
    // found, and returns at once so that the base handler runs a single time.
    for (int id : {PARI::SEW_MM_COUNTER_IS_ACTIVE, PARI::SEW_STITCH_COUNTER_IS_ACTIVE,
                   PARI::SEW_LMS_IS_ACTIVE, PARI::SEW_MANUAL_IS_ACTIVE})
        if (sewingout::hasOwnProperty(pattern, id))
        {
            COutOperation::onCLEnterScope(parameterId);
            return;
        }
}

void COutOpLengthControlMode::onCLExitScope(int parameterId)
{
    switch (parameterId)
    {
    case PARI::SEW_LENGTH_CONTROL_MODE:
        // The sensor is switched off whatever presser foot is listed, since no length-control mode
        // remains in scope. Leaving a switch has no effect of its own.
        static_cast<void>(m_sensor->setSensorActive(false, false));
        COutOperation::onCLExitScope(parameterId);
        break;
    case PARI::SEW_MANUAL_IS_ACTIVE:
    case PARI::SEW_LMS_IS_ACTIVE:
    case PARI::SEW_STITCH_COUNTER_IS_ACTIVE:
    case PARI::SEW_MM_COUNTER_IS_ACTIVE:
        break;
    default:
        TCSI_FAIL("COutOpLengthControlMode: id not handled");
    }
}

// ---- recording, measured length, repetitions ----

void COutOpRecordingFinished::onSOChangeValue(int parameterId)
{
    TCSI_ASSERT(fetchStateOutputParameter(parameterId));
    bool finished = false;
    int32_t mode = 0;
    // The mode is changed only if the recording is reported as finished and the mode can be read;
    // in any other case the output is just published.
    if (sewingops::readBool(getCurrent(), finished) && finished &&
        sewingops::readLong(sewingops::controlLink(PARI::SEW_LENGTH_CONTROL_MODE), mode))
    {
        // Each recording mode moves to the replay mode of the same kind: 2 becomes 3, 5 becomes 1
        // and 6 becomes 7. The result 0 stands for no change, so mode 4, or a replay mode such as
        // 3, is not written again.
        const int32_t replay = mode == 2 ? 3 : mode == 5 ? 1 : mode == 6 ? 7 : 0;
        if (replay != 0)
            setControlLinkValue(
                sewingout::newParameter(PARI::SEW_LENGTH_CONTROL_MODE, new PARI::CVariant(replay)));
    }
    COutOperation::onSOChangeValue(parameterId);
}

namespace sewingout
{

// The correction and the measured length are set to zero before the updater hears of the new
// segment, so it does not start from the previous segment's values. The updater is optional, hence
// the test before getInstance.
void enterRecordableSegment()
{
    COutOperation::setControlLinkValue(
        sewingout::newParameter(PARI::SEW_LMS_CORRECTION, new PARI::CVariant(0.0F)));
    COutOperation::setControlLinkValue(
        sewingout::newParameter(PARI::SEW_LMS_CURRENT_LENGTH, new PARI::CVariant(0.0F)));
    if (CSwcLMSUpdater::exists())
        CSwcLMSUpdater::getInstance().receiveEvSwcEnterRecordableSegment();
}

} // namespace sewingout

void COutOpLMSCurrentLength::onCLChangeScope(int parameterId)
{
    // A change of scope is handled like an entry: the length starts again from zero and the
    // updater is told of a new segment.
    sewingout::enterRecordableSegment();
    COutOperation::onCLChangeScope(parameterId);
}

void COutOpLMSCurrentLength::onCLEnterScope(int parameterId)
{
    sewingout::enterRecordableSegment();
    COutOperation::onCLEnterScope(parameterId);
}

void COutOpLMSCurrentLength::onCLExitScope(int parameterId)
{
    // Unlike on entry, nothing is set to zero here, so the last measured length is kept in the
    // link.
    if (CSwcLMSUpdater::exists())
        CSwcLMSUpdater::getInstance().receiveEvSwcExitRecordableSegment();
    // The length the processor holds stays on show.
    COutOperation::onCLEnterScope(parameterId);
}

void COutOpRepeatCount::onCLChangeRange(int parameterId)
{
    // The base publishes the count first and the snapshot of the current pattern is refreshed
    // after it; the other change handlers and the exit handler follow the same order.
    COutOperation::onCLChangeRange(parameterId);
    updateSnapShot(sewingout::currentPattern());
}

void COutOpRepeatCount::onCLChangeScope(int parameterId)
{
    COutOperation::onCLChangeScope(parameterId);
    updateSnapShot(sewingout::currentPattern());
}

void COutOpRepeatCount::onCLChangeValue(int parameterId)
{
    COutOperation::onCLChangeValue(parameterId);
    updateSnapShot(sewingout::currentPattern());
}

void COutOpRepeatCount::onCLExitScope(int parameterId)
{
    COutOperation::onCLExitScope(parameterId);
    updateSnapShot(sewingout::currentPattern());
}

void COutOpRepeatCount::onCLEnterScope(int parameterId)
{
    TCSI_ASSERT(fetchControlLinkParameter(parameterId));
    const PARI::CParameterPtr count = getCurrent();
    // Both limits must be defined before they are read and compared below. If one is missing, the
    // count is not published at all.
    if (count->isMinUndefined() || count->isMaxUndefined())
        return;
    // With limits 1 and 1 there is nothing to choose, so an empty parameter is published in place
    // of the count. With limits 1 and 50 the base publishes the count as usual.
    if (sewingops::asLong(count->getMin()) == sewingops::asLong(count->getMax()))
    {
        // A count that cannot be changed is not offered.
        setCurrent(sewingout::emptyParameter(parameterId));
        publishCurrent();
        return;
    }
    COutOperation::onCLEnterScope(parameterId);
}

void COutOpRepeatRemainder::onSOChangeValue(int parameterId)
{
    // The remainder is published before the securing is considered. Which remainder counts depends
    // on the controller's mode, not on the id that was reported.
    COutOperation::onSOChangeValue(parameterId);
    const int id = getController()->isCombinationMode() ? PARI::SEW_COMBINATION_REPEAT_REMAINDER
                                                        : PARI::SEW_PATTERN_REPEAT_REMAINDER;
    int32_t remainder = 0;
    // Securing starts at the last repetition: a remainder of 2 does nothing, while 1 or 0 sends
    // the start event, but only if a trigger is waiting. A remainder that cannot be read sends
    // nothing.
    if (sewingops::readLong(sewingout::stateOutput(id), remainder) && remainder <= 1 &&
        getFunctionChainSecuring()->isTriggerPending())
        getFunctionChainSecuring()->receiveEvSwcStartFunctionChainSecuring();
}

namespace sewingout
{

// Writes the same value to every segment of the current pattern that has a segment-change link;
// segments without one are passed over. Without a current pattern nothing is written.
void writeSegmentChange(bool on)
{
    USP::IProcessor* processor = getUspProcessor();
    const int pattern = sewingout::currentPattern();
    USP::AElement* element = sewingout::patternAt(pattern);
    if (element == nullptr)
        return;
    const int segments = element->getChildCount();
    for (int segment = 0; segment < segments; ++segment)
    {
        const PARI::CParameterPtr link =
            processor->getControlLinkParameterAt(PARI::SEW_SEGMENT_CHANGE, pattern, segment, -1);
        if (link.isNull())
            continue;
        TCSI_ASSERT(link->getId() == PARI::SEW_SEGMENT_CHANGE);
        // The value is written for this one segment by its pattern and segment index, with a new
        // parameter each time so that the segments do not share one object.
        static_cast<void>(processor->setElementControlLinkValue(
            sewingout::newParameter(PARI::SEW_SEGMENT_CHANGE, new PARI::CVariant(on)), pattern,
            segment, -1, false, PARI::TEMP));
    }
}

} // namespace sewingout

void COutOpSegmentChange::onCLChangeScope(int parameterId)
{
    // A change of scope always clears the segment change; only an entry can set it.
    sewingout::writeSegmentChange(false);
    COutOperation::onCLChangeScope(parameterId);
}

void COutOpSegmentChange::onCLEnterScope(int parameterId)
{
    int32_t mode = 0;
    // Modes 1, 3 and 7 are the replay modes that a finished recording leads to. In these the
    // segments change by themselves; in any other mode, or without a readable mode, the link is
    // written as false.
    const bool replay =
        sewingops::readLong(sewingops::controlLink(PARI::SEW_LENGTH_CONTROL_MODE), mode) &&
        (mode == 1 || mode == 3 || mode == 7);
    sewingout::writeSegmentChange(replay);
    COutOperation::onCLEnterScope(parameterId);
}

namespace sewingout
{

// The last index for which a title was published, one for each level. They are shared by all
// instances, and -1 differs from any real index, so that even the first index, 0, gets its title
// published.
int32_t s_lastCombinationIndex = -1;
int32_t s_lastPatternIndex = -1;
int32_t s_lastSegmentIndex = -1;

} // namespace sewingout

COutOpElementIndex::COutOpElementIndex(ISewingController* controller)
    : COutOperation(controller, "COutOpElementIndex")
{
    // A new operation forgets what was published before, so each level's title is sent again with
    // the first index reported.
    sewingout::s_lastCombinationIndex = -1;
    sewingout::s_lastPatternIndex = -1;
    sewingout::s_lastSegmentIndex = -1;
}

void COutOpElementIndex::publishTitle(int parameterId, int32_t index)
{
    // A title is fetched and published only when the index of its level differs from the last one.
    // Reporting pattern 2 twice in a row publishes its title once. The action index has no title
    // and passes through without effect.
    ISewingController* controller = getController();
    std::string text = "unknown";
    int titleId = 0;
    if (parameterId == PARI::SEW_ELEMENT_COMBINATION_INDEX &&
        sewingout::s_lastCombinationIndex != index)
    {
        sewingout::s_lastCombinationIndex = index;
        controller->getCombinationTitle(text);
        titleId = PARI::SEW_ELEMENT_COMB_TITLE;
    }
    else if (parameterId == PARI::SEW_ELEMENT_PATTERN_INDEX &&
             sewingout::s_lastPatternIndex != index)
    {
        sewingout::s_lastPatternIndex = index;
        controller->getPatternTitle(text);
        titleId = PARI::SEW_ELEMENT_PATT_TITLE;
    }
    else if (parameterId == PARI::SEW_ELEMENT_SEGMENT_INDEX &&
             sewingout::s_lastSegmentIndex != index)
    {
        sewingout::s_lastSegmentIndex = index;
        controller->getSegmentTitle(text);
        titleId = PARI::SEW_ELEMENT_SEGM_TITLE;
    }
    // The id is still 0 if no branch was taken, which means the title is already up to date and
    // nothing is sent.
    if (titleId != 0)
        controller->publishParameter(sewingout::newParameter(titleId, new PARI::CVariant(text)));
}

void COutOpElementIndex::onSOChangeValue(int parameterId)
{
    // One index output leads to up to three publications: the title of the element, the repetition
    // of the segment, and the index itself with its limits adjusted. The base handler is not
    // called; the index is published at the end of this method.
    const PARI::CParameterPtr output = sewingout::stateOutput(parameterId);
    int32_t index = 0;
    if (sewingops::readLong(output, index))
        publishTitle(parameterId, index);
    if (output.isNull())
        return;
    // Repetitions are counted from the outputs: a segment index resets the count to 0 and each
    // action index of 0 adds one. A new segment thus gives 0, its first stitch 1, and the return
    // to action 0 gives 2.
    if (parameterId == PARI::SEW_ELEMENT_SEGMENT_INDEX)
        m_repetition = 0;
    else if (parameterId == PARI::SEW_ELEMENT_ACTION_INDEX &&
             sewingops::valueOf(output) != nullptr && index == 0)
        ++m_repetition;
    // Published for every index that arrives, even if the count did not change, with the limits 0
    // and 10000.
    getController()->publishParameter(PARI::CParameterPtr(new PARI::CParameter(
        PARI::SEW_SEGMENT_CURRENT_REPETITION, new PARI::CVariant(int32_t{m_repetition}),
        new PARI::CVariant(int32_t{0}), new PARI::CVariant(int32_t{10000}))));

    const PARI::CVariant* value = sewingops::valueOf(output);
    const bool hasMin = !output->isMinUndefined();
    const bool hasMax = !output->isMaxUndefined();
    int32_t current = value != nullptr && value->isNumeric() ? sewingops::asLong(value) : 0;
    int32_t minimum = hasMin ? sewingops::asLong(output->getMin()) : 0;
    const int32_t maximum = hasMax ? sewingops::asLong(output->getMax()) : 0;
    // Tells a real index 0 from a missing or non-numeric value, for which current is also 0.
    // Without this flag a missing index would be published as 0.
    const bool known = value != nullptr && value->isNumeric();
    // Once a real index is there, a negative lower limit no longer applies: limits of -1 to 4 with
    // index 2 are published as 0 to 4. While the index itself is -1, the lower limit remains -1.
    if (known && current >= 0 && minimum < 0)
        minimum = 0;
    bool mirrored = false;
    // In a vertically mirrored pattern the segments are counted from the other end: with a maximum
    // of 4, index 1 is shown as 3 and index 0 as 4. This affects only the published value; the
    // title above was chosen with the processor's own index.
    if (parameterId == PARI::SEW_ELEMENT_SEGMENT_INDEX &&
        sewingops::readBool(sewingops::controlLink(PARI::SEW_PATTERN_MIRROR_VERTICAL), mirrored) &&
        mirrored && known && current >= 0)
        current = maximum - current;
    // What the output lacks stays absent: a null pointer is passed for an unknown value or an
    // undefined limit, not a 0 that would look real.
    setCurrent(PARI::CParameterPtr(
        new PARI::CParameter(parameterId, known ? new PARI::CVariant(current) : nullptr,
                             hasMin ? new PARI::CVariant(minimum) : nullptr,
                             hasMax ? new PARI::CVariant(maximum) : nullptr)));
    // A copy is published, so the current parameter kept by the operation is not shared with the
    // receiver.
    getController()->publishParameter(sewingout::copyOf(getCurrent()));
}

// ---- back-stepping and reverse sewing ----

namespace sewingout
{

// The value of SEW_BACK_STEPPING: 1 true, 0 false, -1 none.
int backStepping()
{
    // A missing value is kept apart from false, because the two lead to different states: false
    // asks for restoring, no value for regular sewing.
    bool on = false;
    if (!sewingops::readBool(sewingops::controlLink(PARI::SEW_BACK_STEPPING), on))
        return -1;
    return on ? 1 : 0;
}

// The command supplier follows the back-stepping state: active, restoring, or regular sewing.
void followBackStepping()
{
    CSwcCommandSupplier& supplier = CSwcCommandSupplier::getInstance();
    switch (backStepping())
    {
    case 1:
        supplier.startBackSteppingActive();
        break;
    case 0:
        supplier.startBackSteppingRestoring();
        break;
    default:
        supplier.startRegularSewing();
    }
}

} // namespace sewingout

void COutOpBackStepping::onCLChangeScope(int parameterId)
{
    // Handled as a change of value, so the base publishes through its value handler as well.
    onCLChangeValue(parameterId);
}

void COutOpBackStepping::onCLChangeValue(int parameterId)
{
    // The command supplier has to change state before the current stitch is recomputed, so that
    // the stitch is made after the switch. The exit handler keeps the same order.
    sewingout::followBackStepping();
    updateCurrentStitch(PARI::SEW_BACK_STEPPING, true);
    COutOperation::onCLChangeValue(parameterId);
}

void COutOpBackStepping::onCLExitScope(int parameterId)
{
    sewingout::followBackStepping();
    updateCurrentStitch(PARI::SEW_BACK_STEPPING, true);
    COutOperation::onCLExitScope(parameterId);
}

void COutOpBackStepping::onCLEnterScope(int parameterId)
{
    CSwcCommandSupplier& supplier = CSwcCommandSupplier::getInstance();
    // On entry a value of false leads to regular sewing and not to restoring as it does on a
    // change: no steps back have been made yet that would need restoring.
    if (sewingout::backStepping() == 1)
        supplier.startBackSteppingActive();
    else
        supplier.startRegularSewing();
    COutOperation::onCLEnterScope(parameterId);
}

namespace sewingout
{

bool permanentReverseNotAllowed()
{
    // Starts from true, so that a missing or unreadable output counts as not allowed and permanent
    // reverse is offered only on an explicit false.
    bool notAllowed = true;
    sewingops::readBool(
        getUspProcessor()->getStateOutputParameter(PARI::SEW_PERMANENT_REVERSE_Y_NOT_ALLOWED),
        notAllowed);
    return notAllowed;
}

void hidePermanentReverse(ISewingController* controller)
{
    // An empty parameter takes the control off the show without touching the value in the
    // processor's link.
    controller->publishParameter(sewingout::emptyParameter(PARI::SEW_PERMANENT_REVERSE_Y));
}

} // namespace sewingout

void COutOpPermanentReverseY::onCLChangeValue(int parameterId)
{
    // While reverse is not allowed, the handler ends after hiding the control: no stitch is
    // recomputed and the base does not publish the value.
    if (sewingout::permanentReverseNotAllowed())
    {
        sewingout::hidePermanentReverse(getController());
        return;
    }
    updateStitchAndSnapShot(-1, parameterId);
    COutOperation::onCLChangeValue(parameterId);
}

void COutOpPermanentReverseY::onCLEnterScope(int parameterId)
{
    if (sewingout::permanentReverseNotAllowed())
    {
        sewingout::hidePermanentReverse(getController());
        return;
    }
    updateStitchAndSnapShot(-1, parameterId);
    COutOperation::onCLEnterScope(parameterId);
}

void COutOpPermanentReverseY::onCLExitScope(int parameterId)
{
    // Leaving scope needs no permission check; the stitch and the snapshot are refreshed in any
    // case.
    updateStitchAndSnapShot(-1, parameterId);
    COutOperation::onCLExitScope(parameterId);
}

void COutOpPermanentReverseY::onSOChangeValue(int parameterId)
{
    // A change of the permission is handled exactly like its entry, since both have to show or
    // hide the control again.
    onSOEnterScope(parameterId);
}

void COutOpPermanentReverseY::onSOEnterScope(int parameterId)
{
    if (sewingout::permanentReverseNotAllowed())
    {
        sewingout::hidePermanentReverse(getController());
    }
    else
    {
        // The value may have been hidden earlier while the processor's link still held it, so it
        // is published again from the link as soon as reverse is allowed.
        const PARI::CParameterPtr link = sewingops::controlLink(PARI::SEW_PERMANENT_REVERSE_Y);
        if (!link.isNull())
            getController()->publishParameter(sewingout::copyOf(link));
    }
    updateStitchAndSnapShot(sewingout::currentPattern(), parameterId);
    COutOperation::onSOEnterScope(parameterId);
}

void COutOpPermanentReverseY::onSOExitScope(int parameterId)
{
    // Once the permission output is gone there is nothing that allows permanent reverse, so the
    // control is hidden.
    sewingout::hidePermanentReverse(getController());
    COutOperation::onSOExitScope(parameterId);
}

void COutOpTemporaryReverseYIsNotAllowed::onSOChangeValue(int parameterId)
{
    onSOEnterScope(parameterId);
}

void COutOpTemporaryReverseYIsNotAllowed::onSOEnterScope(int parameterId)
{
    // The output says what is forbidden, so its value is inverted for the activation: false
    // activates temporary reverse, true deactivates it. Without a readable value the activation
    // stays as it is.
    bool notAllowed = false;
    if (sewingops::readBool(sewingout::stateOutput(parameterId), notAllowed))
        getController()->activateVFByParameter(PARI::SEW_TEMPORARY_REVERSE_Y, !notAllowed);
    COutOperation::onSOEnterScope(parameterId);
}

void COutOpTemporaryReverseYIsNotAllowed::onSOExitScope(int parameterId)
{
    // On exit the activation takes the value of the permanent-reverse link instead; if that has
    // none, it is left unchanged.
    bool permanent = false;
    if (sewingops::readBool(sewingops::controlLink(PARI::SEW_PERMANENT_REVERSE_Y), permanent))
        getController()->activateVFByParameter(PARI::SEW_TEMPORARY_REVERSE_Y, permanent);
    COutOperation::onSOExitScope(parameterId);
}

// ---- skip stitches ----

namespace sewingout
{

// Whether the current stitch is skipped with the count: a count of 0 or below, or one that is
// not less than the segment's actions, skips nothing.
bool skipsCurrentStitch(int32_t count)
{
    // A count of n sews one stitch and skips the next n. With a count of 2 in a segment of 10
    // actions, the actions 0, 3, 6 and 9 are sewn and the others skipped. A count of 10 in the
    // same segment skips nothing. The early return also keeps the divisor count + 1 at 2 or more.
    if (count <= 0)
        return false;
    int patterns = -1;
    int segments = -1;
    int actions = -1;
    // The counts start at -1, so if the helper leaves the actions unset, no count is below them
    // and nothing is skipped.
    CSWCHelper::getCurrentCounts(patterns, segments, actions);
    const int action = CSWCHelper::getCurrentActionIndex();
    return action >= 0 && count < actions && action % (count + 1) != 0;
}

// The clutch follows the count read from the link: involved above 0, and set by whether the
// current stitch is skipped. False when the link holds no count.
bool followSkipCount(ISewingController* controller, int parameterId)
{
    int32_t count = 0;
    if (!sewingops::readLong(sewingops::controlLink(parameterId), count))
        return false;
    // Involvement depends on the count alone, the clutch state on the current stitch too: with a
    // count of 2 the clutch is involved at action 3 as well, although that stitch is sewn.
    controller->setNeedleBarClutchInvolved(count > 0);
    controller->setNeedleBarClutchState(skipsCurrentStitch(count));
    return true;
}

} // namespace sewingout

// Without a clutch the operation does nothing; with one, the clutch follows the count and the
// stitch and snapshot are refreshed, then the base handles the link (true).
bool COutOpSkipStitches::followCount(int parameterId)
{
    if (!getController()->hasNeedleBarClutch())
        return false;
    // A link without a count only omits the refresh; the result is still true, so the base handles
    // the link. The clutch is set before the stitch is recomputed.
    if (sewingout::followSkipCount(getController(), parameterId))
        updateStitchAndSnapShot(sewingout::currentPattern(), parameterId);
    return true;
}

void COutOpSkipStitches::onCLChangeRange(int parameterId)
{
    // A new range does not alter the count, so the clutch and the stitch are left alone and only
    // the base runs.
    if (getController()->hasNeedleBarClutch())
        COutOperation::onCLChangeRange(parameterId);
}

void COutOpSkipStitches::onCLChangeScope(int parameterId)
{
    if (followCount(parameterId))
        COutOperation::onCLChangeScope(parameterId);
}

void COutOpSkipStitches::onCLChangeValue(int parameterId)
{
    if (followCount(parameterId))
        COutOperation::onCLChangeValue(parameterId);
}

void COutOpSkipStitches::onCLEnterScope(int parameterId)
{
    if (followCount(parameterId))
        COutOperation::onCLEnterScope(parameterId);
}

void COutOpSkipStitches::onCLExitScope(int parameterId)
{
    // The count is still read from the link on exit, so the clutch follows whatever value the link
    // holds at that moment.
    if (followCount(parameterId))
        COutOperation::onCLExitScope(parameterId);
}

// ---- securing stitches, function chain, single and combination mode ----

void COutOpInsertZLTSecuringStitches::onCLChangeValue(int parameterId)
{
    bool on = false;
    if (sewingops::readBool(sewingops::controlLink(parameterId), on))
    {
        // Securing stitches and silent mode are switched together, so silent mode lasts as long as
        // the insertion is active. A link without a readable value changes neither, but is still
        // passed to the base.
        getController()->setZLTInsertSecuringStitchesIsActive(on);
        if (on)
            getController()->enterSilentMode();
        else
            getController()->exitSilentMode();
    }
    COutOperation::onCLChangeValue(parameterId);
}

void COutOpInsertZLTSecuringStitches::onCLEnterScope(int parameterId)
{
    bool on = false;
    if (sewingops::readBool(sewingops::controlLink(parameterId), on))
    {
        // An entry applies the value at once in the same way as a change, so a link that comes
        // into scope already set to true takes effect without waiting for a change.
        getController()->setZLTInsertSecuringStitchesIsActive(on);
        if (on)
            getController()->enterSilentMode();
        else
            getController()->exitSilentMode();
    }
    COutOperation::onCLEnterScope(parameterId);
}

void COutOpInsertZLTSecuringStitches::onCLExitScope(int parameterId)
{
    // Leaving scope ends both without reading the link, so that silent mode does not outlast the
    // parameter that started it.
    getController()->setZLTInsertSecuringStitchesIsActive(false);
    getController()->exitSilentMode();
    COutOperation::onCLExitScope(parameterId);
}

void COutOpInsertSecuringStitchesInSingleMode::onCLChangeValue(int parameterId)
{
    bool on = false;
    if (sewingops::readBool(sewingops::controlLink(parameterId), on))
    {
        // The two kinds of securing exclude each other: inserting securing stitches in single mode
        // disables the function-chain securing, and switching it off enables that again.
        if (on)
            getController()->disableFunctionChainSecuring();
        else
            getController()->enableFunctionChainSecuring();
    }
    updateStitchAndSnapShot(sewingout::currentPattern(), parameterId);
    COutOperation::onCLChangeValue(parameterId);
}

void COutOpInsertSecuringStitchesInSingleMode::onCLExitScope(int parameterId)
{
    // Enabled without looking at the value, because otherwise a link that leaves scope while true
    // would leave the function-chain securing disabled.
    getController()->enableFunctionChainSecuring();
    COutOperation::onCLExitScope(parameterId);
}

void COutOpFunctionChainIsActive::onCLChangeValue(int parameterId)
{
    // Only a readable false reports the sewing part as finished; a missing value or true sends
    // nothing. This handler does not go on to the base.
    bool on = true;
    if (sewingops::readBool(sewingops::controlLink(parameterId), on) && !on)
        getFunctionChainSecuring()->receiveEvSwcFunctionChainSecuringSWCPartFinished();
}

void COutOpToggleSingleCombiMode::onCLChangeValue(int parameterId)
{
    bool combination = false;
    // The controller changes mode before the base publishes the value. A link without a readable
    // value leaves the mode as it is.
    if (sewingops::readBool(sewingops::controlLink(parameterId), combination))
    {
        if (combination)
            getController()->enterCombinationMode();
        else
            getController()->enterSingleMode();
    }
    COutOperation::onCLChangeValue(parameterId);
}

} // namespace SWC

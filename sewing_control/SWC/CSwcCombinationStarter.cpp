// The combination starter: rewinds with restart, and the length-control functions of the
// combination.
#include "sewing_control/SWC/CSwcCombinationStarter.h"

#include "parameters/PARI/CVariant.h"
#include "parameters/PARI/EParameterId.h"
#include "parameters/PARI/EParameterLayer.h"
#include "pattern_model/USP/AElement.h"
#include "pattern_processor/USP/IProcessor.h"
#include "serialisation/TCSI/ETraceLevel.h"
#include "serialisation/TCSI/assertionFailed.h"
#include "sewing_control/SWC/CSWCHelper.h"
#include "sewing_control/SWC/ISewingController.h"
#include "sewing_control/SWC/SWCAccess.h"

#include <string>

namespace SWC
{

namespace
{

// True when getOwnProperty fills the handle; a null element owns nothing.
bool owns(USP::AElement* element, int id)
{
    PARI::CParameterHandle property;
    if (element != nullptr)
        element->getOwnProperty(property, id);
    return !property.isNull();
}

// The switch values of one length-control mode: LMS, stitch counter, mm counter, manual;
// -1 no value, 0 false, 1 true.
struct SModeSwitches
{
    int lms;
    int stitchCounter;
    int mmCounter;
    int manual;
};

// Mode m is found at row m - 1, so the rows must stay in mode order. The manual mode is the only
// one with -1: it takes the value away from the other three switches instead of setting them
// false.
constexpr SModeSwitches MODE_SWITCHES[] = {
    {0, 0, 0, 0},    // 1
    {0, 1, 0, 0},    // 2 STITCH_COUNTER_RECORDING
    {0, 0, 0, 0},    // 3 STITCH_COUNTER_REPLAY
    {-1, -1, -1, 1}, // 4 MANUAL
    {1, 0, 0, 0},    // 5 LMS_RECORDING
    {0, 0, 1, 0},    // 6 MM_COUNTER_RECORDING
    {0, 0, 0, 0},    // 7 MM_COUNTER_REPLAY
};

// The caller gets a raw pointer, or null for "no value", and hands it straight to a new
// CParameter.
PARI::CVariant* switchValue(int value)
{
    return value < 0 ? nullptr : new PARI::CVariant(value == 1);
}

} // namespace

CSwcCombinationStarter::CSwcCombinationStarter(ISewingController* controller, OMThread* thread)
    : itsSewingController(controller)
{
    // The controller is used later without a null test, so it must be given here; the thread is
    // optional.
    TCSI_ASSERT(controller != nullptr);
    if (thread != nullptr)
        setThread(thread);
    root().leaf("regularSewing");
}

bool CSwcCombinationStarter::startBehavior()
{
    return CObservableReactive::startBehavior();
}

// Every rewind of this class runs through here, between beginRewind and finishRewind. The result
// of the helper's rewind is dropped, so the restart and finishRewind follow whatever it returns. A
// negative action restarts the segment; an action of 0 or more forces the process trigger instead.
void CSwcCombinationStarter::rewindAndStart(int pattern, int segment, int action)
{
    itsSewingController->beginRewind(true);
    static_cast<void>(CSWCHelper::rewind(pattern, segment, action));
    if (action < 0)
        static_cast<void>(itsSewingController->restartSegment());
    else
        itsSewingController->forceProcessTrigger();
    itsSewingController->finishRewind();
}

// The kind says how many of the current indices are kept, the rest becoming -1. At pattern 2,
// segment 1, action 5, kind 0 gives (-1, -1, -1), kind 1 (2, -1, -1), kind 2 (2, 1, -1) and kind 3
// (2, 1, 5). Only kind 3 can therefore reach the process trigger; any other kind outside 0 to 3
// does nothing.
void CSwcCombinationStarter::restartAt(int kind)
{
    if (kind < 0 || kind > 3)
        return;
    int pattern = -1;
    int segment = -1;
    int action = -1;
    CSWCHelper::getCurrentIndices(pattern, segment, action);
    rewindAndStart(kind >= 1 ? pattern : -1, kind >= 2 ? segment : -1, kind >= 3 ? action : -1);
}

// A null value publishes the parameter without a value, which is distinct from publishing false.
void CSwcCombinationStarter::publish(int id, PARI::CVariant* value)
{
    itsSewingController->publishParameter(PARI::CParameterPtr(new PARI::CParameter(id, value)));
}

// Finds the pattern that carries each length-control function and publishes the starting state of
// its switch: false where a pattern owns it, no value where none does. The indices are what the
// rewindTo functions use later, so this has to run on a combination before them. If several
// patterns own the same function, the last one wins.
void CSwcCombinationStarter::analyseCombination(USP::AElementPtr combination)
{
    itsLmsPatternIndex = -1;
    itsManualPatternIndex = -1;
    itsMmCounterPatternIndex = -1;
    itsStitchCounterPatternIndex = -1;
    // Without a length-control mode of its own the combination has no functions to offer: all four
    // switches lose their value and no pattern is active.
    if (combination.isNull() || !owns(combination.get(), PARI::SEW_LENGTH_CONTROL_MODE))
    {
        publish(PARI::SEW_LMS_IS_ACTIVE, nullptr);
        publish(PARI::SEW_STITCH_COUNTER_IS_ACTIVE, nullptr);
        publish(PARI::SEW_MM_COUNTER_IS_ACTIVE, nullptr);
        publish(PARI::SEW_MANUAL_IS_ACTIVE, nullptr);
        itsActivePatternIndex = -1;
        return;
    }
    for (int i = 0; i < combination->getChildCount(); ++i)
    {
        USP::AElement* pattern = combination->getChild(i);
        if (pattern == nullptr)
            continue;
        if (owns(pattern, PARI::SEW_LMS_IS_ACTIVE))
        {
            itsLmsPatternIndex = i;
            publish(PARI::SEW_PATTERN_CUTTING_SPACE_LENGTH, new PARI::CVariant(0.0F));
            publish(PARI::SEW_LMS_IS_ACTIVE, new PARI::CVariant(false));
        }
        else if (itsLmsPatternIndex < 0)
            publish(PARI::SEW_LMS_IS_ACTIVE, nullptr);
        const struct
        {
            int id;
            // A reference, so that the loop below writes straight into the member index.
            int32_t& index;
        } others[] = {{PARI::SEW_MANUAL_IS_ACTIVE, itsManualPatternIndex},
                      {PARI::SEW_STITCH_COUNTER_IS_ACTIVE, itsStitchCounterPatternIndex},
                      {PARI::SEW_MM_COUNTER_IS_ACTIVE, itsMmCounterPatternIndex}};
        for (const auto& other : others)
        {
            if (owns(pattern, other.id))
            {
                other.index = i;
                publish(other.id, new PARI::CVariant(false));
            }
            else if (other.index < 0)
                publish(other.id, nullptr);
        }
    }
}

// Sets the switches of the given mode, both in the processor's control link and for the listeners.
// Mode 5 reads row 4, so LMS becomes true and the other three false, each only if the combination
// has a pattern for it.
void CSwcCombinationStarter::setLengthControlModeWidgets(PARI::CParameterPtr mode)
{
    TCSI_ASSERT_TEXT(!mode.isNull(), "no length-control mode");
    const PARI::CVariant* value = mode->getValue(PARI::TEMP, true);
    // A missing value or one of another type becomes -1 and is turned away by the range test
    // below.
    const int32_t m = value != nullptr && value->isLong() ? value->getLong() : -1;
    // The mode is a parameter value: one the table does not know changes nothing.
    if (m < 1 || m > 7)
    {
        trace(TCSI::eError, "length-control mode " + std::to_string(m) + " is not one of 1..7");
        return;
    }
    const SModeSwitches& row = MODE_SWITCHES[m - 1];
    const struct
    {
        int id;
        bool has;
        int value;
    } switches[] = {
        {PARI::SEW_LMS_IS_ACTIVE, hasLmsPattern(), row.lms},
        {PARI::SEW_STITCH_COUNTER_IS_ACTIVE, hasStitchCounterPattern(), row.stitchCounter},
        {PARI::SEW_MM_COUNTER_IS_ACTIVE, hasMmCounterPattern(), row.mmCounter},
        {PARI::SEW_MANUAL_IS_ACTIVE, hasManualPattern(), row.manual}};
    for (const auto& s : switches)
    {
        if (!s.has)
            continue;
        const PARI::CParameterPtr parameter(new PARI::CParameter(s.id, switchValue(s.value)));
        setControlLinkValue(parameter);
        itsSewingController->publishParameter(parameter);
    }
}

void CSwcCombinationStarter::rewindToFirstPattern()
{
    rewindAndStart(0, -1, -1);
    itsActivePatternIndex = 0;
}

// A negative index means the function has no pattern: sewing restarts at pattern 0 and the active
// index stays as it was.
void CSwcCombinationStarter::rewindToFunction(int32_t index)
{
    if (index >= 0)
    {
        rewindAndStart(index, -1, -1);
        itsActivePatternIndex = index;
    }
    else
        rewindAndStart(0, -1, -1);
}

void CSwcCombinationStarter::rewindToLMSPattern()
{
    rewindToFunction(itsLmsPatternIndex);
}

void CSwcCombinationStarter::rewindToManualPattern()
{
    rewindToFunction(itsManualPatternIndex);
}

void CSwcCombinationStarter::rewindToMmCounterPattern()
{
    rewindToFunction(itsMmCounterPatternIndex);
}

void CSwcCombinationStarter::rewindToStitchCounterPattern()
{
    rewindToFunction(itsStitchCounterPatternIndex);
}

// Keeps the processor's mode for restoreLengthControlMode. Without a processor or a long value the
// mode saved earlier stays.
void CSwcCombinationStarter::saveLengthControlMode()
{
    USP::IProcessor* processor = getUspProcessor();
    if (processor == nullptr)
        return;
    const PARI::CParameterPtr mode =
        processor->getControlLinkParameter(PARI::SEW_LENGTH_CONTROL_MODE);
    const PARI::CVariant* value = mode.isNull() ? nullptr : mode->getValue(PARI::TEMP, true);
    if (value != nullptr && value->isLong())
        itsLengthControlMode = value->getLong();
}

void CSwcCombinationStarter::restoreLengthControlMode()
{
    setControlLinkValue(PARI::CParameterPtr(new PARI::CParameter(
        PARI::SEW_LENGTH_CONTROL_MODE, new PARI::CVariant(itsLengthControlMode))));
}

// Does nothing without a processor or parameter; the processor's answer is dropped, so callers
// don't learn whether the value was taken.
void CSwcCombinationStarter::setControlLinkValue(PARI::CParameterPtr parameter)
{
    USP::IProcessor* processor = getUspProcessor();
    if (processor != nullptr && !parameter.isNull())
        static_cast<void>(processor->setControlLinkValue(parameter, true, true, false, PARI::TEMP));
}

} // namespace SWC

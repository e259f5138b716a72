// The combination starter: decides where sewing (re)starts in the combination and looks after
// the combination's length-control functions. A rewind that must also restart sewing goes
// through it: it rewinds the processor to a pattern, segment or action and lets the sewing
// worker restart its command supply from there, keeping the coordinate distributor's securing
// state across the rewind.
//
// For the four length-control functions a pattern can carry (recording the length with the
// length measurement, counting stitches, counting millimetres, manual length) it learns, when
// the facade has handed a combination to the processor, the last pattern that carries each
// one; it tells the screen which switches exist (a published parameter without a value hides
// one), sets the switches for the current length-control mode and rewinds to a function's
// pattern when the operator activates it (to the first pattern when none carries it).
//
// Its statechart has the single state regularSewing and takes no event. Made and started by the
// facade; runs on the sewing controller thread and takes no lock.
#pragma once

#include "parameters/PARI/CParameter.h"
#include "pattern_model/USP/USPHandles.h"
#include "serialisation/TCSI/CObservableReactive.h"
#include "sewing_control/SWC/ASwcObject.h"

#include <cstdint>

class OMThread;

namespace SWC
{

class ISewingController;

class CSwcCombinationStarter : public TCSI::CObservableReactive, public ASwcObject
{
public:
    // The values of SEW_LENGTH_CONTROL_MODE the starter tells apart (1 has no name of its own).
    enum ELengthControlMode : int32_t
    {
        STITCH_COUNTER_RECORDING = 2,
        STITCH_COUNTER_REPLAY = 3,
        MANUAL = 4,
        LMS_RECORDING = 5,
        MM_COUNTER_RECORDING = 6,
        MM_COUNTER_REPLAY = 7
    };

    // A null facade is a broken invariant.
    CSwcCombinationStarter(ISewingController* controller, OMThread* thread);

    bool startBehavior() override;
    // Rewinds the processor to (pattern, segment, action) and restarts: the segment when no
    // action is given, else the process trigger.
    void rewindAndStart(int pattern, int segment, int action);
    // 0 the start of the combination, 1 the current pattern, 2 segment, 3 action; others
    // nothing.
    void restartAt(int kind);
    // Learns the patterns of the length-control functions and publishes their switches.
    void analyseCombination(USP::AElementPtr combination);
    // Sets and publishes the switches of the functions the combination has for the mode. A
    // mode outside 1..7 is ignored with an error trace; a null parameter is a broken invariant.
    void setLengthControlModeWidgets(PARI::CParameterPtr mode);

    void rewindToFirstPattern();
    void rewindToLMSPattern();
    void rewindToManualPattern();
    void rewindToMmCounterPattern();
    void rewindToStitchCounterPattern();

    bool hasLmsPattern() const { return itsLmsPatternIndex >= 0; }
    bool hasManualPattern() const { return itsManualPatternIndex >= 0; }
    bool hasMmCounterPattern() const { return itsMmCounterPatternIndex >= 0; }
    bool hasStitchCounterPattern() const { return itsStitchCounterPatternIndex >= 0; }
    int32_t getLmsPatternIndex() const { return itsLmsPatternIndex; }
    int32_t getManualPatternIndex() const { return itsManualPatternIndex; }
    int32_t getMmCounterPatternIndex() const { return itsMmCounterPatternIndex; }
    int32_t getStitchCounterPatternIndex() const { return itsStitchCounterPatternIndex; }
    int32_t getActivePatternIndex() const { return itsActivePatternIndex; }

    // Keeps the processor's SEW_LENGTH_CONTROL_MODE, and sets it back.
    void saveLengthControlMode();
    void restoreLengthControlMode();
    void setControlLinkValue(PARI::CParameterPtr parameter);

private:
    void rewindToFunction(int32_t index);
    void publish(int id, PARI::CVariant* value);

    int32_t itsActivePatternIndex = -1;
    int32_t itsLengthControlMode = -1;
    int32_t itsLmsPatternIndex = -1;
    int32_t itsManualPatternIndex = -1;
    int32_t itsMmCounterPatternIndex = -1;
    int32_t itsStitchCounterPatternIndex = -1;
    ISewingController* itsSewingController;
};

} // namespace SWC

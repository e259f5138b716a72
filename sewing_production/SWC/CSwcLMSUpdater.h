// The process's one length-measurement updater: while a recordable segment is being sewn, it
// adds every measured length increment to that segment's SEW_LMS_CURRENT_LENGTH control link
// in the pattern processor. The length out-operation reports the entry and exit of recordable
// segments; the length in-operation hands it the increments.
//
//     ROOT
//     ├── inactiveLMS (default)        evSwcActivateLMS ──> activeLMS
//     └── activeLMS                    evSwcDeactivateLMS ──> inactiveLMS
//         ├── nonRecordableSegment (default)
//         │   ├── idle (default)       enter segment (indices forgotten) ──> waiting
//         │   └── lastLMSValueConsumed update: record ──> idle; enter segment ──> waiting
//         ├── waitingOnFirstLMSValue   update: record ──> additionalLMSValue
//         └── additionalLMSValue       update: record (stays);
//                                          exit segment ──> lastLMSValueConsumed
//
// Recording only learns where the sewing stands from the processor's iterator, one update
// late: the first updates of a segment entered from idle fill in the indices, and a change of
// segment is taken over only after the class-wide delay (1 at start) has run down; then the
// old segment is told that its recording is over (finishLmsRecording).
//
// Made and deleted by the facade on the sewing controller thread; its chart runs there. The
// receive operations post, from any thread.
#pragma once

#include "parameters/PARI/CParameter.h"
#include "serialisation/TCSI/CObservableReactive.h"

class OMEvent;
class OMThread;

namespace USP
{
class AElement;
}

namespace SWC
{

class CSwcLMSUpdater : public TCSI::CObservableReactive
{
public:
    // Makes the updater on the thread unless one exists, starts its chart and sets the
    // segment change delay back to 1.
    static void createInstance(OMThread* thread);
    // The updater; none is a broken invariant.
    static CSwcLMSUpdater& getInstance();
    static bool exists();
    // Deletes the updater; nothing without one.
    static void deleteInstance();

    static int getSegmentChangeDelay();
    static void setSegmentChangeDelay(int delay);

    void receiveEvSwcActivateLMS();
    void receiveEvSwcDeactivateLMS();
    void receiveEvSwcEnterRecordableSegment();
    void receiveEvSwcExitRecordableSegment();
    // An increment of SEW_LMS_CURRENT_LENGTH (mm).
    void receiveEvSwcUpdateLMSValue(const PARI::CParameterPtr& increment);

    // The recording step: the increment into the recorded segment, then where the sewing
    // stands.
    void updateLMSValue(const PARI::CParameterPtr& increment);

    int getPatternIndex() const { return m_patternIndex; }
    int getSegmentIndex() const { return m_segmentIndex; }

private:
    static USP::AElement* childAt(USP::AElement* element, int index);
    explicit CSwcLMSUpdater(OMThread* thread);
    void buildStatechart();
    void post(OMEvent* event);

    int m_patternIndex = -1;
    int m_segmentIndex = -1;
};

} // namespace SWC

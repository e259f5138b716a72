// The stitch snapshot: the stitches of the current combination as the sewing screen draws them,
// rebuilt by the pattern processor and sent on the message bus as MsgSewStitchSnapShot.
//
// Requests only mark what is due; the rebuild and the message wait for the bus client's next
// notification (send), so that several changes within one period cost one rebuild and one
// message. The first message after a request for a complete picture (or for one from the start
// of the combination) is flagged complete; the ones after it are deltas from a pattern on. The
// stitch manager also has the whole combination built here for the embroidery export
// (buildForExport), with the restricted X range widened for the time of the rebuild.
//
// Each request and each send is also a line of the call log ("SnapShot.<operation>"), which
// only tests switch on.
//
// Made and owned by the facade; runs on the sewing controller thread.
#pragma once

#include "runtime/MSBI/CSewCombinationStitches.h"
#include "sewing_control/SWC/ASwcObject.h"

namespace SWC
{

class ISewingController;

class CSwcStitchSnapShot : public ASwcObject
{
public:
    // The machine's X range in millimetres when the processor knows none.
    static constexpr double DEFAULT_MACHINE_RANGE_X = 9.0;

    // A null facade is a broken invariant.
    explicit CSwcStitchSnapShot(ISewingController* controller);

    // The next message is complete, with no patterns unless a rebuild comes before it.
    void requestComplete();
    // A rebuild from the pattern (negative: the whole combination, complete) is due.
    void requestUpdate(int pattern, int segment, int action);
    // Rebuilds when due, then posts the message when one is due.
    void send();
    // The whole combination's stitches (from the current pattern in single mode), rebuilt now;
    // null when nothing could be built. With fullRange the stitches are not cut at the
    // restricted X range. The result stays owned by the snapshot until its next rebuild.
    MSBI::CSewCombinationStitches* buildForExport(bool fullRange);

    bool isUpdatePending() const { return itsUpdatePending; }
    bool isSendPending() const { return itsSendPending; }
    bool isComplete() const { return itsComplete; }

private:
    bool rebuild(int pattern, int segment);

    int itsActionIndex = -1;
    bool itsFromStart = false;
    bool itsComplete = true;
    int itsPatternIndex = -1;
    int itsSegmentIndex = -1;
    MSBI::CSewCombinationStitchesPtr itsStitches;
    bool itsUpdatePending = false;
    bool itsSendPending = false;
    ISewingController* itsSewingController;
};

} // namespace SWC

// Keeps the derived sewing-tool ranges consistent with the mounted tools: the needle's range
// from its width, the stitch plate's range from its opening, and from these and the presser
// foot's range the range in which the needle may pierce (both openings overlap) and the range
// the needle bar may take (the piercing range narrowed by the needle). A range is a flat list
// of doubles lo1, hi1, lo2, hi2 ... in ascending order, in millimetres across the needle's
// sideways axis. Works on the last published parameters; publishes its results as parameters
// and hears its own publications. Runs on the CCV thread, where it must be made.
#pragma once

#include "parameters/PARI/CMsgPARParameterChanged.h"

#include <vector>

namespace CCV
{

class CCCVSewingToolHandler : public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedReceiver
{
public:
    using Range = std::vector<double>;

    CCCVSewingToolHandler();

    using PARI::CMsgPARParameterChanged::CMsgPARParameterChangedReceiver::receive;
    void receive(const PARI::CMsgPARParameterChanged& message) override;

    // Recomputes and publishes the piercing and needle-bar ranges.
    void updateAllowedRanges();

    // Where both ranges are open (an interval that only touches the other gives nothing).
    static Range intersect(const Range& a, const Range& b);
    // Each interval of the piercing range narrowed by the needle range's outer ends; intervals
    // that cannot hold the needle are dropped. needle holds at least two values.
    static Range needleBarRange(const Range& penetration, const Range& needle);

private:
    void publish(int id, const Range& range);

    PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender m_sender;
};

} // namespace CCV

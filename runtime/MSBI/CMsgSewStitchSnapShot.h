// The stitches of the loaded combination, from the sewing controller to the sewing screen:
// the whole combination, or only what changed since the last snapshot.
#pragma once

#include "runtime/MSBI/CMsg.h"
#include "runtime/MSBI/CSewCombinationStitches.h"

namespace MSBI
{

class CMsgSewStitchSnapShot : public CMsg
{
    MSBI_BUS_MESSAGE(CMsgSewStitchSnapShot, 36)

public:
    // Takes over source's patterns and origin; source is left without patterns.
    CMsgSewStitchSnapShot(CSewCombinationStitches& source, bool complete);

    // A copy: one more reference to the tree.
    CSewCombinationStitchesPtr getStitches() const { return m_stitches; }
    bool isComplete() const { return m_complete; }

private:
    CSewCombinationStitchesPtr m_stitches;
    bool m_complete;
};

} // namespace MSBI

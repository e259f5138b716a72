// The stitches of a finished stitch-data recalculation job.
//
// A template over the stitch list handle, so that this package needs only its name; used as
// MSBI::CMsgEbyRecalculateStitchDataResult.
#pragma once

#include "runtime/MSBI/CMsg.h"

#include <cstdint>

namespace MSBI
{

template <class StitchList> class TMsgEbyRecalculateStitchDataResult : public CMsg
{
    MSBI_BUS_MESSAGE(CMsgEbyRecalculateStitchDataResult, 13)

public:
    TMsgEbyRecalculateStitchDataResult(int32_t jobId, const StitchList& stitches)
        : m_jobId(jobId), m_stitches(stitches)
    {
    }

    int32_t getJobId() const { return m_jobId; }
    StitchList getStitches() const { return m_stitches; }

private:
    int32_t m_jobId;
    StitchList m_stitches;
};

} // namespace MSBI

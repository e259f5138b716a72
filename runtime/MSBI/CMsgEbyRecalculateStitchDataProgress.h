// How far a stitch-data recalculation job has come.
#pragma once

#include "runtime/MSBI/CMsg.h"

#include <cstdint>

namespace MSBI
{

class CMsgEbyRecalculateStitchDataProgress : public CMsg
{
    MSBI_BUS_MESSAGE(CMsgEbyRecalculateStitchDataProgress, 14)

public:
    // The next report tells more: one may go in a flood.
    bool isDroppable() const override { return true; }
    CMsgEbyRecalculateStitchDataProgress(int32_t jobId, int32_t progress)
        : m_progress(progress), m_jobId(jobId)
    {
    }

    int32_t getProgress() const { return m_progress; }
    int32_t getJobId() const { return m_jobId; }

private:
    int32_t m_progress;
    int32_t m_jobId;
};

} // namespace MSBI

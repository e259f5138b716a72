// Cancels the stitch-data recalculation job with the id.
#pragma once

#include "runtime/MSBI/CMsg.h"

namespace MSBI
{

class CMsgEbyRecalculateStitchDataAbort : public CMsg
{
    MSBI_BUS_MESSAGE(CMsgEbyRecalculateStitchDataAbort, 15)

public:
    explicit CMsgEbyRecalculateStitchDataAbort(int32_t jobId) : m_jobId(jobId) {}

    int32_t getJobId() const { return m_jobId; }

private:
    int32_t m_jobId;
};

} // namespace MSBI

// Asks for the recalculation of design stitches: a list of owned requests, each a job id, a
// stitch list and two transformations. The message only carries them; their meaning belongs
// to the embroidery design side.
//
// A template over the stitch list handle, so that this package needs only its name; used as
// MSBI::CMsgEbyRecalculateStitchData.
#pragma once

#include "runtime/MSBI/CMsg.h"

#include <cstdint>
#include <list>

namespace MSBI
{

template <class StitchList> class TMsgEbyRecalculateStitchData : public CMsg
{
    MSBI_BUS_MESSAGE(CMsgEbyRecalculateStitchData, 12)

public:
    // Two 32-bit floats.
    struct CTransform
    {
        float first;
        float second;
    };

    class CRequest
    {
    public:
        CRequest() = default;
        CRequest(int32_t jobId, const StitchList& stitches, CTransform transformB,
                 CTransform transformA)
            : m_jobId(jobId), m_stitches(stitches), m_transformA(transformA),
              m_transformB(transformB)
        {
        }

        int32_t getJobId() const { return m_jobId; }
        void setJobId(int32_t jobId) { m_jobId = jobId; }
        StitchList getStitches() const { return m_stitches; }
        void setStitches(const StitchList& stitches) { m_stitches = stitches; }
        CTransform getTransformA() const { return m_transformA; }
        void setTransformA(CTransform transform) { m_transformA = transform; }
        CTransform getTransformB() const { return m_transformB; }
        void setTransformB(CTransform transform) { m_transformB = transform; }

    private:
        int32_t m_jobId = 0;
        StitchList m_stitches;
        CTransform m_transformA{0.0f, 1.0f};
        CTransform m_transformB{1.0f, 1.0f};
    };

    using Requests = std::list<CRequest*>;

    TMsgEbyRecalculateStitchData() = default;
    // One request.
    TMsgEbyRecalculateStitchData(int32_t jobId, const StitchList& stitches, CTransform transformB,
                                 CTransform transformA)
    {
        addRequest(new CRequest(jobId, stitches, transformB, transformA));
    }
    ~TMsgEbyRecalculateStitchData() override
    {
        for (CRequest* request : m_requests)
            delete request;
    }

    // Takes ownership.
    void addRequest(CRequest* request) { m_requests.push_back(request); }
    typename Requests::const_iterator begin() const { return m_requests.begin(); }
    typename Requests::const_iterator end() const { return m_requests.end(); }

private:
    Requests m_requests;
};

} // namespace MSBI

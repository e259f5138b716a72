// The work feed of the coming stitch in millimetres, from the sewing controller's feed axis
// (one per stitch) and the script command CCmdFFYMoveToVariableMm. The handler moves there in
// the main-shaft window "FFY_Enable"; the axis counts the fabric feed present while this class
// has a receiver.
#pragma once

#include "runtime/MSGI/TMessage.h"

namespace FFYI
{

class CMsgFFYSetWorkFeedMm : public MSGI::TMessage<CMsgFFYSetWorkFeedMm>
{
    MSGI_MESSAGE(CMsgFFYSetWorkFeedMm, 8)

public:
    CMsgFFYSetWorkFeedMm() = default;
    explicit CMsgFFYSetWorkFeedMm(float feedMm) : m_feedMm(feedMm) {}

    float getFeedMm() const { return m_feedMm; }

    void serializeAttributes(SERI::ISerContext& context) override
    {
        SERI::declare(context, "FeedMm", m_feedMm);
    }

private:
    float m_feedMm = 0.0f;
};

} // namespace FFYI

// The work feed of the coming stitch for the fabric feed X, in millimetres. The sewing
// controller's fabric-feed-X axis sends it only while the class has a receiver; in this
// system none exists, so no fabric feed X is present.
#pragma once

#include "runtime/MSGI/TMessage.h"

#include <cstdint>

namespace FFXI
{

class CMsgFFXSetWorkFeedMm : public MSGI::TMessage<CMsgFFXSetWorkFeedMm>
{
    MSGI_MESSAGE(CMsgFFXSetWorkFeedMm, 8)

public:
    CMsgFFXSetWorkFeedMm() = default;
    explicit CMsgFFXSetWorkFeedMm(float feedMm) : m_feedMm(feedMm) {}

    float getFeedMm() const { return m_feedMm; }

    void serializeAttributes(SERI::ISerContext& context) override
    {
        SERI::declare(context, "FeedMm", m_feedMm);
    }

private:
    float m_feedMm = 0.0f;
};

} // namespace FFXI

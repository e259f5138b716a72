// The work feed of the coming stitch for an upper feed, in millimetres. The sewing controller's
// upper-feed axis sends it only while the class has a receiver; in this system none exists, so
// no upper feed is present. Each delivery keeps its feed as the class-wide last feed
// (getLastFeedMm), under the channel's mutex, before the receivers get it; the pool is larger,
// as for every per-stitch request.
#pragma once

#include "runtime/MSGI/TMessage.h"

namespace UFYI
{

class CMsgUFYSetWorkFeedMm : public MSGI::TMessage<CMsgUFYSetWorkFeedMm>
{
    MSGI_MESSAGE(CMsgUFYSetWorkFeedMm, 32)

public:
    // A state whose last value is kept: never dropped for a full queue.
    bool keepsState() const override { return true; }
    CMsgUFYSetWorkFeedMm() = default;
    explicit CMsgUFYSetWorkFeedMm(float feedMm) : m_feedMm(feedMm) {}

    float getFeedMm() const { return m_feedMm; }
    // The feed of the last delivered message; 0 before the first one.
    static float getLastFeedMm();
    // Back to 0; for tests that start afresh in one process.
    static void resetLastFeedMm();

    bool deliverToReceivers(MSGI::IMsgReceiverList& receivers, MSGI::IMsgReceiver* target) override;

    void serializeAttributes(SERI::ISerContext& context) override
    {
        SERI::declare(context, "FeedMm", m_feedMm);
    }

private:
    float m_feedMm = 0.0f;
};

} // namespace UFYI

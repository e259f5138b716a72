// The range of an upper feed's coming work feeds (mm) and the largest stroke between two of
// them, from the sewing controller's upper-feed axis. Each delivery keeps its bounds as the
// class-wide current bounds (getCurrentMaxTraversingRangeMm) before the receivers get it. The
// stored form carries the class-wide bounds as its last two attributes,
// "CurrentMaxTraversingRangeMmLowerBound" and "CurrentMaxTraversingRangeMmUpperBound": writing
// a message writes the current bounds, reading one sets them. The bounds are guarded by the
// channel's mutex, which the channel holds while it delivers; reading and writing take it.
#pragma once

#include "runtime/MSGI/TMessage.h"

namespace UFYI
{

class CMsgUFYSetMaxTraversingRangeMm : public MSGI::TMessage<CMsgUFYSetMaxTraversingRangeMm>
{
    MSGI_MESSAGE(CMsgUFYSetMaxTraversingRangeMm, 8)

public:
    CMsgUFYSetMaxTraversingRangeMm() = default;
    CMsgUFYSetMaxTraversingRangeMm(float lowerBound, float upperBound, float maxStroke)
        : m_lowerBound(lowerBound), m_upperBound(upperBound), m_maxStroke(maxStroke)
    {
    }

    void getMaxTraversingRangeMm(float& lowerBound, float& upperBound) const
    {
        lowerBound = m_lowerBound;
        upperBound = m_upperBound;
    }
    float getMaxStroke() const { return m_maxStroke; }

    // The bounds of the last delivered or read message; 0 and 0 before the first one.
    static void getCurrentMaxTraversingRangeMm(float& lowerBound, float& upperBound);
    // Back to 0 and 0; for tests that start afresh in one process.
    static void resetCurrentMaxTraversingRangeMm();

    bool deliverToReceivers(MSGI::IMsgReceiverList& receivers, MSGI::IMsgReceiver* target) override;
    void read(SERI::IInputStreamer& streamer) override;
    void write(SERI::IOutputStreamer& streamer) override;

    void serializeAttributes(SERI::ISerContext& context) override
    {
        SERI::declare(context, "MaxTraversingRangeMmLowerBound", m_lowerBound);
        SERI::declare(context, "MaxTraversingRangeMmUpperBound", m_upperBound);
        SERI::declare(context, "MaxStroke", m_maxStroke);
        SERI::declare(context, "CurrentMaxTraversingRangeMmLowerBound", m_currentLowerBound);
        SERI::declare(context, "CurrentMaxTraversingRangeMmUpperBound", m_currentUpperBound);
    }

private:
    float m_lowerBound = 0.0f;
    float m_upperBound = 0.0f;
    float m_maxStroke = 0.0f;
    // The class-wide bounds as this message was last written or read.
    float m_currentLowerBound = 0.0f;
    float m_currentUpperBound = 0.0f;
};

} // namespace UFYI

// The range of the coming work feeds (mm) and the largest stroke between two of them, from the
// sewing controller's feed axis. The handler keeps the window "FFY_Enable" open as long as the
// largest move in that range needs; its speed limiter caps the main shaft for long feeds.
#pragma once

#include "runtime/MSGI/TMessage.h"

namespace FFYI
{

class CMsgFFYSetMaxTraversingRangeMm : public MSGI::TMessage<CMsgFFYSetMaxTraversingRangeMm>
{
    MSGI_MESSAGE(CMsgFFYSetMaxTraversingRangeMm, 8)

public:
    CMsgFFYSetMaxTraversingRangeMm() = default;
    CMsgFFYSetMaxTraversingRangeMm(float lowerBound, float upperBound, float maxStroke)
        : m_lowerBound(lowerBound), m_upperBound(upperBound), m_maxStroke(maxStroke)
    {
    }

    float getMaxTraversingRangeMmLowerBound() const { return m_lowerBound; }
    float getMaxTraversingRangeMmUpperBound() const { return m_upperBound; }
    void getMaxTraversingRangeMm(float& lowerBound, float& upperBound) const
    {
        lowerBound = m_lowerBound;
        upperBound = m_upperBound;
    }
    float getMaxStroke() const { return m_maxStroke; }

    void serializeAttributes(SERI::ISerContext& context) override
    {
        SERI::declare(context, "MaxTraversingRangeMmLowerBound", m_lowerBound);
        SERI::declare(context, "MaxTraversingRangeMmUpperBound", m_upperBound);
        SERI::declare(context, "MaxStroke", m_maxStroke);
    }

private:
    float m_lowerBound = 0.0f;
    float m_upperBound = 0.0f;
    float m_maxStroke = 0.0f;
};

} // namespace FFYI

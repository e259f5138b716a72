// The largest needle stroke ahead (MaxStroke, mm), from the sewing controller's needle-position
// axis: the handler asks the main shaft to keep its window open as long as a move of that size
// needs. The range bounds go with it; the handler does not use them.
#pragma once

#include "runtime/MSGI/TMessage.h"

namespace NPXI
{

class CMsgNPXSetMaxTraversingRangeMm : public MSGI::TMessage<CMsgNPXSetMaxTraversingRangeMm>
{
    MSGI_MESSAGE(CMsgNPXSetMaxTraversingRangeMm, 8)

public:
    CMsgNPXSetMaxTraversingRangeMm() = default;
    CMsgNPXSetMaxTraversingRangeMm(float lowerBound, float upperBound, float maxStroke)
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

} // namespace NPXI

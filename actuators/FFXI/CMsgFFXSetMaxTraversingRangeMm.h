// The range of the fabric feed X's coming work feeds (mm) and the largest stroke between two
// of them, from the sewing controller's fabric-feed-X axis. No component receives it.
#pragma once

#include "runtime/MSGI/TMessage.h"

#include <cstdint>

namespace FFXI
{

class CMsgFFXSetMaxTraversingRangeMm : public MSGI::TMessage<CMsgFFXSetMaxTraversingRangeMm>
{
    MSGI_MESSAGE(CMsgFFXSetMaxTraversingRangeMm, 8)

public:
    CMsgFFXSetMaxTraversingRangeMm() = default;
    CMsgFFXSetMaxTraversingRangeMm(float lowerBound, float upperBound, float maxStroke)
        : m_lowerBound(lowerBound), m_upperBound(upperBound), m_maxStroke(maxStroke)
    {
    }

    float getMaxTraversingRangeMmLowerBound() const { return m_lowerBound; }
    float getMaxTraversingRangeMmUpperBound() const { return m_upperBound; }
    float getMaxStroke() const { return m_maxStroke; }
    void getMaxTraversingRangeMm(float& lowerBound, float& upperBound) const
    {
        lowerBound = m_lowerBound;
        upperBound = m_upperBound;
    }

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

} // namespace FFXI

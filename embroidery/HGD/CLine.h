// A line of a hoop description: a start and an end point that the line owns and that reading
// fills in place.
#pragma once

#include "embroidery/HGD/CPoint.h"

namespace HGD
{

class CLine : public SERI::AComplexType
{
public:
    static constexpr const char* className = "CLine";

    CLine() = default;
    CLine(const CPoint& start, const CPoint& end) : m_start(start), m_end(end) {}

    void getStartPoint(CPoint& out) const { out = m_start; }
    void getEndPoint(CPoint& out) const { out = m_end; }

    const char* getName() const override { return className; }
    void serializeAttributes(SERI::ISerContext& context) override;

private:
    CPoint m_start;
    CPoint m_end;
};

} // namespace HGD

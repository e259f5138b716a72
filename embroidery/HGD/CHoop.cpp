/*
 * Reads a hoop description field by field and answers whether a point lies in the hoop. The
 * outline is the source: computeEdges turns its lines into half-planes in a frame centred on the
 * embroidery field, and isInside moves a point into the same frame and tests it against them. The
 * edges are derived and not stored, so computeEdges has to run after the outline was filled or
 * changed.
 */
#include "embroidery/HGD/CHoop.h"

#include "embroidery/HGD/HGDTraceZone.h"
#include "serialisation/SERI/Declare.h"

#include <cmath>
#include <cstdlib>
#include <string>

namespace HGD
{

// The collections keep this hoop as their factory, so the lines they read are made by create
// below.
CHoop::CHoop(uint16_t id)
    : m_outline(this), m_gridVertical(this), m_gridHorizontal(this), m_crossHair(this)
{
    setObjectId(id);
}

CHoop::~CHoop() = default;

// The ids above 100 are listed ids plus 100, but 1 and 2 have no such partner: 101 and 102 answer
// false.
bool CHoop::isKnownId(int id)
{
    switch (id)
    {
    case 1:
    case 2:
    case 5:
    case 6:
    case 7:
    case 9:
    case 10:
    case 11:
    case 13:
    case 14:
    case 15:
    case 105:
    case 106:
    case 107:
    case 109:
    case 110:
    case 111:
    case 113:
    case 114:
    case 115:
        return true;
    default:
        return false;
    }
}

SERI::IComplexType* CHoop::create(const std::string& name)
{
    if (name == CLine::className)
        return new CLine();
    if (name == CPoint::className)
        return new CPoint();
    if (name == CLineCollection::className)
        return new CLineCollection(this);
    // Stored data naming another class: the read fails and the description is not loaded.
    reportHoopDataError(getObjectId(), "unknown class \"" + name + "\" in the description");
    return nullptr;
}

void CHoop::serializeHoopAttributes(SERI::ISerContext& context)
{
    SERI::declare(context, "Size", m_size);
    SERI::declare(context, "VerticalOffset", m_verticalOffset);
    SERI::declare(context, "StartPoint", m_startPoint);
    SERI::declare(context, "BobbinChange", m_bobbinChange);
    SERI::declare(context, "HoopCentre", m_hoopCentre);
    SERI::declare(context, "Outline", m_outline);
    SERI::declare(context, "GridVertical", m_gridVertical);
    SERI::declare(context, "GridHorizontal", m_gridHorizontal);
    SERI::declare(context, "CrossHair", m_crossHair);
}

void CHoop::serializeAttributes(SERI::ISerContext& context)
{
    serializeHoopAttributes(context);
}

void CHoop::toCentred(int x, int y, int& cx, int& cy) const
{
    // With size (1000, 2000) and offset 100 the point (500, 1100) becomes (0, 0). The casts cut
    // the result to 16 bits, as CPoint does.
    cx = static_cast<int16_t>(x - m_size.getX() / 2);
    cy = static_cast<int16_t>(y - m_size.getY() / 2 - m_verticalOffset);
}

void CHoop::computeEdges()
{
    m_edges.clear();
    for (const auto& line : m_outline.getLines())
    {
        CPoint start;
        CPoint end;
        line->getStartPoint(start);
        line->getEndPoint(end);
        int ax, ay, bx, by;
        toCentred(start.getX(), start.getY(), ax, ay);
        toCentred(end.getX(), end.getY(), bx, by);
        // Has to come before the ax == bx test, which would take a single point for a vertical
        // line.
        if (ax == bx && ay == by)
        {
            reportHoopDataError(getObjectId(), "outline line with equal ends at (" +
                                                   std::to_string(start.getX()) + ", " +
                                                   std::to_string(start.getY()) + ") left out");
            continue;
        }
        CHoopEdge edge;
        if (ax == bx)
        {
            // The side of the centre decides, not the drawing direction: ax = -500 gives normal
            // -1000 and distance 500000, so x = -500 is inside and x = -501 is not.
            edge.normalX = ax >= 0 ? EDGE_SCALE : -EDGE_SCALE;
            edge.distance = std::abs(ax) * EDGE_SCALE;
        }
        else if (ay == by)
        {
            edge.normalY = ay >= 0 ? EDGE_SCALE : -EDGE_SCALE;
            edge.distance = std::abs(ay) * EDGE_SCALE;
        }
        else
        {
            // In single precision, as the stored edges were always computed.
            const float dx = static_cast<float>(bx - ax);
            const float dy = static_cast<float>(by - ay);
            // (u, t) is perpendicular to the line, as u * dx + t * dy = 0; neither divisor is zero
            // here. dx = 300, dy = 400 gives the unit normal (0.8, -0.6).
            const float u = 1.0f / dx;
            const float t = -1.0f / dy;
            const float len = std::sqrt(u * u + t * t);
            const float nx = u / len;
            const float ny = t / len;
            edge.normalX = static_cast<int>(nx * EDGE_SCALE);
            edge.normalY = static_cast<int>(ny * EDGE_SCALE);
            if (nx * dy - ny * dx > 0)
            {
                edge.normalX = -edge.normalX;
                edge.normalY = -edge.normalY;
            }
            edge.distance = static_cast<int>(
                std::fabs(static_cast<float>(ax) * nx + static_cast<float>(ay) * ny) *
                static_cast<float>(EDGE_SCALE));
        }
        m_edges.push_back(edge);
    }
}

bool CHoop::isInside(int x, int y)
{
    // Without this test the loop would meet no refusing edge and answer true.
    if (m_edges.empty())
        return false;
    int cx, cy;
    toCentred(x, y, cx, cy);
    for (const CHoopEdge& edge : m_edges)
        if (!edge.hasInside(cx, cy))
            return false;
    return true;
}

int CHoop::getHoopIdAt(const CPoint& point)
{
    // Since 1 is itself a known id, the answer 1 does not tell a hit in hoop 1 from a miss.
    if (isInside(point) && isKnownId(getObjectId()))
        return getObjectId();
    return DEFAULT_HOOP_ID;
}

} // namespace HGD

/*
 * Answers the inside test of a three-position hoop by asking its part hoops, which are read and
 * written along with it.
 */
#include "embroidery/HGD/CVastoHoop.h"

#include "serialisation/SERI/Declare.h"

namespace HGD
{

CVastoHoop::CVastoHoop(uint16_t id)
    : CHoop(id), m_lower(new CHoop(id == 106 ? 107 : 7)), m_middle(new CHoop(id == 106 ? 109 : 9)),
      m_upper(new CHoop(id == 106 ? 111 : 11))
{
}

CVastoHoop::~CVastoHoop() = default;

void CVastoHoop::serializeAttributes(SERI::ISerContext& context)
{
    serializeHoopAttributes(context);
    SERI::declare(context, "MiddleHoop", *m_middle);
    SERI::declare(context, "UpperHoop", *m_upper);
    SERI::declare(context, "LowerHoop", *m_lower);
}

void CVastoHoop::computeEdges()
{
    // The base version is not called, so the whole hoop's own edge list stays empty.
    m_lower->computeEdges();
    m_middle->computeEdges();
    m_upper->computeEdges();
}

bool CVastoHoop::isInside(int x, int y)
{
    return m_lower->isInside(x, y) || m_middle->isInside(x, y) || m_upper->isInside(x, y);
}

int CVastoHoop::getHoopIdAt(const CPoint& point)
{
    // Where parts overlap, the first hit wins: lower, then middle, then upper.
    for (const CHoopPtr* part : {&m_lower, &m_middle, &m_upper})
        if ((*part)->isInside(point))
            return (*part)->getObjectId();
    return DEFAULT_HOOP_ID;
}

} // namespace HGD

/*
 * Divides a point and declares its coordinates to the serialiser.
 */
#include "embroidery/HGD/CPoint.h"

#include "serialisation/SERI/Declare.h"
#include "serialisation/TCSI/assertionFailed.h"

namespace HGD
{

CPoint CPoint::operator/(int divisor) const
{
    TCSI_ASSERT(divisor != 0);
    // Each quotient is truncated by itself: (-7, 7) / 2 gives (-3, 3).
    return CPoint(m_x / divisor, m_y / divisor);
}

void CPoint::serializeAttributes(SERI::ISerContext& context)
{
    SERI::declare(context, "X", m_x);
    SERI::declare(context, "Y", m_y);
}

} // namespace HGD

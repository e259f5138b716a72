#include "embroidery/UEPI/CRect.h"

#include <algorithm>

namespace UEPI
{

CRect CRect::unite(const CRect& other)
{
    left = std::min(left, other.left);
    right = std::max(right, other.right);
    bottom = std::min(bottom, other.bottom);
    top = std::max(top, other.top);
    return *this;
}

bool CRect::intersects(const CRect& other) const
{
    return other.left <= right && other.top >= bottom && other.bottom <= top && other.right >= left;
}

void CRect::offset(int dx, int dy)
{
    left += dx;
    right += dx;
    bottom += dy;
    top += dy;
}

} // namespace UEPI

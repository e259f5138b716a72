/*
 * Implements the rectangle as four public floats that callers may also write directly, which is
 * why most operations put the sides in order before they use them. Constructors, assignment,
 * unite, translate and inflate go through normalize; contains and extend take the sides as they
 * stand. The united and translated forms work on a copy and leave the original alone.
 */
#include "pattern_model/USP/CFloatRect.h"

#include <utility>

namespace USP
{

// The points may be any two opposite corners: (5, 1) and (2, 4) first give left 5 and right 2,
// which normalize swaps, leaving x 2 to 5 and y 1 to 4.
CFloatRect::CFloatRect(const CFloatPoint& p1, const CFloatPoint& p2)
    : top(p2.y), left(p1.x), right(p2.x), bottom(p1.y)
{
    normalize();
}

CFloatRect::CFloatRect(float l, float b, float r, float t) : top(t), left(l), right(r), bottom(b)
{
    normalize();
}

CFloatRect::CFloatRect(const CFloatRect& other)
    : top(other.top), left(other.left), right(other.right), bottom(other.bottom)
{
    // A copy is therefore ordered even if the source's sides were written the wrong way round.
    normalize();
}

CFloatRect& CFloatRect::operator=(const CFloatRect& other)
{
    top = other.top;
    left = other.left;
    right = other.right;
    bottom = other.bottom;
    normalize();
    return *this;
}

void CFloatRect::normalize()
{
    if (left > right)
    {
        std::swap(left, right);
    }
    if (bottom > top)
    {
        std::swap(bottom, top);
    }
}

bool CFloatRect::contains(const CFloatPoint& point) const
{
    // Points on the edges count as inside. With left greater than right no x can pass, so an
    // unordered rectangle contains nothing.
    return left <= point.x && point.x <= right && bottom <= point.y && point.y <= top;
}

void CFloatRect::extend(const CFloatPoint& point)
{
    if (point.x < left)
    {
        left = point.x;
    }
    if (point.x > right)
    {
        right = point.x;
    }
    if (point.y < bottom)
    {
        bottom = point.y;
    }
    if (point.y > top)
    {
        top = point.y;
    }
}

void CFloatRect::extend(const CFloatRect& other)
{
    extend(other.getLowerLeft());
    extend(other.getUpperRight());
}

void CFloatRect::unite(const CFloatRect& other)
{
    normalize();
    // Both sides of the other rectangle are tried against both limits, so it need not be ordered.
    // A zero rectangle counts as the origin, not as empty: united with x 2 to 3 it spans x 0 to 3.
    for (float x : {other.left, other.right})
    {
        left = x < left ? x : left;
        right = x > right ? x : right;
    }
    for (float y : {other.bottom, other.top})
    {
        bottom = y < bottom ? y : bottom;
        top = y > top ? y : top;
    }
}

CFloatRect CFloatRect::united(const CFloatRect& other) const
{
    CFloatRect result(*this);
    result.unite(other);
    return result;
}

void CFloatRect::translate(const CFloatPoint& offset)
{
    normalize();
    left += offset.x;
    right += offset.x;
    bottom += offset.y;
    top += offset.y;
}

CFloatRect CFloatRect::translated(const CFloatPoint& offset) const
{
    CFloatRect result(*this);
    result.translate(offset);
    return result;
}

void CFloatRect::translateBack(const CFloatPoint& offset)
{
    normalize();
    left -= offset.x;
    right -= offset.x;
    bottom -= offset.y;
    top -= offset.y;
}

CFloatRect CFloatRect::translatedBack(const CFloatPoint& offset) const
{
    CFloatRect result(*this);
    result.translateBack(offset);
    return result;
}

void CFloatRect::inflate(double dx, double dy)
{
    const auto fx = static_cast<float>(dx);
    const auto fy = static_cast<float>(dy);
    normalize();
    left -= fx;
    bottom -= fy;
    right += fx;
    top += fy;
}

void CFloatRect::inflate(double l, double b, double r, double t)
{
    normalize();
    // The sum is formed in double and rounded to float once, whereas the two-argument form rounds
    // the amounts first.
    left = static_cast<float>(left - l);
    bottom = static_cast<float>(bottom - b);
    right = static_cast<float>(right + r);
    top = static_cast<float>(top + t);
}

} // namespace USP

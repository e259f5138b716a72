/*
 * Changes a two-row matrix and its size factors in place. translate, rotate and scale act after
 * the existing mapping, while compose and mirror put the new step before it. The order of calls
 * therefore matters: translate(5, 0) and then scale(2, 2) gives tx 10, the other order gives tx 5.
 */
#include "embroidery/UEPI/CTransformation.h"

#include <cmath>

namespace UEPI
{

void CTransformation::translate(int dx, int dy)
{
    tx += dx;
    ty += dy;
}

void CTransformation::rotate(int cx, int cy, double degrees)
{
    const double theta = degrees * 3.141592653589793 / 180.0;
    double cs = std::cos(theta);
    double sn = std::sin(theta);
    // Rounding can leave the sine and cosine a hair off unit length; dividing by that length keeps
    // repeated rotations from slowly resizing the design.
    const double norm = std::sqrt(cs * cs + sn * sn);
    cs /= norm;
    sn /= norm;
    // Each new row mixes both old rows, so the old values must be kept until all four are
    // computed.
    const double a0 = a, b0 = b, c0 = c, d0 = d;
    a = cs * a0 - sn * c0;
    c = sn * a0 + cs * c0;
    b = cs * b0 - sn * d0;
    d = sn * b0 + cs * d0;
    // The offset turns about the centre too: with tx 20, ty 0 and 90 degrees about (10, 0), u is
    // 10 and v is 0, which gives tx 10 and ty 10.
    const double u = tx - cx;
    const double v = ty - cy;
    tx = cs * u - sn * v + cx;
    ty = sn * u + cs * v + cy;
}

void CTransformation::scale(double sx, double sy)
{
    scaleX = sx > 0 ? sx : 1.0;
    scaleY = sy > 0 ? sy : 1.0;
    a *= sx;
    b *= sx;
    tx *= sx;
    c *= sy;
    d *= sy;
    ty *= sy;
}

CTransformation& CTransformation::compose(const CTransformation& o)
{
    // For a pure move the four matrix terms would not change, so just the offset is mapped through
    // them.
    if (o.a == 1.0 && o.b == 0.0 && o.c == 0.0 && o.d == 1.0)
    {
        tx += a * o.tx + b * o.ty;
        ty += c * o.tx + d * o.ty;
    }
    else
    {
        const double a0 = a, b0 = b, c0 = c, d0 = d;
        a = a0 * o.a + b0 * o.c;
        b = a0 * o.b + b0 * o.d;
        tx = a0 * o.tx + b0 * o.ty + tx;
        c = c0 * o.a + d0 * o.c;
        d = c0 * o.b + d0 * o.d;
        ty = c0 * o.tx + d0 * o.ty + ty;
    }
    scaleX *= o.scaleX;
    scaleY *= o.scaleY;
    return *this;
}

double CTransformation::determinant() const
{
    return a * d - b * c;
}

CTransformation CTransformation::invert()
{
    const double det = determinant();
    if (det != 0.0)
    {
        const double a0 = a, b0 = b, c0 = c, d0 = d, tx0 = tx, ty0 = ty;
        a = d0 / det;
        b = -b0 / det;
        tx = (b0 * ty0 - tx0 * d0) / det;
        c = -c0 / det;
        d = a0 / det;
        ty = (tx0 * c0 - a0 * ty0) / det;
        scaleX = 1.0;
        scaleY = 1.0;
    }
    return *this;
}

void CTransformation::mirror(int cx, int cy, bool mirrorX, bool mirrorY)
{
    if (!mirrorX && !mirrorY)
        return;
    CTransformation reflection;
    if (mirrorX)
    {
        reflection.a = -1.0;
        // Reflecting about x = cx maps x to 2·cx - x: with cx 50, 30 becomes 70.
        reflection.tx = 2.0 * cx;
    }
    if (mirrorY)
    {
        reflection.d = -1.0;
        reflection.ty = 2.0 * cy;
    }
    const double sx = scaleX, sy = scaleY;
    compose(reflection);
    scaleX = sx;
    scaleY = sy;
}

} // namespace UEPI

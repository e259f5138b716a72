#include "ui_embroidery/UICEby/CStitchRaster.h"

#include "platform/peg/PegBitmap.h"
#include "ui_embroidery/UICEby/CHoopViewTransform.h"
#include "ui_framework/UIF/CUIFBitmapDrawer.h"

#include <cmath>

namespace UICEby
{

CHoopViewMapping::SAxis::SAxis(int hoopCentre_, int numerator_, int denominator, int screenCentre_)
    : hoopCentre(hoopCentre_), numerator(numerator_),
      divisor(denominator < 0 ? 0 - static_cast<uint64_t>(static_cast<int64_t>(denominator))
                              : static_cast<uint64_t>(denominator)),
      reciprocal(divisor > 1 ? UINT64_MAX / divisor + 1 : 0),
      negative(denominator < 0 ? UINT64_MAX : 0), screenCentre(screenCentre_)
{
}

CHoopViewMapping::CHoopViewMapping(const CHoopViewTransform& transform)
    : m_x(transform.getHoopCentreX(), transform.getNumeratorX(), transform.getDenominatorX(),
          transform.getScreenCentreX()),
      m_y(transform.getHoopCentreY(), transform.getNumeratorY(), transform.getDenominatorY(),
          transform.getScreenCentreY())
{
}

CStitchRaster::CStitchRaster(PegBitmap& bitmap, uint16_t ground) : CStitchRaster(bitmap)
{
    filled(ground);
}

CStitchRaster::CStitchRaster(PegBitmap& bitmap)
    : m_bitmap(bitmap), m_pixels(reinterpret_cast<uint16_t*>(const_cast<uint8_t*>(bitmap.pixels))),
      m_width(bitmap.width), m_height(bitmap.height)
{
}

void CStitchRaster::filled(uint16_t ground)
{
    m_known = true;
    m_ground = ground;
    m_areaCount = 0;
    m_shadingCount = 0;
}

// Liang-Barsky: each edge narrows the part of the segment inside, which is then drawn between
// its rounded ends (a zoomed view puts stitches far outside).
void CStitchRaster::clippedLine(int x0, int y0, int x1, int y1, uint16_t colour)
{
    const int right = m_width - 1;
    const int bottom = m_height - 1;
    const double fx = x0, fy = y0;
    const double dx = static_cast<double>(x1) - x0;
    const double dy = static_cast<double>(y1) - y0;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {fx, right - fx, fy, bottom - fy};
    double t0 = 0.0, t1 = 1.0;
    for (int i = 0; i < 4; ++i)
    {
        if (p[i] == 0.0)
        {
            if (q[i] < 0.0)
                return;
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0.0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
        if (t0 > t1)
            return;
    }
    run<false>(std::clamp(static_cast<int>(std::lround(fx + t0 * dx)), 0, right),
               std::clamp(static_cast<int>(std::lround(fy + t0 * dy)), 0, bottom),
               std::clamp(static_cast<int>(std::lround(fx + t1 * dx)), 0, right),
               std::clamp(static_cast<int>(std::lround(fy + t1 * dy)), 0, bottom), colour);
}

void CStitchRaster::wrote(std::initializer_list<uint16_t> colours, int left, int top, int right,
                          int bottom)
{
    left = std::max(left, 0);
    top = std::max(top, 0);
    right = std::min(right, m_width - 1);
    bottom = std::min(bottom, m_height - 1);
    if (left > right || top > bottom)
        return;
    const PegRect area(left, top, right, bottom);
    changed(area);
    for (uint16_t colour : colours)
        mark(colour, area);
}

void CStitchRaster::changed(const PegRect& area)
{
    for (size_t i = 0; i < m_shadingCount; ++i)
        m_shadings[i].changed |= area;
}

PegRect CStitchRaster::areaOf(uint16_t colour) const
{
    if (!m_known || colour == m_ground)
        return whole();
    for (size_t i = 0; i < m_areaCount; ++i)
        if (m_areas[i].colour == colour)
            return m_areas[i].area;
    return PegRect();
}

PegRect CStitchRaster::drawnArea() const
{
    if (!m_known || m_ground != UIF::CUIFBitmapDrawer::Transparent)
        return whole();
    PegRect area;
    for (size_t i = 0; i < m_areaCount; ++i)
        if (m_areas[i].colour != UIF::CUIFBitmapDrawer::Transparent)
            area |= m_areas[i].area;
    return area;
}

void CStitchRaster::mark(uint16_t colour, const PegRect& area)
{
    if (!m_known || colour == m_ground || area.isEmpty())
        return;
    for (size_t i = 0; i < m_areaCount; ++i)
        if (m_areas[i].colour == colour)
        {
            m_areas[i].area |= area;
            return;
        }
    // More colours than the table holds: from now on every colour may be anywhere.
    if (m_areaCount == kColours)
    {
        m_known = false;
        return;
    }
    m_areas[m_areaCount++] = SArea{colour, area};
}

// A pass writes the neighbours of the centres it visits.
PegRect CStitchRaster::grown(const PegRect& area) const
{
    if (area.isEmpty())
        return area;
    return PegRect(area.left - 1, area.top - 1, area.right + 1, area.bottom + 1) & whole();
}

void CStitchRaster::shadeBackward(uint16_t a, uint16_t b, uint16_t colour)
{
    const PegRect centres = areaOf(a);
    UIF::CUIFBitmapDrawer(&m_bitmap).shadeBackward(a, b, colour, centres);
    changed(grown(centres));
    mark(colour, grown(centres));
}

void CStitchRaster::shadeForward(uint16_t a, uint16_t b, uint16_t colour)
{
    const PegRect centres = areaOf(a);
    UIF::CUIFBitmapDrawer(&m_bitmap).shadeForward(a, b, colour, centres);
    changed(grown(centres));
    mark(colour, grown(centres));
}

// After shadeBackward(a, b, dark) and shadeForward(a, b, b), every right and lower neighbour of
// a pixel of a is a, b or dark, and every upper and left one a or b (the passes never write a
// when the three colours differ). Passes again over unchanged pixels find those values and
// write none but dark over dark: only a centre in or next to a change can change a pixel.
void CStitchRaster::shade(uint16_t a, uint16_t b, uint16_t dark)
{
    SShading* last = nullptr;
    if (m_known && a != b && a != dark && b != dark)
        for (size_t i = 0; i < m_shadingCount; ++i)
            if (m_shadings[i].a == a && m_shadings[i].b == b && m_shadings[i].dark == dark)
                last = &m_shadings[i];
    if (last == nullptr)
    {
        shadeBackward(a, b, dark);
        shadeForward(a, b, b);
        // Remembered only where the pixels are known: an unknown bitmap gets whole passes.
        if (m_known && a != b && a != dark && b != dark && m_shadingCount < kShadings)
            m_shadings[m_shadingCount++] = SShading{a, b, dark, PegRect()};
        return;
    }
    UIF::CUIFBitmapDrawer drawer(&m_bitmap);
    // The backward pass writes the changes the forward one then has to look around.
    const PegRect backward = areaOf(a) & grown(last->changed);
    drawer.shadeBackward(a, b, dark, backward);
    changed(grown(backward));
    mark(dark, grown(backward));
    const PegRect forward = areaOf(a) & grown(last->changed);
    drawer.shadeForward(a, b, b, forward);
    changed(grown(forward));
    mark(b, grown(forward));
    last->changed = PegRect();
}

void CStitchRaster::outline(uint16_t colour)
{
    const PegRect centres = drawnArea();
    UIF::CUIFBitmapDrawer(&m_bitmap).outline(colour, centres);
    changed(grown(centres));
    mark(colour, grown(centres));
}

// Only a pixel next to one of another value changes, and one of any two differing pixels is
// not transparent.
void CStitchRaster::smooth()
{
    UIF::CUIFBitmapDrawer(&m_bitmap).smooth(grown(drawnArea()));
    // Mixed colours from now on.
    m_known = false;
    m_shadingCount = 0;
}

} // namespace UICEby

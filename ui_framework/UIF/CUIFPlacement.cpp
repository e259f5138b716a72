#include "ui_framework/UIF/CUIFPlacement.h"

namespace UIF
{

namespace
{
// One axis, in the 16-bit arithmetic of the screen's coordinates.
int16_t place(int align, int16_t low, int16_t high, int size, int16_t offset)
{
    const int16_t span = static_cast<int16_t>(high - low + 1);
    switch (align)
    {
    case CUIFPlacement::eLeft:
        return static_cast<int16_t>(low + offset);
    case CUIFPlacement::eCentre:
        return static_cast<int16_t>(low + static_cast<int16_t>(span - size) / 2);
    case CUIFPlacement::eRight:
        return static_cast<int16_t>(high - size - offset);
    default:
        return low;
    }
}
} // namespace

PegRect CUIFPlacement::computeRect(const PegRect& area, int width, int height,
                                   PegRect* remaining) const
{
    const int16_t x = place(m_horizontalAlign, area.left, area.right, width, m_horizontalOffset);
    const int16_t y = place(m_verticalAlign, area.top, area.bottom, height, m_verticalOffset);
    const PegRect result(x, y, x + width - 1, y + height - 1);
    if (!remaining)
        return result;
    if (!m_shrink)
    {
        *remaining = area;
        return result;
    }
    if (m_horizontalAlign == eLeft)
        remaining->left = result.right;
    else if (m_horizontalAlign == eRight)
        remaining->right = result.left;
    else if (m_horizontalAlign == eCentre)
    {
        if (m_verticalAlign == eMiddle)
            remaining->left = result.right;
        if (m_verticalAlign == eTop || m_verticalAlign == eMiddle)
            remaining->top = result.bottom;
        else if (m_verticalAlign == eBottom)
            remaining->bottom = result.top;
    }
    return result;
}

} // namespace UIF

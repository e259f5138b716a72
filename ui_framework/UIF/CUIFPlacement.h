// Where an item (a bitmap, a text) goes inside a widget's area: horizontal and vertical alignment
// with offsets, and whether the item's side is cut off the area that remains, so that the next
// item goes beside it. A plain value.
#pragma once

#include "platform/peg/PegRect.h"

#include <cstdint>

namespace UIF
{

class CUIFPlacement
{
public:
    enum EAlign
    {
        eLeft = 0,
        eTop = 0,
        eCentre = 1,
        eMiddle = 1,
        eRight = 2,
        eBottom = 2,
    };

    // Centred, in the middle, no offsets, shrinking.
    CUIFPlacement() = default;
    CUIFPlacement(int horizontalAlign, int16_t horizontalOffset, int verticalAlign,
                  int16_t verticalOffset, bool shrink)
        : m_shrink(shrink ? 1 : 0), m_horizontalAlign(horizontalAlign),
          m_horizontalOffset(horizontalOffset), m_verticalAlign(verticalAlign),
          m_verticalOffset(verticalOffset)
    {
    }

    // The item's rectangle in area. With remaining given: without shrink it becomes the area;
    // with shrink the placed side is cut off it, sharing the cut edge.
    PegRect computeRect(const PegRect& area, int width, int height, PegRect* remaining) const;

    bool getShrink() const { return m_shrink != 0; }
    void setShrink(bool shrink) { m_shrink = shrink ? 1 : 0; }
    int getHorizontalAlign() const { return m_horizontalAlign; }
    int16_t getHorizontalOffset() const { return m_horizontalOffset; }
    int getVerticalAlign() const { return m_verticalAlign; }
    int16_t getVerticalOffset() const { return m_verticalOffset; }

    bool operator==(const CUIFPlacement&) const = default;

private:
    uint8_t m_shrink = 1;
    int m_horizontalAlign = eCentre;
    int16_t m_horizontalOffset = 0;
    int m_verticalAlign = eMiddle;
    int16_t m_verticalOffset = 0;
};

} // namespace UIF

// A provider without a picture: it always draws its stand-in, a rectangle of a set size placed
// inside the thing, framed in one colour and filled with another. Window thread only.
#pragma once

#include "ui_framework/UIF/CUIFColor.h"
#include "ui_framework/UIF/CUIFPlacement.h"
#include "ui_framework/UIF/IUIFBitmapProvider.h"

#include <cstdint>

namespace UIF
{

class CUIFColorBitmapProvider : public IUIFBitmapProvider
{
public:
    CUIFColorBitmapProvider() = default;
    CUIFColorBitmapProvider(const CUIFColor& fill, const CUIFColor& frame,
                            const CUIFPlacement& placement);

    PegBitmap* getBitmap() override { return nullptr; }
    void drawMissing(PegThing* thing) override;

    void setPlacement(const CUIFPlacement& placement) { m_placement = placement; }
    void setColor(const CUIFColor& fill) { m_fill = fill; }
    void setFrameColor(const CUIFColor& frame) { m_frame = frame; }
    void setSize(int16_t width, int16_t height)
    {
        m_width = width;
        m_height = height;
    }

private:
    CUIFPlacement m_placement;
    CUIFColor m_fill;
    CUIFColor m_frame;
    int16_t m_width = 10;
    int16_t m_height = 10;
};

} // namespace UIF

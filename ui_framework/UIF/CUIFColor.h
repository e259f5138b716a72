// A colour of the framework's looks: an RGB565 value with two flags, defined (set explicitly,
// also when set to "no colour"; a style copies only defined colours) and enabled (drawn; a colour
// that is not enabled is transparent), and a fill mode: 0 solid, 1 wash what lies under toward
// light grey, 2 shade it darker (the host screen's effects). A plain value.
#pragma once

#include <cstdint>

namespace UIF
{

class CUIFColor
{
public:
    enum EFillMode
    {
        eFillSolid = 0,
        eFillWash = 1,
        eFillShade = 2,
    };

    // Undefined and not drawn.
    CUIFColor() = default;
    explicit CUIFColor(uint16_t rgb565) { setRGB565(rgb565); }
    CUIFColor(int red, int green, int blue) { setRGB(red, green, blue); }

    // Channels 0 to 255 (clamped). The light blue-green inputs (0, 255, 255) and (128, 255, 255)
    // are shown as (160, 240, 245).
    void setRGB(int red, int green, int blue);
    void setRGB565(uint16_t value);
    // 8-bit channels of the value; all 0 when the colour is not drawn.
    void getRGB(int& red, int& green, int& blue) const;
    uint16_t getRGB565() const { return m_value; }
    bool isEnabled() const { return m_enabled != 0; }
    bool isDefined() const { return m_defined != 0; }
    int getFillMode() const { return m_fillMode; }
    // Drawn or not; either way defined.
    void setEnabled(bool enabled);
    // Defined and drawn, with that mode. A mode beyond the range of 16 bits is kept as the
    // nearest end of that range, which is drawn as any other mode that is none of the three.
    void setFillMode(int mode);
    // The screen's fill flags for the mode: wash 0x21, shade 0x11, else 0x01.
    uint8_t getScreenFillFlags() const;
    // Lighter (amount > 0) or darker, on a lightness scale of 0 to 252; a colour not drawn stays.
    void adjustBrightness(int amount);

    bool operator==(const CUIFColor&) const = default;

private:
    uint16_t m_value = 0;
    uint8_t m_defined = 0;
    uint8_t m_enabled = 0;
    // Sixteen bits, so that a visual aspect with its two colours fits the small-object blocks.
    int16_t m_fillMode = eFillSolid;
};

} // namespace UIF

// Colours of the looks. Brightness is changed in hue, lightness and saturation, integers on a
// scale of 0 to 252, with rounding at each step.
#include "ui_framework/UIF/CUIFColor.h"

#include <algorithm>

namespace UIF
{

namespace
{
constexpr int kScale = 252;
constexpr int kChannel = 255;
// 168, used both as the hue given to greys and as the base of the blue sector; red starts at 0 and
// green at 84.
constexpr int kGreyHue = kScale * 2 / 3;

// One channel as a function of hue: rises from n1 to n2 below 42, stays at n2 below 126, falls
// back until 168, then stays at n1. With n1 0, n2 252 and hue 21 the result is 126.
int hueToChannel(int n1, int n2, int hue)
{
    if (hue < 0)
        hue += kScale;
    if (hue > kScale)
        hue -= kScale;
    if (hue < kScale / 6)
        return n1 + ((n2 - n1) * hue + kScale / 12) / (kScale / 6);
    if (hue < kScale / 2)
        return n2;
    if (hue < kGreyHue)
        return n1 + ((n2 - n1) * (kGreyHue - hue) + kScale / 12) / (kScale / 6);
    return n1;
}

int toChannel(int level)
{
    return std::clamp((level * kChannel + kScale / 2) / kScale, 0, kChannel);
}
} // namespace

void CUIFColor::setRGB(int red, int green, int blue)
{
    red = std::clamp(red, 0, 255);
    green = std::clamp(green, 0, 255);
    blue = std::clamp(blue, 0, 255);
    // Tested after clamping, so a green of 300 matches too. The replacement is stored as 0xA79E.
    if ((red == 0 || red == 128) && green == 255 && blue == 255)
    {
        red = 160;
        green = 240;
        blue = 245;
    }
    setRGB565(static_cast<uint16_t>((red >> 3) << 11 | (green >> 2) << 5 | blue >> 3));
}

void CUIFColor::setRGB565(uint16_t value)
{
    m_value = value;
    m_defined = 1;
    m_enabled = 1;
}

void CUIFColor::getRGB(int& red, int& green, int& blue) const
{
    if (!m_enabled)
    {
        red = green = blue = 0;
        return;
    }
    // The bits lost in packing come back as 0, so white reads as 248, 252, 248.
    red = (m_value >> 11) << 3;
    green = ((m_value >> 5) & 0x3F) << 2;
    blue = (m_value & 0x1F) << 3;
}

void CUIFColor::setEnabled(bool enabled)
{
    // The value is kept, so enabling again brings the old colour back.
    m_enabled = enabled ? 1 : 0;
    m_defined = 1;
}

void CUIFColor::setFillMode(int mode)
{
    // A bare cast would wrap: 65537 would become 1, the wash mode.
    m_fillMode = static_cast<int16_t>(std::clamp(mode, INT16_MIN, INT16_MAX));
    m_defined = 1;
    m_enabled = 1;
}

uint8_t CUIFColor::getScreenFillFlags() const
{
    return m_fillMode == eFillWash ? 0x21 : m_fillMode == eFillShade ? 0x11 : 0x01;
}

// Only lightness moves; hue and saturation are carried over. Pure red 0xF800 has hue 0, lightness
// 123 and saturation 252; an amount of 20 gives lightness 143, high 252 and low 34, hence channels
// 255, 34, 34 and the value 0xF904.
void CUIFColor::adjustBrightness(int amount)
{
    if (!m_enabled)
        return;
    int red, green, blue;
    getRGB(red, green, blue);
    const int largest = std::max({red, green, blue});
    const int smallest = std::min({red, green, blue});
    int lightness = ((largest + smallest) * kScale + kChannel) / (2 * kChannel);
    int hue = kGreyHue, saturation = 0;
    if (largest != smallest)
    {
        const int spread = largest - smallest;
        const int sum = largest + smallest;
        // Neither divisor can be 0: the channels differ, so sum is above 0, and getRGB returns at
        // most 252.
        saturation = lightness <= kScale / 2
                         ? (spread * kScale + sum / 2) / sum
                         : (spread * kScale + (2 * kChannel - sum) / 2) / (2 * kChannel - sum);
        const int dr = ((largest - red) * (kScale / 6) + spread / 2) / spread;
        const int dg = ((largest - green) * (kScale / 6) + spread / 2) / spread;
        const int db = ((largest - blue) * (kScale / 6) + spread / 2) / spread;
        // On a tie red wins over green, and green over blue.
        if (red == largest)
            hue = db - dg;
        else if (green == largest)
            hue = kScale / 3 + dr - db;
        else
            hue = kGreyHue + dg - dr;
        if (hue < 0)
            hue += kScale;
        if (hue > kScale)
            hue -= kScale;
    }
    lightness = std::clamp(lightness + amount, 0, kScale);
    if (saturation == 0)
    {
        red = green = blue = toChannel(lightness);
    }
    else
    {
        const int high =
            lightness <= kScale / 2
                ? (lightness * (kScale + saturation) + kScale / 2) / kScale
                : lightness + saturation - (lightness * saturation + kScale / 2) / kScale;
        const int low = 2 * lightness - high;
        red = toChannel(hueToChannel(low, high, hue + kScale / 3));
        green = toChannel(hueToChannel(low, high, hue));
        blue = toChannel(hueToChannel(low, high, hue - kScale / 3));
    }
    const int16_t mode = m_fillMode;
    // Packed directly rather than through setRGB, so the light blue-green replacement is not
    // applied to the result.
    setRGB565(static_cast<uint16_t>((red >> 3) << 11 | (green >> 2) << 5 | blue >> 3));
    m_fillMode = mode;
}

} // namespace UIF

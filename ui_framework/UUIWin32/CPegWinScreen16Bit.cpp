// Effects, wash table, the copy into the host window and the PNG copy of the 16-bit screen.
#include "ui_framework/UUIWin32/CPegWinScreen16Bit.h"

#include "platform/win/WinFolders.h"
#include "platform/win/WinHostWindow.h"
#include "platform/win/WinPng.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <mutex>

namespace UUIWin32
{

namespace
{

struct Rgb
{
    int r, g, b;
};

// Widens the 5, 6 and 5 bit channels to 8-bit scale with zero low bits, so white 0xFFFF becomes
// (248, 252, 248) and make() turns it back into exactly 0xFFFF.
Rgb split(uint16_t c)
{
    return {(c >> 11) << 3, ((c >> 5) & 0x3F) << 2, (c & 0x1F) << 3};
}

// Each channel must lie in 0 to 255: nothing is masked, so a larger or negative value would spill
// into its neighbour's bits. The low bits are cut off, not rounded.
uint16_t make(int r, int g, int b)
{
    return static_cast<uint16_t>(((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3));
}

std::array<uint16_t, 65536> g_washTable;
std::once_flag g_washOnce;

void buildWashTable()
{
    for (uint32_t v = 0; v < 65536; ++v)
    {
        const Rgb c = split(static_cast<uint16_t>(v));
        // 28210 is 130 * 217, the grey's fixed share. Black gives 110 per channel, stored as
        // 0x6B6D; white gives (232, 234, 232), stored as 0xEF5D.
        g_washTable[v] =
            make((125 * c.r + 28210) / 255, (125 * c.g + 28210) / 255, (125 * c.b + 28210) / 255);
    }
}

uint16_t grey(uint16_t color)
{
    const Rgb c = split(color);
    // Squeezes the mean into a light band: pure red 0xF800 has mean 82, which gives 32 + 140 =
    // 172.
    const int g = ((c.r + c.g + c.b) / 3) * 100 / 255 + 140;
    return make(g, g, g);
}

uint16_t blend(uint16_t existing, uint16_t color, int level)
{
    // Levels outside 0 to 255 end here or at the next test; in the formula they would make one of
    // the weights negative.
    if (level <= 0)
        return existing;
    if (level >= 255)
        return color;
    const Rgb p = split(existing), c = split(color);
    return make((level * c.r + (255 - level) * p.r) / 255,
                (level * c.g + (255 - level) * p.g) / 255,
                (level * c.b + (255 - level) * p.b) / 255);
}

} // namespace

int CPegWinScreen16Bit::s_effect = CPegWinScreen16Bit::eEffectPlain;
int CPegWinScreen16Bit::s_level = 0;

// The display frame holds one pixel for each pixel of the screen, the hidden row included. A
// negative size is raised to 0 before the cast, which would otherwise turn it into a huge count.
CPegWinScreen16Bit::CPegWinScreen16Bit(const PegRect& rect, WinHostWindow* window)
    : L16Screen(rect), m_window(window), m_display(static_cast<size_t>(std::max(width(), 0)) *
                                                   static_cast<size_t>(std::max(height(), 0)))
{
    std::call_once(g_washOnce, buildWashTable);
    setPalette(0, 256, nullptr);
}

CPegWinScreen16Bit::~CPegWinScreen16Bit() = default;

uint16_t CPegWinScreen16Bit::washed(uint16_t value)
{
    // This static rule can be called before a screen exists, so it also makes sure that the table
    // is built.
    std::call_once(g_washOnce, buildWashTable);
    return g_washTable[value];
}

uint16_t CPegWinScreen16Bit::applyEffect(uint16_t existing, uint16_t color, int effect, int level)
{
    switch (effect)
    {
    case eEffectShade:
    {
        // Cutting the low bits rounds the result down: level 10 turns red 248 into 238, stored as
        // 232. The floor at 0 keeps dark channels from going negative in make().
        const Rgb p = split(existing);
        return make(std::max(p.r - level, 0), std::max(p.g - level, 0), std::max(p.b - level, 0));
    }
    case eEffectWash:
        return washed(existing);
    case eEffectGrey:
        return grey(color);
    case eEffectBlend:
        return blend(existing, color, level);
    default:
        return color;
    }
}

void CPegWinScreen16Bit::hRun(int x0, int x1, int y, uint16_t color)
{
    if (s_effect == eEffectPlain)
        return L16Screen::hRun(x0, x1, y, color);
    uint16_t* p = row(y) + column(x0);
    for (int x = x0; x <= x1; ++x, ++p)
        *p = applyEffect(*p, color, s_effect, s_level);
    // The direct writes above bypass the base class, and memoryToScreen copies just the changed
    // area, so without this mark the run would not reach the window.
    markChanged(PegRect(x0, y, x1, y));
}

void CPegWinScreen16Bit::spans(const PegSpan* runs, int count, uint16_t color)
{
    if (s_effect == eEffectPlain)
        return L16Screen::spans(runs, count, color);
    // Under an effect each run goes through hRun, which applies it.
    PegScreen::spans(runs, count, color);
}

bool CPegWinScreen16Bit::glyphRows(int x, int y, const uint64_t* words, int count, uint16_t color)
{
    // Under an effect the glyphs' runs go through spans, which applies it.
    return s_effect == eEffectPlain && L16Screen::glyphRows(x, y, words, count, color);
}

void CPegWinScreen16Bit::fillArea(const PegRect& r, uint16_t color)
{
    if (s_effect == eEffectPlain)
        return L16Screen::fillArea(r, color);
    // Row by row through hRun, which applies the effect and marks each row as changed.
    for (int y = r.top; y <= r.bottom; ++y)
        hRun(r.left, r.right, y, color);
}

void CPegWinScreen16Bit::fillAreas(const PegRect* areas, int count, uint16_t color)
{
    if (s_effect == eEffectPlain)
        return L16Screen::fillAreas(areas, count, color);
    // Under an effect each area goes through fillArea, which applies it.
    PegScreen::fillAreas(areas, count, color);
}

bool CPegWinScreen16Bit::raisedKeyRows(const PegRect& rect, bool fill, uint16_t face,
                                       uint16_t light, uint16_t dark)
{
    // Under an effect the key goes through rectangle() and areas(), which apply it.
    return s_effect == eEffectPlain && L16Screen::raisedKeyRows(rect, fill, face, light, dark);
}

void CPegWinScreen16Bit::vRun(int x, int y0, int y1, uint16_t color)
{
    if (s_effect == eEffectPlain)
        return L16Screen::vRun(x, y0, y1, color);
    for (int y = y0; y <= y1; ++y)
    {
        uint16_t& p = row(y)[column(x)];
        p = applyEffect(p, color, s_effect, s_level);
    }
    markChanged(PegRect(x, y0, x, y1));
}

// Plain and blend both weigh by the pixel's own alpha, so s_level plays no part here. Shade and
// wash ignore colour and alpha: a faintly covered pixel gets the full effect.
uint16_t CPegWinScreen16Bit::alphaPixel(uint16_t existing, uint16_t color, uint8_t alpha) const
{
    switch (s_effect)
    {
    case eEffectPlain:
    case eEffectBlend:
        return blend(existing, color, alpha);
    case eEffectGrey:
        return blend(existing, grey(color), alpha);
    default:
        return applyEffect(existing, color, s_effect, s_level);
    }
}

void CPegWinScreen16Bit::bitmapCopy(int dx, int dy, const PegBitmap& bm, const PegRect& src)
{
    // 8-bit bitmaps, and 16-bit ones without effect or alpha, need no pixel rule.
    if (bm.bitsPerPixel != 16 || (s_effect == eEffectPlain && !bm.hasAlpha()))
        return L16Screen::bitmapCopy(dx, dy, bm, src);
    const bool transparent = bm.isTransparent();
    const bool alpha = bm.hasAlpha();
    for (int sy = src.top; sy <= src.bottom; ++sy)
    {
        // Source row src.top lands on row dy: with src.top 4 and dy 10, source row 6 goes to row
        // 12.
        uint16_t* out = row(dy + sy - src.top) + column(dx);
        for (int sx = src.left; sx <= src.right; ++sx, ++out)
        {
            const uint16_t c = bm.pixel16(sx, sy);
            // Tested on the source colour before the effect, so a shadow takes the bitmap's shape
            // instead of its whole box.
            if (transparent && c == bm.transparentColor)
                continue;
            if (alpha)
            {
                const uint8_t a = bm.alpha(sx, sy);
                // Needed for shade and wash, which would otherwise darken or wash the ground under
                // fully clear pixels.
                if (a != 0)
                    *out = alphaPixel(*out, c, a);
            }
            else
                *out = applyEffect(*out, c, s_effect, s_level);
        }
    }
    markChanged(PegRect(dx, dy, dx + src.width() - 1, dy + src.height() - 1));
}

void CPegWinScreen16Bit::rectangle(PegThing* caller, const PegRect& rect, const PegColor& color,
                                   int frameWidth)
{
    // Both bits of a mask must be set, so 0x20 alone stays plain. Flags holding both masks, such
    // as 0x31, wash, since this test comes first.
    if ((color.flags & 0x21) == 0x21)
        s_effect = eEffectWash;
    else if ((color.flags & 0x11) == 0x11)
    {
        s_effect = eEffectShade;
        s_level = 10;
    }
    L16Screen::rectangle(caller, rect, color, frameWidth);
    // The effect is process-wide, so left set it would colour all later drawing. The level may
    // stay, as plain drawing does not read it.
    s_effect = eEffectPlain;
}

// Draws one pass of the bitmap, with the effect set just for that pass. The position is narrowed
// to 16 bits.
void CPegWinScreen16Bit::drawUnder(PegThing* caller, int x, int y, const PegBitmap& bm, int effect,
                                   int level, bool onTop)
{
    s_effect = effect;
    s_level = level;
    bitmap(caller, PegPoint{static_cast<int16_t>(x), static_cast<int16_t>(y)}, bm, onTop);
    s_effect = eEffectPlain;
}

// Shadow passes come first and the plain bitmap last, so that it covers the part of the shadow
// beneath it.
void CPegWinScreen16Bit::bitmapWithEffect(PegThing* caller, PegPoint where, const PegBitmap& bm,
                                          int type, bool onTop)
{
    const int x = where.x, y = where.y;
    switch (type)
    {
    case eBitmapDropShadow:
        // The two passes add up where they overlap. Level 15 takes 16 from a channel after
        // rounding, so 248 falls to 232 at the edge and to 216 under both, which makes the rim
        // softer.
        drawUnder(caller, x + 1, y + 1, bm, eEffectShade, 15, onTop);
        drawUnder(caller, x + 2, y + 2, bm, eEffectShade, 15, onTop);
        break;
    case eBitmapSoftShadow:
    {
        // A washed edge to the left and top, then shades reaching down to (3, 5). Each pass works
        // on what the earlier ones left, so changing the order or an offset changes the darkness
        // of the overlaps.
        struct Step
        {
            int dx, dy, effect, level;
        };
        static const Step steps[] = {
            {-1, 0, eEffectWash, 0},  {-1, -1, eEffectWash, 0}, {1, 0, eEffectShade, 20},
            {1, 1, eEffectShade, 20}, {2, 1, eEffectShade, 10}, {2, 2, eEffectShade, 10},
            {3, 2, eEffectShade, 8},  {3, 3, eEffectShade, 8},  {3, 4, eEffectShade, 5},
            {3, 5, eEffectShade, 5},
        };
        for (const Step& s : steps)
            drawUnder(caller, x + s.dx, y + s.dy, bm, s.effect, s.level, onTop);
        break;
    }
    case eBitmapGreyed:
        // The grey pass already paints the bitmap itself; the plain pass below would cover it.
        drawUnder(caller, x, y, bm, eEffectGrey, 0, onTop);
        return;
    default:
        break;
    }
    drawUnder(caller, x, y, bm, eEffectPlain, 0, onTop);
}

void CPegWinScreen16Bit::memoryToScreen()
{
    const PegRect screen(0, 0, width() - 1, height() - 1);
    PegRect r = changedRect();
    // The frames count from 0, so the changed area is moved by the screen's origin before it is
    // cut and used as an index.
    r.shift(-rect().left, -rect().top);
    r &= screen;
    if (r.isEmpty())
        return;
    // Full-width rows lie next to each other in memory and go in one copy; a narrower area must
    // skip the rest of each row.
    if (r.width() == width())
        std::copy_n(frame() + static_cast<size_t>(r.top) * width(),
                    static_cast<size_t>(r.height()) * width(),
                    m_display.data() + static_cast<size_t>(r.top) * width());
    else
        for (int y = r.top; y <= r.bottom; ++y)
        {
            const size_t at = static_cast<size_t>(y) * width() + r.left;
            std::copy_n(frame() + at, r.width(), m_display.data() + at);
        }
    // The bottom row of the screen is never shown.
    int h = r.height();
    // On a screen 241 rows high, a change from row 200 down has 41 rows, of which 40 are shown.
    if (r.top + h == height())
        --h;
    // A change in the bottom row alone leaves nothing to show. The display frame is already up to
    // date here, even without a window.
    if (h <= 0 || !m_window)
        return;
    ++m_copies;
    m_window->present(m_display.data(), width(), r.left, r.top, r.width(), h, r.left + m_xOffset,
                      r.top + m_yOffset);
}

// Reads the drawing frame, so the picture also holds drawing that has not yet been copied to the
// window.
bool CPegWinScreen16Bit::copyToClipboard(const PegRect& area)
{
    PegRect r = area & PegRect(0, 0, width() - 1, height() - 1);
    if (r.isEmpty())
        return false;
    int h = r.height();
    if (r.top + h == height())
        --h;
    if (h <= 0)
        return false;
    const std::string path = WinFolders::getDataFolder() + "/EmulatorScreen.png";
    std::string error;
    // Starts at the area's first pixel and passes the full screen width as the step from row to
    // row.
    if (!WinPng::writeRgb565(path, frame() + static_cast<size_t>(r.top) * width() + r.left, width(),
                             r.width(), h, "Emulator Screen", &error))
    {
        std::fprintf(stderr, "screen copy: %s\n", error.c_str());
        return false;
    }
    return true;
}

} // namespace UUIWin32

// The machine's 16-bit screen on the host: the GUI kit's RGB565 screen with the drawing effects
// through which widgets draw translucent fills, shadows and greyed bitmaps, the copy of the
// changed area into the host window, and the copy of an area to a PNG file.
//
// Two frames: the drawing frame that all drawing goes into, and the display frame that the
// window shows, brought up to date from the drawing frame just before each copy into the
// window. The screen is one row higher than the window's client area (the window loop gives
// it (0, 0, width - 1, height)); that last row is never shown.
//
// While rectangle() or bitmapWithEffect() runs, every pixel that the runs and the 16-bit bitmap
// copy write goes through the current effect (existing pixel P, colour written C, level L):
// plain P = C; shade: each channel of P minus L; wash: the wash table's entry for P, a mix of
// 125/255 of P and 130/255 of the grey 217; grey: the grey of C, between 140 and 237; blend:
// (L * C + (255 - L) * P) / 255 per channel, nothing at L = 0. The effect and the wash table
// are process-wide: there is one screen. Window thread only.
#pragma once

#include "platform/peg/L16Screen.h"

#include <cstdint>
#include <vector>

class WinHostWindow;

namespace UUIWin32
{

class CPegWinScreen16Bit : public L16Screen
{
public:
    enum EEffect
    {
        eEffectPlain = 0,
        eEffectShade = 1,
        eEffectWash = 2,
        eEffectGrey = 3,
        eEffectBlend = 4
    };
    // Effect types of bitmapWithEffect.
    enum EBitmapEffect
    {
        eBitmapPlain = 0,
        eBitmapDropShadow = 1,
        eBitmapSoftShadow = 2,
        eBitmapGreyed = 3
    };

    // The screen over `rect`, shown in `window` (not owned; may be null: nothing is shown).
    CPegWinScreen16Bit(const PegRect& rect, WinHostWindow* window);
    ~CPegWinScreen16Bit() override;

    // Flags with both bits of 0x21 wash what lies under the rectangle, with both bits of 0x11
    // shade it by 10; neither colour is painted then.
    void rectangle(PegThing* caller, const PegRect& rect, const PegColor& color,
                   int frameWidth) override;
    // The bitmap at `where` under an effect type (EBitmapEffect; others are plain).
    void bitmapWithEffect(PegThing* caller, PegPoint where, const PegBitmap& bitmap, int type,
                          bool onTop);

    // Writes the rectangle (cut to the shown screen) to "EmulatorScreen.png" in the data folder,
    // titled "Emulator Screen"; false when it cannot be written (the old file stays).
    bool copyToClipboard(const PegRect& rect);

    const uint16_t* displayFrame() const { return m_display.data(); }
    // Copies into the window so far (tests).
    uint32_t copyCount() const { return m_copies; }

    // The effect rule for one pixel (exposed for the benchmark and tests of the rule itself).
    static uint16_t applyEffect(uint16_t existing, uint16_t color, int effect, int level);
    static uint16_t washed(uint16_t value);

protected:
    void memoryToScreen() override;
    void hRun(int x0, int x1, int y, uint16_t color) override;
    void vRun(int x, int y0, int y1, uint16_t color) override;
    void spans(const PegSpan* runs, int count, uint16_t color) override;
    bool glyphRows(int x, int y, const uint64_t* words, int count, uint16_t color) override;
    void fillArea(const PegRect& r, uint16_t color) override;
    void fillAreas(const PegRect* areas, int count, uint16_t color) override;
    bool raisedKeyRows(const PegRect& rect, bool fill, uint16_t face, uint16_t light,
                       uint16_t dark) override;
    void bitmapCopy(int dx, int dy, const PegBitmap& bitmap, const PegRect& src) override;

private:
    void drawUnder(PegThing* caller, int x, int y, const PegBitmap& bitmap, int effect, int level,
                   bool onTop);
    uint16_t alphaPixel(uint16_t existing, uint16_t color, uint8_t alpha) const;

    WinHostWindow* m_window;
    int16_t m_xOffset = 0;
    int16_t m_yOffset = 0;
    std::vector<uint16_t> m_display;
    uint32_t m_copies = 0;

    static int s_effect;
    static int s_level;
};

} // namespace UUIWin32

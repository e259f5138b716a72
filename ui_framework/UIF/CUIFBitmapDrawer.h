// In-place editing of 16-bit RGB565 pixels, of a kit bitmap or of a rectangle of the screen's
// frame: lines, a smoothing filter and neighbour passes that give drawn shapes outlines and
// shades. The drawers of the sewing and embroidery screens use it.
//
// The row table and the scratch rows (copies of rows as they were) are static, sized for 1000 rows
// of 1000 pixels, so a drawer never allocates; a drawer lives on the stack of one drawing routine
// on the window thread. 0xFFFF counts as transparent for the outline passes. The passes work in
// place and their scan order is part of the result.
#pragma once

#include <cstdint>

struct PegBitmap;
struct PegRect;
class L16Screen;

namespace UIF
{

class CUIFBitmapDrawer
{
public:
    static constexpr int MaxSide = 1000;
    static constexpr uint16_t Transparent = 0xFFFF;

    // Over the pixels of a 16-bit bitmap; null or larger than 1000 x 1000 is fatal.
    explicit CUIFBitmapDrawer(PegBitmap* bitmap);
    // Over the part of the screen's frame inside rect; drawing changes the screen directly.
    CUIFBitmapDrawer(L16Screen* screen, const PegRect& rect);
    virtual ~CUIFBitmapDrawer();
    CUIFBitmapDrawer(const CUIFBitmapDrawer&) = delete;
    CUIFBitmapDrawer& operator=(const CUIFBitmapDrawer&) = delete;

    int16_t getWidth() const { return m_width; }
    int16_t getHeight() const { return m_height; }

    // Nothing is drawn unless both ends lie inside the matrix.
    void drawLine(int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint16_t colour);
    // Each inner pixel becomes (3 * centre + left + right + above + below) / 7 per channel.
    void smooth();
    void shadeForward(uint16_t a, uint16_t b, uint16_t colour);
    void shadeBackward(uint16_t a, uint16_t b, uint16_t colour);
    void outlineForward(uint16_t colour);
    void outline(uint16_t colour);

    // The same passes over part of the matrix, for a caller that knows where the pixels they
    // look for lie. A shading or outline pass visits only the centres inside `centres`, in the
    // whole pass's order; the pixel a centre pass reads is still the one it had before the pass,
    // so the result equals the whole pass whenever no pixel outside `centres` is a centre (equal
    // to a, or not transparent for the outline). Smoothing changes only the pixels inside
    // `area`; equal to the whole filter when every pixel outside it has four neighbours of its
    // own value.
    void smooth(const PegRect& area);
    void shadeForward(uint16_t a, uint16_t b, uint16_t colour, const PegRect& centres);
    void shadeBackward(uint16_t a, uint16_t b, uint16_t colour, const PegRect& centres);
    void outline(uint16_t colour, const PegRect& centres);
    void edgeForward(uint16_t a, uint16_t b, uint16_t c, uint16_t d, uint16_t colour);
    void edgeBackward(uint16_t a, uint16_t b, uint16_t c, uint16_t d, uint16_t colour);
    void markEdges(uint16_t a, uint16_t b, uint16_t c, uint16_t d, uint16_t colour1,
                   uint16_t colour2);

private:
    uint16_t& at(int x, int y) { return m_rows[y][x]; }
    PegRect whole() const;

    int16_t m_height = 0;
    uint16_t** m_rows;
    // The screen whose frame the drawer holds, else null.
    L16Screen* m_screen = nullptr;
    int16_t m_width = 0;
};

void splitRgb565(uint16_t value, uint8_t& r, uint8_t& g, uint8_t& b);
uint16_t makeRgb565(uint8_t r, uint8_t g, uint8_t b);

// Draws source into the 16-bit target with its top-left corner at (x, y), clipped to the
// target, honouring the source's transparency, alpha plane and palette.
void drawBitmapIntoBitmap(PegBitmap* target, int x, int y, const PegBitmap* source);

} // namespace UIF

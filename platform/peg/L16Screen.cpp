// The RGB565 frame and its plain writers.
#include "platform/peg/L16Screen.h"

#include "platform/peg/PegImageConvert.h"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace
{

// Fills n pixels eight at a time, with one last block that may overlap the one before it: the
// compiler leaves a plain loop over 16-bit pixels a pixel a store, and the fills of a redraw
// (button faces, frames, glyph runs) are most of its time.
void fillRun(uint16_t* p, size_t n, uint16_t color)
{
    if (n < 8)
    {
        for (size_t i = 0; i < n; ++i)
            p[i] = color;
        return;
    }
    const uint16_t block[8] = {color, color, color, color, color, color, color, color};
    for (size_t i = 0; i + 8 <= n; i += 8)
        std::memcpy(p + i, block, sizeof block);
    std::memcpy(p + n - 8, block, sizeof block);
}

// Fills n pixels (at least eight) on each of `rows` rows: the eight-pixel block is made once for
// all of them, as a button's face is some thirty rows of one width.
void fillRows(uint16_t* p, size_t stride, int rows, size_t n, uint16_t color)
{
    const uint16_t block[8] = {color, color, color, color, color, color, color, color};
    for (int y = 0; y < rows; ++y, p += stride)
    {
        for (size_t i = 0; i + 8 <= n; i += 8)
            std::memcpy(p + i, block, sizeof block);
        std::memcpy(p + n - 8, block, sizeof block);
    }
}

// Fills n pixels: a short run, then doubling copies of it, which run at the speed of the
// library's block copy.
void fill16(uint16_t* p, size_t n, uint16_t color)
{
    const size_t seed = std::min<size_t>(n, 256);
    fillRun(p, seed, color);
    for (size_t done = seed; done < n;)
    {
        const size_t chunk = std::min(done, n - done);
        std::memcpy(p + done, p, chunk * sizeof(uint16_t));
        done += chunk;
    }
}

// Copies n pixels of in over out but for those of the key colour, which keep what out held: the
// panels' backgrounds are keyed pictures that a redraw copies whole while the machine runs.
// Eight pixels a step take one compare and one select of a vector; the rest go one by one.
void keyedRun(uint16_t* out, const uint16_t* in, size_t n, uint16_t key)
{
    using Lanes = uint16_t __attribute__((vector_size(16)));
    constexpr size_t kLanes = sizeof(Lanes) / sizeof(uint16_t);
    const Lanes keys = Lanes{} + key;
    size_t i = 0;
    for (; i + kLanes <= n; i += kLanes)
    {
        Lanes source;
        Lanes target;
        std::memcpy(&source, in + i, sizeof source);
        std::memcpy(&target, out + i, sizeof target);
        const Lanes keyed = source == keys;
        const Lanes result = (target & keyed) | (source & ~keyed);
        std::memcpy(out + i, &result, sizeof result);
    }
    for (; i < n; ++i)
        out[i] = in[i] == key ? out[i] : in[i];
}

// The rows of a raised key between its corners: the light column, the face of w - 2 pixels
// (at least eight) and the dark column, on each of `rows` rows; answers the row after them. The
// face is Blocks blocks of eight from its left and one more ending at its right, which may
// overlap the one before it.
template <size_t Blocks>
uint16_t* keyFaceRowsOf(uint16_t* p, size_t stride, int rows, size_t w, uint16_t face,
                        uint16_t light, uint16_t dark)
{
    using Lanes = uint16_t __attribute__((vector_size(16)));
    const Lanes faces = Lanes{} + face;
    const size_t last = w - 2 - 8 + 1;
    for (int y = 0; y < rows; ++y, p += stride)
    {
        p[0] = light;
        for (size_t b = 0; b < Blocks; ++b)
            std::memcpy(p + 1 + 8 * b, &faces, sizeof faces);
        std::memcpy(p + last, &faces, sizeof faces);
        p[w - 1] = dark;
    }
    return p;
}

// The layouts by the face's whole blocks of eight before its last one: faces up to 64 pixels.
using KeyFaceRowsFn = uint16_t* (*)(uint16_t*, size_t, int, size_t, uint16_t, uint16_t, uint16_t);
constexpr KeyFaceRowsFn kKeyFaceRowsByBlocks[] = {
    &keyFaceRowsOf<0>, &keyFaceRowsOf<1>, &keyFaceRowsOf<2>, &keyFaceRowsOf<3>,
    &keyFaceRowsOf<4>, &keyFaceRowsOf<5>, &keyFaceRowsOf<6>, &keyFaceRowsOf<7>};

// The layout for a face of n pixels (at least eight), chosen once for all of the key's rows, or
// null for a face wider than any layout.
KeyFaceRowsFn keyFaceRowsFor(size_t n)
{
    const size_t blocks = (n - 1) / 8;
    return blocks < std::size(kKeyFaceRowsByBlocks) ? kKeyFaceRowsByBlocks[blocks] : nullptr;
}

// The eight pixels' lanes of each byte of a glyph's row, all ones where the byte's bit (the
// first pixel in its top bit) is set: a looked-up mask, where spreading the byte over the lanes
// and testing each took six steps for each eight pixels of a glyph.
struct SGlyphByteLanes
{
    uint16_t of[256][8];
};
constexpr SGlyphByteLanes makeGlyphByteLanes()
{
    SGlyphByteLanes lanes{};
    for (int bits = 0; bits < 256; ++bits)
        for (int k = 0; k < 8; ++k)
            lanes.of[bits][k] = (bits & (0x80 >> k)) != 0 ? 0xFFFF : 0;
    return lanes;
}
alignas(16) constexpr SGlyphByteLanes kGlyphByteLanes = makeGlyphByteLanes();

} // namespace

L16Screen::L16Screen(const PegRect& rect)
    : PegScreen(rect), m_frame(static_cast<size_t>(std::max(rect.width(), 0)) *
                               static_cast<size_t>(std::max(rect.height(), 0)))
{
    for (int i = 0; i < 256; ++i)
    {
        uint8_t rgb[3];
        defaultPaletteEntry(i, rgb);
        m_palette[i] = rgb565(rgb[0], rgb[1], rgb[2]);
    }
}

void L16Screen::setPalette(int first, int count, const uint8_t* rgb)
{
    for (int i = 0; i < count && first + i < 256; ++i)
    {
        if (first + i < 0)
            continue;
        uint8_t entry[3];
        if (rgb)
            std::copy_n(rgb + 3 * i, 3, entry);
        else
            defaultPaletteEntry(first + i, entry);
        m_palette[first + i] = rgb565(entry[0], entry[1], entry[2]);
    }
}

std::unique_ptr<PegOwnedBitmap> L16Screen::createBitmap(int width, int height)
{
    if (width < 1 || height < 1 || width > PegImageConvert::MaxSide ||
        height > PegImageConvert::MaxSide)
        return nullptr;
    auto bitmap = std::make_unique<PegOwnedBitmap>();
    bitmap->allocate(width, height, 16, 0);
    return bitmap;
}

uint16_t* L16Screen::row(int y)
{
    if (PegOwnedBitmap* target = drawTarget())
        return target->pixels16() +
               static_cast<size_t>(y - targetOrigin().y) * target->bitmap.width;
    writeHeldFill();
    return m_frame.data() + static_cast<size_t>(y - rect().top) * width();
}

void L16Screen::writeHeldFill(const PegRect& except) const
{
    const PegRect held = m_heldFill;
    m_heldFill = PegRect();
    const auto rows = [&](int top, int bottom) {
        if (top <= bottom)
            fill16(m_frame.data() + static_cast<size_t>(top - rect().top) * width(),
                   static_cast<size_t>(bottom - top + 1) * width(), m_heldFillColor);
    };
    if (except.isEmpty())
        return rows(held.top, held.bottom);
    rows(held.top, std::min<int>(held.bottom, except.top - 1));
    rows(std::max<int>(held.top, except.bottom + 1), held.bottom);
}

size_t L16Screen::rowStride() const
{
    if (const PegOwnedBitmap* target = drawTarget())
        return target->bitmap.width;
    return static_cast<size_t>(width());
}

uint16_t L16Screen::getPixel(int x, int y)
{
    if (!rect().contains(x, y))
        return 0;
    return row(y)[column(x)];
}

void L16Screen::hRun(int x0, int x1, int y, uint16_t color)
{
    if (x1 >= x0)
        fillRun(row(y) + column(x0), static_cast<size_t>(x1 - x0 + 1), color);
    markChanged(PegRect(x0, y, x1, y));
}

void L16Screen::spans(const PegSpan* runs, int count, uint16_t color)
{
    if (count <= 0)
        return;
    // The runs are mostly a pixel or a few long (a slanted line's points, a glyph's strokes):
    // stored here, and the changed area marked once for all of them.
    PegRect changed(runs[0].x0, runs[0].y, runs[0].x1, runs[0].y);
    // The rows are found from the first run's: a batch is a few hundred runs.
    uint16_t* const first = row(runs[0].y);
    const auto stride = static_cast<ptrdiff_t>(rowStride());
    for (int i = 0; i < count; ++i)
    {
        const PegSpan& run = runs[i];
        uint16_t* p = first + ((run.y - runs[0].y) * stride + column(run.x0));
        const int n = run.x1 - run.x0 + 1;
        if (n == 1)
            *p = color;
        else
            fillRun(p, static_cast<size_t>(n), color);
        changed.left = std::min(changed.left, run.x0);
        changed.right = std::max(changed.right, run.x1);
        changed.top = std::min(changed.top, run.y);
        changed.bottom = std::max(changed.bottom, run.y);
    }
    markChanged(changed);
}

bool L16Screen::glyphRows(int x, int y, const uint64_t* words, int count, uint16_t color)
{
    // On the frame a glyph's row is written eight columns at a time, each of the eight pixels
    // taking the colour or keeping its value as its bit says: a row of a few short runs took a
    // mispredicted branch or two for each run. The eight may reach past the clip, where they
    // keep their values; near the frame's ends the bits go one by one.
    if (drawTarget())
        return false;
    uint64_t any = 0;
    int firstRow = -1, lastRow = -1;
    for (int i = 0; i < count; ++i)
        if (words[i] != 0)
        {
            any |= words[i];
            firstRow = firstRow < 0 ? i : firstRow;
            lastRow = i;
        }
    if (any == 0)
        return true;
    using Lanes = uint16_t __attribute__((vector_size(16)));
    const Lanes colors = Lanes{} + color;
    writeHeldFill();
    uint16_t* const frame = m_frame.data();
    const auto size = static_cast<ptrdiff_t>(m_frame.size());
    const auto stride = static_cast<ptrdiff_t>(width());
    ptrdiff_t line = (y + firstRow - rect().top) * stride + (x - rect().left);
    for (int i = firstRow; i <= lastRow; ++i, line += stride)
    {
        ptrdiff_t at = line;
        for (uint64_t word = words[i]; word != 0; word <<= 8, at += 8)
        {
            const auto bits = static_cast<uint16_t>(word >> 56);
            if (bits == 0)
                continue;
            if (at >= 0 && at + 8 <= size)
            {
                Lanes pixels;
                std::memcpy(&pixels, frame + at, sizeof pixels);
                Lanes set;
                std::memcpy(&set, kGlyphByteLanes.of[bits], sizeof set);
                pixels = (pixels & ~set) | (colors & set);
                std::memcpy(frame + at, &pixels, sizeof pixels);
                continue;
            }
            for (int k = 0; k < 8; ++k)
                if (bits & (0x80 >> k))
                    frame[at + k] = color;
        }
    }
    markChanged(PegRect(x + __builtin_clzll(any), y + firstRow, x + 63 - __builtin_ctzll(any),
                        y + lastRow));
    return true;
}

void L16Screen::fillArea(const PegRect& r, uint16_t color)
{
    const bool onFrame = !drawTarget() && m_frameHolds == 0;
    // Nothing written since the last fill, which gave all of r this colour: no pixel changes.
    if (onFrame && writeCount() == m_lastFillWrites && color == m_lastFillColor &&
        r.left >= m_lastFill.left && r.right <= m_lastFill.right && r.top >= m_lastFill.top &&
        r.bottom <= m_lastFill.bottom && !r.isEmpty())
    {
        markChanged(r);
        m_lastFillWrites = writeCount();
        return;
    }
    if (onFrame && isDrawing() && !r.isEmpty() && r.left == rect().left && r.right == rect().right)
    {
        // Whole rows: held back, and of a fill held before only the rows this one leaves are
        // written.
        if (!m_heldFill.isEmpty())
            writeHeldFill(r);
        m_heldFill = r;
        m_heldFillColor = color;
        markChanged(r);
        m_lastFill = r;
        m_lastFillColor = color;
        m_lastFillWrites = writeCount();
        return;
    }
    if (!r.isEmpty())
    {
        // Whole rows lie one after the other: one fill. Frames and lines are fills one or two
        // pixels wide: stored a pixel at a time down the rows.
        uint16_t* p = row(r.top) + column(r.left);
        const size_t stride = rowStride();
        const size_t n = static_cast<size_t>(r.width());
        const int rows = r.height();
        if (!drawTarget() && r.left == rect().left && r.right == rect().right)
            fill16(p, static_cast<size_t>(rows) * width(), color);
        else if (n == 1)
            for (int i = 0; i < rows; ++i, p += stride)
                *p = color;
        else if (n < 8)
            for (int i = 0; i < rows; ++i, p += stride)
                for (size_t x = 0; x < n; ++x)
                    p[x] = color;
        else
            fillRows(p, stride, rows, n, color);
    }
    markChanged(r);
    if (onFrame)
    {
        m_lastFill = r;
        m_lastFillColor = color;
        m_lastFillWrites = writeCount();
    }
}

void L16Screen::fillAreas(const PegRect* areas, int count, uint16_t color)
{
    if (count <= 0)
        return;
    // A frame's lines: short areas a pixel or two wide, most of them single pixels (the corners'
    // slants), the changed area marked once. The areas come clipped and never empty, so their
    // bounds need no test for an empty side.
    const size_t stride = rowStride();
    int left = areas[0].left, top = areas[0].top, right = areas[0].right, bottom = areas[0].bottom;
    uint16_t* const first = row(areas[0].top) + column(0);
    for (int i = 0; i < count; ++i)
    {
        const PegRect& r = areas[i];
        uint16_t* p = first + ((r.top - areas[0].top) * static_cast<ptrdiff_t>(stride) + r.left);
        const int n = r.right - r.left + 1;
        const int rows = r.bottom - r.top + 1;
        if (n == 1)
            for (int y = 0; y < rows; ++y, p += stride)
                *p = color;
        else if (n < 8)
            for (int y = 0; y < rows; ++y, p += stride)
                fillRun(p, static_cast<size_t>(n), color);
        else
            fillRows(p, stride, rows, static_cast<size_t>(n), color);
        left = std::min<int>(left, r.left);
        top = std::min<int>(top, r.top);
        right = std::max<int>(right, r.right);
        bottom = std::max<int>(bottom, r.bottom);
    }
    markChanged(PegRect(left, top, right, bottom));
}

bool L16Screen::raisedKeyRows(const PegRect& r, bool fill, uint16_t face, uint16_t light,
                              uint16_t dark)
{
    if (drawTarget())
        return false;
    // Offsets from the key's left column; the rows as raisedKey's areas leave them, top down.
    const auto w = static_cast<size_t>(r.width());
    const size_t stride = rowStride();
    uint16_t* p = row(r.top) + column(r.left);
    fillRun(p + 2, w - 5, light);
    p[w - 3] = dark;
    p += stride;
    p[1] = p[2] = light;
    if (fill)
        fillRun(p + 3, w - 5, face);
    p[w - 2] = dark;
    p += stride;
    p[0] = p[1] = light;
    if (fill)
        fillRun(p + 2, w - 3, face);
    p[w - 1] = dark;
    p += stride;
    // The rows between, most of the key: a row's stores are laid out once for the key's width,
    // so that a row is a handful of stores without a test between them.
    const size_t n = w - 2;
    const int rows = r.height() - 6;
    if (const KeyFaceRowsFn laidOut = fill && n >= 8 ? keyFaceRowsFor(n) : nullptr)
        p = laidOut(p, stride, rows, w, face, light, dark);
    else
        for (int y = 0; y < rows; ++y, p += stride)
        {
            p[0] = light;
            if (fill)
                fillRun(p + 1, n, face);
            p[w - 1] = dark;
        }
    p[0] = dark;
    if (fill)
        fillRun(p + 1, w - 2, face);
    p[w - 1] = dark;
    p += stride;
    p[1] = dark;
    if (fill)
        fillRun(p + 2, w - 4, face);
    p[w - 2] = dark;
    p += stride;
    fillRun(p + 2, w - 4, dark);
    markChanged(r);
    return true;
}

void L16Screen::vRun(int x, int y0, int y1, uint16_t color)
{
    if (y1 >= y0)
    {
        uint16_t* p = row(y0) + column(x);
        const size_t stride = rowStride();
        for (int y = y0; y <= y1; ++y, p += stride)
            *p = color;
    }
    markChanged(PegRect(x, y0, x, y1));
}

uint16_t L16Screen::paletteColor(const PegBitmap& bm, uint8_t index) const
{
    if ((bm.flags & PegBitmap::OwnPalette) && bm.palette)
    {
        const uint8_t* e = bm.palette + 3 * index;
        return rgb565(e[0], e[1], e[2]);
    }
    return m_palette[index];
}

void L16Screen::bitmapCopy(int dx, int dy, const PegBitmap& bm, const PegRect& src)
{
    // The row's flags are looked at once, and an opaque 16-bit row is one block copy: a redraw
    // copies whole backgrounds while the machine runs.
    const bool transparent = bm.isTransparent();
    const size_t count = static_cast<size_t>(src.width());
    const uint8_t* alphaPlane =
        bm.hasAlpha() ? bm.pixels + static_cast<size_t>(bm.width) * bm.height * 2 : nullptr;
    for (int sy = src.top; sy <= src.bottom; ++sy)
    {
        uint16_t* out = row(dy + sy - src.top) + column(dx);
        const size_t first = static_cast<size_t>(sy) * bm.width + src.left;
        if (bm.bitsPerPixel == 16)
        {
            const uint16_t* in = reinterpret_cast<const uint16_t*>(bm.pixels) + first;
            if (!alphaPlane && !transparent)
            {
                std::copy_n(in, count, out);
                continue;
            }
            if (!alphaPlane)
            {
                // A key no 16-bit pixel can have keeps none.
                if (bm.transparentColor > 0xFFFFu)
                    std::copy_n(in, count, out);
                else
                    keyedRun(out, in, count, static_cast<uint16_t>(bm.transparentColor));
                continue;
            }
            // A skipped pixel keeps what the frame held: written back unchanged, so the loop
            // has no branch.
            const uint32_t key = transparent ? bm.transparentColor : 0x10000u; // 0x10000: none
            const uint8_t* alpha = alphaPlane + first;
            for (size_t i = 0; i < count; ++i)
                out[i] = alpha[i] == 0 || in[i] == key ? out[i] : in[i];
            continue;
        }
        const uint8_t* in = bm.pixels + first;
        for (size_t i = 0; i < count; ++i)
        {
            const uint8_t index = in[i];
            if (transparent && index == bm.transparentColor)
                continue;
            out[i] = paletteColor(bm, index);
        }
    }
    markChanged(PegRect(dx, dy, dx + src.width() - 1, dy + src.height() - 1));
}

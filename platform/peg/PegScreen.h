// The screen of the embedded GUI stand-in: a frame in memory over a rectangle, the drawing
// operations things call (clipped to the thing's clip rectangle and, while a redraw is under
// way, to the invalidated area) and the hand-over of the changed area when drawing ends.
//
// A drawing session runs from the outermost beginDraw to its endDraw; nested sessions only
// count. At the end of the session the changed rectangle, when not empty, goes to
// memoryToScreen(), which a host screen overrides to copy it into its window. The pixel format
// is the subclass's (L16Screen: RGB565, L8Screen: palette indices); the shapes are drawn here
// out of horizontal and vertical runs and bitmap copies the subclass writes.
//
// Off-screen drawing: a screen that can (L16Screen) makes 16-bit bitmaps, and between
// beginDraw(caller, bitmap) and endDraw(caller, bitmap) every drawing operation writes into that
// bitmap instead of the frame, clipped to the bitmap alone, with the caller's top-left corner on
// the bitmap's first pixel; the frame and its changed area stay untouched. Window thread only.
#pragma once

#include "platform/peg/PegBitmap.h"
#include "platform/peg/PegColor.h"
#include "platform/peg/PegFont.h"
#include "platform/peg/PegRect.h"

#include <cstdint>
#include <memory>
#include <vector>

class PegThing;
struct PegOwnedBitmap;

// One horizontal run of pixels, x0 to x1 on row y.
struct PegSpan
{
    int16_t x0;
    int16_t x1;
    int16_t y;
};

// A line one pixel wide from (x0, y0) to (x1, y1), ends included.
struct PegLine
{
    int16_t x0;
    int16_t y0;
    int16_t x1;
    int16_t y1;
};

class PegScreen
{
public:
    explicit PegScreen(const PegRect& rect);
    virtual ~PegScreen() = default;
    PegScreen(const PegScreen&) = delete;
    PegScreen& operator=(const PegScreen&) = delete;

    const PegRect& rect() const { return m_rect; }
    int width() const { return m_rect.width(); }
    int height() const { return m_rect.height(); }

    // Palette set-up: `count` entries of red, green, blue bytes from `first` (null: the default
    // palette, a 3-3-2 colour cube).
    virtual void setPalette(int first, int count, const uint8_t* rgb);
    virtual uint16_t getPixel(int x, int y) = 0;

    void beginDraw(PegThing* caller);
    void endDraw(PegThing* caller);
    // A new bitmap of the screen's 16-bit format, zeroed, for off-screen drawing; null when the
    // screen cannot draw into bitmaps (the base) or a side is not 1 to PegImageConvert::MaxSide.
    virtual std::unique_ptr<PegOwnedBitmap> createBitmap(int width, int height);
    // Redirects all drawing into target, a bitmap made by createBitmap, until endDraw with it;
    // false (nothing redirected) for a null target, another format or while one is open.
    bool beginDraw(PegThing* caller, PegOwnedBitmap* target);
    void endDraw(PegThing* caller, PegOwnedBitmap* target);
    bool isDrawingToBitmap() const { return m_target != nullptr; }
    bool isDrawing() const { return m_drawDepth > 0; }
    // True while a session on the frame is under way and r lies wholly outside the area it may
    // paint: nothing drawn for a thing inside r would change a pixel.
    bool isOutsideSession(const PegRect& r) const
    {
        return m_drawDepth > 0 && !m_target && !r.overlaps(m_session);
    }
    // Marks an area for the next redraw; a redraw session only paints there.
    void invalidate(const PegRect& rect);
    const PegRect& invalidRect() const { return m_invalid; }
    // The display's contrast as a percentage of its default (100). The screen keeps it; a change
    // marks the whole screen for the next redraw. What it does to the picture is the display's:
    // the pixels drawn here do not change.
    void setContrast(int level);
    int getContrast() const { return m_contrast; }
    // Pixels written since the last copy into the host.
    const PegRect& changedRect() const { return m_changed; }

    // A frame of `frameWidth` pixels in the foreground colour; the inside filled with the
    // background colour when the flags have Fill.
    virtual void rectangle(PegThing* caller, const PegRect& rect, const PegColor& color,
                           int frameWidth);
    // An ellipse inscribed in rect: an outline `frameWidth` pixels thick in the foreground colour,
    // the inside filled with the background colour when the flags have Fill.
    virtual void ellipse(PegThing* caller, const PegRect& rect, const PegColor& color,
                         int frameWidth);
    virtual void line(PegThing* caller, int x0, int y0, int x1, int y1, const PegColor& color,
                      int width);
    // `count` lines one pixel wide in the foreground colour, each the pixels line() draws for
    // it, in their order. A widget's frame is a handful of short lines: they are clipped once and
    // written as areas in one call.
    void lines(PegThing* caller, const PegLine* lines, int count, const PegColor& color);
    // `count` rectangles in the foreground colour, in their order, clipped once and written in
    // one call: a frame whose pixels are known as a few areas needs no lines walked.
    void areas(PegThing* caller, const PegRect* areas, int count, const PegColor& color);
    // A raised key of at least 8 x 8 pixels: when the face colour's flags have Fill, the inside
    // one pixel in from rect in its background colour; over it the light edge (the top line from
    // the third to the fourth-last column, two slants of two pixels, the left line from the
    // fourth to the fourth-last row) and the dark edge (the right line from the third to the
    // third-last row, the bottom line from the third to the third-last column and the five
    // corner pixels between them), as areas() draws them. The four corners' outer pixels keep
    // what they held.
    void raisedKey(PegThing* caller, const PegRect& rect, const PegColor& face, uint16_t light,
                   uint16_t dark);
    // A polygon through `count` points, closed from the last back to the first. When the flags
    // have Fill, its inside (the pixels whose centres lie inside by the even-odd rule, each row
    // counted from an edge's upper end up to but not including its lower end) and its edges, as
    // lines of one pixel, take the background colour; then, when `frameWidth` is above 0, the
    // edges are drawn as lines of that width in the foreground colour. Fewer than two points
    // draw nothing.
    void polygon(PegThing* caller, const PegPoint* points, int count, const PegColor& color,
                 int frameWidth);
    // The ellipse (above) in the square of side 2 * radius + 1 about the centre.
    void circle(PegThing* caller, PegPoint centre, int radius, const PegColor& color,
                int frameWidth);
    // A patterned line: the n-th point of the line (from x0, y0) is drawn, `width` pixels thick
    // across its minor axis, when bit n % 32 of pattern is set (0x11111111: every fourth point).
    void patternLine(PegThing* caller, int x0, int y0, int x1, int y1, const PegColor& color,
                     int width, uint32_t pattern);
    // The first `length` characters of text (all with a negative length) in the font, the glyph
    // cells' top-left corner at `where`, in the foreground colour; the cells filled with the
    // background colour first when the flags have Fill.
    virtual void text(PegThing* caller, PegPoint where, const char* text, const PegColor& color,
                      const PegFont& font, int length = -1);
    // The whole bitmap with its top-left corner at `where` (onTop: ignore the redraw area). A
    // run-length coded bitmap reaches bitmapCopy one plain row at a time.
    virtual void bitmap(PegThing* caller, PegPoint where, const PegBitmap& bitmap, bool onTop);

    // The default palette entry i as red, green, blue.
    static void defaultPaletteEntry(int i, uint8_t rgb[3]);

protected:
    // Copies the changed rectangle to the host (clipped to the screen); the base does nothing.
    virtual void memoryToScreen() {}
    // Called as the outermost session ends, before the copy to the host: a screen that held
    // back a write during the session makes it now. The base holds back nothing.
    virtual void finishSession() {}
    // Writers of one run of pixels, clipped by the caller; they call markChanged.
    virtual void hRun(int x0, int x1, int y, uint16_t color) = 0;
    virtual void vRun(int x, int y0, int y1, uint16_t color) = 0;
    // Writes `count` runs of one colour, clipped by the caller, in their order; by default one
    // hRun each. The pixels of a slanted line and of a text come as many short runs: a screen
    // writes them in one call.
    virtual void spans(const PegSpan* runs, int count, uint16_t color);
    // Writes `count` rows of a glyph in one colour, row i at y + i: of each row's word, column 0
    // at the top bit from x, the set bits' pixels (the words come cut to the clip). False, with
    // nothing written, when the screen leaves them to spans() as runs: the base does.
    virtual bool glyphRows(int x, int y, const uint64_t* words, int count, uint16_t color);
    // Fills a clipped rectangle; by default row by row.
    virtual void fillArea(const PegRect& r, uint16_t color);
    // Fills `count` clipped rectangles of one colour in their order; by default one fillArea
    // each.
    virtual void fillAreas(const PegRect* areas, int count, uint16_t color);
    // Writes a whole raised key (raisedKey) lying inside the clip, face (when `fill`) and edges,
    // each row once: a keyboard's keys were each a fill and eleven areas, most of them a pixel
    // wide. False, with nothing written, when the screen leaves it to rectangle() and areas():
    // the base does.
    virtual bool raisedKeyRows(const PegRect& rect, bool fill, uint16_t face, uint16_t light,
                               uint16_t dark);
    // Copies the part `src` (bitmap coordinates, already clipped) to (dx, dy).
    virtual void bitmapCopy(int dx, int dy, const PegBitmap& bitmap, const PegRect& src) = 0;

    // Off-screen writes leave the frame's changed area alone. Every write counts (writeCount).
    void markChanged(const PegRect& r)
    {
        ++m_writes;
        if (!m_target)
            m_changed |= r;
    }
    // Writes so far, in the frame or in a bitmap: a value that has not moved means no pixel was
    // written in between.
    uint32_t writeCount() const { return m_writes; }
    void countWrite() { ++m_writes; }
    // The open off-screen bitmap (null: the frame) and the drawing position of its first pixel.
    PegOwnedBitmap* drawTarget() const { return m_target; }
    PegPoint targetOrigin() const { return m_targetOrigin; }
    void clearChanged() { m_changed = PegRect(); }

private:
    // Runs of one colour gathered for spans().
    struct SpanBatch
    {
        static constexpr int Capacity = 64;
        PegSpan runs[Capacity];
        int count = 0;
        uint16_t color = 0;
    };

    PegRect clipFor(PegThing* caller, bool onTop) const;
    // Adds the part of the run inside clip to the batch, handing the batch on when it is full.
    void batchHRun(SpanBatch& batch, const PegRect& clip, int x0, int x1, int y)
    {
        if (y < clip.top || y > clip.bottom)
            return;
        x0 = x0 < clip.left ? clip.left : x0;
        x1 = x1 > clip.right ? clip.right : x1;
        if (x0 > x1)
            return;
        if (batch.count == SpanBatch::Capacity)
            flush(batch);
        batch.runs[batch.count++] = {static_cast<int16_t>(x0), static_cast<int16_t>(x1),
                                     static_cast<int16_t>(y)};
    }
    void flush(SpanBatch& batch)
    {
        if (batch.count > 0)
            spans(batch.runs, batch.count, batch.color);
        batch.count = 0;
    }
    // Areas of one colour gathered for fillAreas().
    struct AreaBatch
    {
        static constexpr int Capacity = 32;
        PegRect areas[Capacity];
        int count = 0;
        uint16_t color = 0;
    };
    // Adds the part of r inside clip to the batch, handing the batch on when it is full.
    void batchArea(AreaBatch& batch, const PegRect& clip, const PegRect& r)
    {
        const PegRect area = r & clip;
        if (!area.isEmpty())
            batchArea(batch, area);
    }
    // Adds an area known to lie inside the clip and not to be empty.
    void batchArea(AreaBatch& batch, const PegRect& area)
    {
        if (batch.count == AreaBatch::Capacity)
            flush(batch);
        batch.areas[batch.count++] = area;
    }
    void flush(AreaBatch& batch)
    {
        if (batch.count > 0)
            fillAreas(batch.areas, batch.count, batch.color);
        batch.count = 0;
    }
    void clippedHRun(const PegRect& clip, int x0, int x1, int y, uint16_t color);
    void clippedVRun(const PegRect& clip, int x, int y0, int y1, uint16_t color);
    void fillRect(const PegRect& clip, const PegRect& r, uint16_t color);

    PegRect m_rect;
    PegRect m_invalid;
    PegRect m_session; // the area the current session may paint
    PegRect m_changed;
    int m_drawDepth = 0;
    int m_contrast = 100;
    uint32_t m_writes = 0;
    PegOwnedBitmap* m_target = nullptr;
    PegPoint m_targetOrigin;
    std::vector<uint8_t> m_row; // one decoded row of a run-length coded bitmap
};

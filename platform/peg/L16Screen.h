// The 16-bit screen of the embedded GUI stand-in: one RGB565 frame of the screen's width and
// height in memory, rows from the top. 16-bit bitmaps are copied as they are (skipping the
// transparent colour when flagged; with an alpha plane, pixels of alpha 0 are skipped and the
// others written); 8-bit bitmaps go through their own palette or the screen's. Window thread
// only.
#pragma once

#include "platform/peg/PegScreen.h"

#include <cstdint>
#include <vector>

class L16Screen : public PegScreen
{
public:
    explicit L16Screen(const PegRect& rect);

    void setPalette(int first, int count, const uint8_t* rgb) override;
    uint16_t getPixel(int x, int y) override;
    std::unique_ptr<PegOwnedBitmap> createBitmap(int width, int height) override;

    // The drawing frame: width() * height() pixels, row stride width(). Whoever takes it to
    // write counts as a write.
    const uint16_t* frame() const
    {
        writeHeldFill();
        return m_frame.data();
    }
    uint16_t* frame()
    {
        writeHeldFill();
        countWrite();
        return m_frame.data();
    }
    // A writer that keeps pointers into the frame and writes through them later (a drawer over
    // the screen) holds the frame meanwhile: no fill is skipped or held back while one does.
    void holdFrame()
    {
        writeHeldFill();
        ++m_frameHolds;
        countWrite();
    }
    void releaseFrame()
    {
        --m_frameHolds;
        countWrite();
    }

    static uint16_t rgb565(uint8_t r, uint8_t g, uint8_t b)
    {
        return static_cast<uint16_t>(((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3));
    }

protected:
    void hRun(int x0, int x1, int y, uint16_t color) override;
    void vRun(int x, int y0, int y1, uint16_t color) override;
    void spans(const PegSpan* runs, int count, uint16_t color) override;
    bool glyphRows(int x, int y, const uint64_t* words, int count, uint16_t color) override;
    void fillArea(const PegRect& r, uint16_t color) override;
    void fillAreas(const PegRect* areas, int count, uint16_t color) override;
    bool raisedKeyRows(const PegRect& rect, bool fill, uint16_t face, uint16_t light,
                       uint16_t dark) override;
    void bitmapCopy(int dx, int dy, const PegBitmap& bitmap, const PegRect& src) override;
    void finishSession() override { writeHeldFill(); }
    // The RGB565 value of an 8-bit bitmap's pixel.
    uint16_t paletteColor(const PegBitmap& bitmap, uint8_t index) const;
    // The pixels of a row and the offset of a column, in the frame or in the open off-screen
    // bitmap.
    uint16_t* row(int y);
    // The distance from one row's pixels to the next's, in pixels.
    size_t rowStride() const;
    int column(int x) const { return drawTarget() ? x - targetOrigin().x : x - rect().left; }

private:
    // Writes the held-back fill but for the rows of `except` (an area as wide as the frame).
    void writeHeldFill(const PegRect& except) const;
    void writeHeldFill() const
    {
        if (!m_heldFill.isEmpty())
            writeHeldFill(PegRect());
    }

    // Mutable: the fill held back is written when the frame is first looked at, a const look
    // included.
    mutable std::vector<uint16_t> m_frame;
    uint16_t m_palette[256];
    // The last plain fill of the frame: its area, colour and the write count right after it.
    // A redraw paints a container, then its deck, then the deck's page, each over the same area
    // in the same colour; the later fills find every pixel set already.
    PegRect m_lastFill;
    uint16_t m_lastFillColor = 0;
    uint32_t m_lastFillWrites = 0;
    int m_frameHolds = 0;
    // A fill of whole rows of the frame made during a session but not written yet (empty: none).
    // The presentation manager fills the whole screen and its window at once fills nearly all of
    // it again: the rows a later fill of whole rows covers are never written for the earlier
    // one. Any other write or look at the frame, and the session's end, write it first.
    mutable PegRect m_heldFill;
    mutable uint16_t m_heldFillColor = 0;
};

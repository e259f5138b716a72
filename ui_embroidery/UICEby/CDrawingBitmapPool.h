// The off-screen bitmaps the combined design draws its designs into for the hoop views. One slot
// keeps a bitmap alive between drawings, so that redrawing a view of the same size does not
// allocate; a bitmap of another size, or one asked for while the slot's is in use, is made by
// the screen and deleted when it comes back. Bitmaps handed out start white (0xFFFF, which the
// finishing passes take for background).
//
// One pool for the program ("CDrawingBitmapPool"); its counts of bitmaps out and their
// high-water mark are for tests and traces. The stored bitmap is freed at program end. Window
// thread only, no lock.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

class PegThing;
struct PegOwnedBitmap;

namespace UICEby
{

class CDrawingBitmapPool
{
public:
    static constexpr const char* kName = "CDrawingBitmapPool";
    // The colour a bitmap starts in.
    static constexpr uint16_t kBackground = 0xFFFF;

    static CDrawingBitmapPool& getInstance();

    // A white bitmap of the widget's size: the stored one when it is free and has that size,
    // else a new one from the screen (stored in place of the old one while the slot is free).
    // Null without a screen that makes bitmaps.
    PegOwnedBitmap* acquire(PegThing* widget);
    // The stored bitmap frees the slot; any other is deleted; null does nothing.
    void release(PegOwnedBitmap* bitmap);

    const PegOwnedBitmap* getStored() const { return m_stored.get(); }
    bool isSlotFree() const { return m_free; }
    // Bitmaps handed out and not yet given back, and the most there ever were.
    size_t getOutstanding() const { return m_outstanding; }
    size_t getHighWaterMark() const { return m_highWaterMark; }

private:
    CDrawingBitmapPool() = default;
    PegOwnedBitmap* handOut(PegOwnedBitmap* bitmap);

    std::unique_ptr<PegOwnedBitmap> m_stored;
    bool m_free = true;
    size_t m_outstanding = 0;
    size_t m_highWaterMark = 0;
};

} // namespace UICEby

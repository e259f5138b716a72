// The stitch lines of one colour block on their way into a drawing, held back so that a line
// drawn again later in the block is drawn only then.
//
// A line of a block writes the same pixels in the same values whenever it is drawn (the colours
// are the block's, and the raster's lines depend on their ends alone), so the later of two equal
// lines writes over everything the earlier one wrote, and every pixel ends as it would with both
// drawn: the earlier one can be left out. Satin and fill areas seen at a small zoom map many
// stitches onto the same few pixels, so in a view of a whole design most lines repeat. The queue
// keeps a few thousand lines; when it is full (and at the end of the block) it hands out in their
// order those that are not repeated later in it, found by a look-up of each line walking from the
// last one back. A line is kept as one 64-bit key, its four coordinates side by side, which a walk
// over a block makes from the keys of its ends (point keys) with a shift and an or. Lines with an
// end beyond -16384..16383 are kept aside whole and always handed out.
//
// Window thread; made once and used for every drawing of the designs.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

namespace UICEby
{

class CStitchLineQueue
{
public:
    struct SLine
    {
        int x0;
        int y0;
        int x1;
        int y1;
    };
    static constexpr int kCapacity = 16384;
    // Lines kept aside whole; a queue holding this many is full too.
    static constexpr int kFarCapacity = 1024;

    CStitchLineQueue() = default;
    CStitchLineQueue(const CStitchLineQueue&) = delete;
    CStitchLineQueue& operator=(const CStitchLineQueue&) = delete;

    // What a point key adds to each coordinate.
    static constexpr uint32_t kOffset = 16384;

    // The key of a point, its coordinates moved into 0..32767 side by side in the low 15 bits of
    // two 16-bit halves; false when one lies beyond -16384..16383.
    static bool pointKey(int x, int y, uint32_t& key)
    {
        const uint32_t ux = static_cast<uint32_t>(x) + kOffset;
        const uint32_t uy = static_cast<uint32_t>(y) + kOffset;
        key = ux | uy << 16;
        return (ux | uy) < 2 * kOffset;
    }
    // The key of the line between two points with keys.
    static uint64_t lineKey(uint32_t from, uint32_t to) { return from | uint64_t{to} << 32; }

    // True when the queue is full: the caller then hands the lines out before the next add.
    bool add(int x0, int y0, int x1, int y1)
    {
        uint32_t from = 0, to = 0;
        const bool fromFits = pointKey(x0, y0, from);
        const bool toFits = pointKey(x1, y1, to);
        if (!fromFits || !toFits)
            return addFar(SLine{x0, y0, x1, y1});
        m_keys[static_cast<size_t>(m_count)] = lineKey(from, to);
        return ++m_count == kCapacity;
    }
    // A line with an end beyond the keys' range; true when the queue is full.
    bool addFar(const SLine& line)
    {
        m_far[static_cast<size_t>(m_farCount)] = line;
        m_keys[static_cast<size_t>(m_count)] = kFarMark | static_cast<uint64_t>(m_farCount);
        ++m_farCount;
        return ++m_count == kCapacity || m_farCount == kFarCapacity;
    }

    // For a walk that adds many lines with its count in a local: keys()[count] = lineKey(..) for
    // count from size() on, then setSize(count) (at most kCapacity) before the next add, addFar
    // or drawLast.
    uint64_t* keys() { return m_keys.data(); }
    int size() const { return m_count; }
    void setSize(int count) { m_count = count; }

    // draw(line) for each queued line that no later queued line equals, in the order they came;
    // the queue is empty afterwards.
    template <class TDraw> void drawLast(TDraw&& draw)
    {
        for (int k = markLast() - 1; k >= 0; --k)
        {
            const uint64_t key = m_keys[m_kept[static_cast<size_t>(k)]];
            if ((key & kFarMark) != 0) [[unlikely]]
            {
                draw(m_far[static_cast<size_t>(key & (kFarMark - 1))]);
                continue;
            }
            auto at = [key](int shift) {
                return static_cast<int>((key >> shift) & 0xFFFF) - static_cast<int>(kOffset);
            };
            draw(SLine{at(0), at(16), at(32), at(48)});
        }
        m_count = 0;
        m_farCount = 0;
    }

private:
    static constexpr size_t kSlots = size_t{2} * kCapacity;
    // The top bit, which no line's key has: the rest is the index of a line kept aside.
    static constexpr uint64_t kFarMark = uint64_t{1} << 63;
    // Not a line's key either.
    static constexpr uint64_t kFree = UINT64_MAX;

    // The indices of the lines to hand out, from the last on, into m_kept; their number.
    int markLast();

    std::array<uint64_t, kCapacity> m_keys;
    std::array<uint16_t, kCapacity> m_kept;
    // Open addressing over the lines' keys; the slots a marking filled are freed after it.
    std::array<uint64_t, kSlots> m_slots;
    std::array<uint16_t, kCapacity> m_filled;
    std::array<SLine, kFarCapacity> m_far;
    int m_count = 0;
    int m_farCount = 0;
    bool m_ready = false;
};

} // namespace UICEby

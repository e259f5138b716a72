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

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <type_traits>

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

    // The least and the greatest coordinates of lines handed out; left > right while none was.
    struct SBounds
    {
        int left = std::numeric_limits<int>::max();
        int top = std::numeric_limits<int>::max();
        int right = std::numeric_limits<int>::min();
        int bottom = std::numeric_limits<int>::min();
        void take(int x, int y)
        {
            left = std::min(left, x);
            top = std::min(top, y);
            right = std::max(right, x);
            bottom = std::max(bottom, y);
        }
    };

    // draw(line) for each queued line that no later queued line equals, in the order they came,
    // with the ends of each taken into bounds; the queue is empty afterwards.
    template <class TDraw> void drawLast(TDraw&& draw, SBounds& bounds)
    {
        // A copy of draw that only this function sees: the pixels a line stores cannot be its
        // values (a block's colours), so they stay in registers over the lines.
        std::remove_cvref_t<TDraw> drawOne = draw;
        // The four coordinates of the keys side by side, each 0..32767: their least and
        // greatest over the lines are found four at a time.
        using V4 = int16_t __attribute__((vector_size(8)));
        V4 least = V4{} + INT16_MAX, greatest = V4{} - 1;
        for (int k = markLast() - 1; k >= 0; --k)
        {
            const uint64_t key = m_keys[m_kept[static_cast<size_t>(k)]];
            if ((key & kFarMark) != 0) [[unlikely]]
            {
                const SLine& far = m_far[static_cast<size_t>(key & (kFarMark - 1))];
                bounds.take(far.x0, far.y0);
                bounds.take(far.x1, far.y1);
                drawOne(far);
                continue;
            }
            V4 lanes;
            std::memcpy(&lanes, &key, sizeof lanes);
            least = lanes < least ? lanes : least;
            greatest = lanes > greatest ? lanes : greatest;
            auto at = [key](int shift) {
                return static_cast<int>((key >> shift) & 0xFFFF) - static_cast<int>(kOffset);
            };
            drawOne(SLine{at(0), at(16), at(32), at(48)});
        }
        if (greatest[0] >= 0)
        {
            const int offset = static_cast<int>(kOffset);
            bounds.take(std::min(least[0], least[2]) - offset,
                        std::min(least[1], least[3]) - offset);
            bounds.take(std::max(greatest[0], greatest[2]) - offset,
                        std::max(greatest[1], greatest[3]) - offset);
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

    // The table's first size and its largest, as powers of two.
    static constexpr int kFirstBits = 11;
    static constexpr int kMostBits = 15;
    // Within the largest table; a smaller one takes its low bits.
    static size_t slotOf(uint64_t key)
    {
        return static_cast<size_t>((key * 0x9E3779B97F4A7C15u) >> (64 - kMostBits));
    }

    // The indices of the lines to hand out, from the last on, into m_kept; their number.
    int markLast();
    // The filled keys moved into a table of mask + 1 slots.
    void grow(int filled, size_t mask);

    std::array<uint64_t, kCapacity> m_keys;
    std::array<uint16_t, kCapacity> m_kept;
    // Open addressing over the lines' keys; the slots a marking filled are freed after it.
    std::array<uint64_t, kSlots> m_slots;
    std::array<uint16_t, kCapacity> m_filled;
    // The keys on their way into a larger table: at most half of the one before it.
    std::array<uint64_t, (size_t{1} << (kMostBits - 2)) / 2 + 1> m_moved;
    std::array<SLine, kFarCapacity> m_far;
    int m_count = 0;
    int m_farCount = 0;
    bool m_ready = false;
};

} // namespace UICEby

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
// last one back. Lines whose ends lie beyond the 16-bit range are always handed out.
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

    CStitchLineQueue() = default;
    CStitchLineQueue(const CStitchLineQueue&) = delete;
    CStitchLineQueue& operator=(const CStitchLineQueue&) = delete;

    // True when the queue is full: the caller then hands the lines out before the next add.
    bool add(int x0, int y0, int x1, int y1)
    {
        m_lines[static_cast<size_t>(m_count)] = SLine{x0, y0, x1, y1};
        return ++m_count == kCapacity;
    }

    // For a walk that adds many lines with its count in a local: lines()[count] for count from
    // size() on, then setSize(count) (at most kCapacity) before the next add or drawLast.
    SLine* lines() { return m_lines.data(); }
    int size() const { return m_count; }
    void setSize(int count) { m_count = count; }

    // draw(line) for each queued line that no later queued line equals, in the order they came;
    // the queue is empty afterwards.
    template <class TDraw> void drawLast(TDraw&& draw)
    {
        for (int k = markLast() - 1; k >= 0; --k)
            draw(m_lines[m_kept[static_cast<size_t>(k)]]);
        m_count = 0;
    }

private:
    static constexpr size_t kSlots = size_t{2} * kCapacity;
    // The key of the line from (32767, 32767) to itself, which no queued line is: none of its
    // ends lies in the bitmap.
    static constexpr uint64_t kFree = UINT64_MAX;

    // The indices of the lines to hand out, from the last on, into m_kept; their number.
    int markLast();

    std::array<SLine, kCapacity> m_lines;
    std::array<uint16_t, kCapacity> m_kept;
    // Open addressing over the lines' keys; the slots a marking filled are freed after it.
    std::array<uint64_t, kSlots> m_slots;
    std::array<uint16_t, kCapacity> m_filled;
    int m_count = 0;
    bool m_ready = false;
};

} // namespace UICEby

// The drawing of the combined design model: every colour block as its stitch lines in the thread
// colour or in grey, the selected design or the current block on top, a raised, shaded look
// when the zoom shows it, the drawings kept per hoop view, the pause of the shading while a
// design moves, and thumbnails of the designs or of a design file.
//
// Straight onto the screen for a widget, lines go through the screen; for a kept drawing and a
// thumbnail they are written into an off-screen bitmap through a stitch raster (a transform
// made relative to the widget draws in bitmap coordinates), whose shading passes then work on
// the part of the bitmap where their colours lie. The screen's drawing is redirected into that
// bitmap meanwhile, so the thumbnail's white ground lands there too. Window thread only.
#include "ui_embroidery/UICEby/CUICEbyCombinedDesign.h"

#include "embroidery/UEPI/ICombinedDesign.h"
#include "embroidery/UEPI/IDesignIterator.h"
#include "embroidery/UEPI/IStitchCoord.h"
#include "embroidery/UEPI/IStopLayer.h"
#include "embroidery/UEPI/IThreadData.h"
#include "embroidery/UEPI/IUepMGR.h"
#include "parameters/PARI/CParameter.h"
#include "parameters/PARI/EParameterId.h"
#include "platform/peg/PegImageConvert.h"
#include "platform/peg/PegScreen.h"
#include "platform/peg/PegThing.h"
#include "serialisation/BTI/CByteArray.h"
#include "ui_embroidery/UICEby/CDrawingBitmapPool.h"
#include "ui_embroidery/UICEby/CStitchLineQueue.h"
#include "ui_embroidery/UICEby/CStitchRaster.h"
#include "ui_embroidery/UICEby/UICEbyTraceZone.h"
#include "ui_framework/UIF/CUIFColor.h"
#include "ui_framework/UIF/CUIFPanel.h"
#include "ui_framework/UIF/UIFBitmapStreams.h"

#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <optional>
#include <type_traits>

namespace UICEby
{

namespace
{

constexpr uint16_t kThumbnailGround = CDrawingBitmapPool::kBackground;
constexpr uint16_t kThreadCutFrame = 0x0000;
constexpr uint16_t kThreadCutFill = 0xB800;
// A thread lighter than this (red + green + blue) would vanish on the white hoop.
constexpr int kLightestThread = 700;
constexpr int kThumbnailSide = 80;
constexpr int kLargeScreenThumbnailSide = 110;
constexpr int kSmallScreenWidth = 320;

const UIF::CUIFColor& inactiveGrey()
{
    static const UIF::CUIFColor grey(187, 187, 187);
    return grey;
}

UIF::CUIFColor adjusted(UIF::CUIFColor colour, int amount)
{
    colour.adjustBrightness(amount);
    return colour;
}

int mapX(const CHoopViewTransform& transform, int x)
{
    int y = 0;
    transform.apply(x, y);
    return x;
}

// 9 design units (0.9 mm) span at least 3 pixels: shading and the outline finish show.
bool showsShading(const CHoopViewTransform& transform)
{
    return std::abs(mapX(transform, 10) - mapX(transform, 1)) >= 3;
}

// A pixel of a mapped position; far outside the screen at a high zoom.
struct SPixel
{
    int x;
    int y;
};

bool contains(const PegRect& r, const SPixel& p)
{
    return p.x >= r.left && p.x <= r.right && p.y >= r.top && p.y <= r.bottom;
}

bool movedMoreThanOnePixel(const SPixel& from, const SPixel& to)
{
    // -1..1 on both axes, each as one unsigned comparison.
    const auto dx = static_cast<uint64_t>(static_cast<int64_t>(to.x) - from.x + 1);
    const auto dy = static_cast<uint64_t>(static_cast<int64_t>(to.y) - from.y + 1);
    return dx > 2 || dy > 2;
}

// The walk over a block's nodes: visit(kind, p) for every node at its pixel p (kind the node's
// eStitchPoint_* bits), and line(q, p) for a stitch that moved more than one pixel from the last
// drawn point q and does not follow a thread cut. A node that moved one pixel or less leaves q
// where it was. The nodes come in batches of truncated positions, read without a call per node,
// and are mapped through the axis tables in the same loop as the walk; from a value outside the
// tables on, they take in the range of the rest of the batch, or the rest is mapped value by
// value.
// Whether the axis tables take in the ranges of positions from..count - 1 of a batch (they do
// when that costs no more than their budget).
inline bool coverRest(CHoopViewAxisTable<false>& xTable, CHoopViewAxisTable<true>& yTable,
                      const int32_t* xs, const int32_t* ys, int from, int count)
{
    int xLow = xs[from], xHigh = xs[from], yLow = ys[from], yHigh = ys[from];
    for (int j = from + 1; j < count; ++j)
    {
        xLow = std::min(xLow, xs[j]);
        xHigh = std::max(xHigh, xs[j]);
        yLow = std::min(yLow, ys[j]);
        yHigh = std::max(yHigh, ys[j]);
    }
    return xTable.cover(xLow, xHigh) && yTable.cover(yLow, yHigh);
}

// Inlined always, so that the state of the walk and of its callers' line work stays in registers.
template <class TVisit, class TLine>
[[gnu::always_inline]] inline void walkBlock(UEPI::IStitchIterator& nodes,
                                             const CHoopViewMapping& mapping, TVisit&& visit,
                                             TLine&& line)
{
    constexpr int kBatch = 512;
    int32_t xs[kBatch], ys[kBatch];
    uint8_t kinds[kBatch];
    bool havePrevious = false;
    bool previousCut = false;
    SPixel q{0, 0};
    CHoopViewAxisTable<false> xTable(mapping);
    CHoopViewAxisTable<true> yTable(mapping);
    auto step = [&](uint8_t kind, SPixel p) __attribute__((always_inline))
    {
        visit(kind, p);
        // Nodes that are not stitches are only visited.
        if ((kind & UEPI::eStitchPoint_Stitch) == 0)
            return;
        if (havePrevious) [[likely]]
        {
            if (movedMoreThanOnePixel(q, p))
            {
                if (!previousCut)
                    line(q, p);
                q = p;
            }
        }
        else
        {
            q = p;
            havePrevious = true;
        }
        previousCut = (kind & UEPI::eStitchPoint_ThreadCut) != 0;
    };
    for (int count = nodes.nextPoints(xs, ys, kinds, kBatch); count > 0;
         count = count < kBatch ? 0 : nodes.nextPoints(xs, ys, kinds, kBatch))
    {
        xTable.batch(count);
        yTable.batch(count);
        int i = 0;
        for (;;)
        {
            const auto xHeld = xTable.held();
            const auto yHeld = yTable.held();
            for (; i < count; ++i)
            {
                // Unsigned, so that values far below the table wrap above its count.
                const uint32_t xAt =
                    static_cast<uint32_t>(xs[i]) - static_cast<uint32_t>(xHeld.first);
                const uint32_t yAt =
                    static_cast<uint32_t>(ys[i]) - static_cast<uint32_t>(yHeld.first);
                if ((xAt >= xHeld.count) | (yAt >= yHeld.count)) [[unlikely]]
                    break;
                step(kinds[i], SPixel{xHeld.values[xAt], yHeld.values[yAt]});
            }
            if (i == count)
                break;
            // A value outside the tables: the rest of the batch decides.
            if (coverRest(xTable, yTable, xs, ys, i, count))
                continue;
            for (; i < count; ++i)
                step(kinds[i], SPixel{mapping.mapAxis<false>(xs[i]), mapping.mapAxis<true>(ys[i])});
            break;
        }
    }
}

// The walk of walkBlock for a drawing into a bitmap of width x height pixels, with no visit, over
// nodes already mapped to pixels: each line with an end in the bitmap goes into the queue as the
// key of its ends. The last drawn point is kept with its key, so a line's key is one shift and
// or; the first stitch moves from a point so far off that it always moves, and with no line, as
// after a thread cut.
struct SLineWalk
{
    enum EStop
    {
        eDone,
        // The queue is full with node at - 1.
        eFull,
        // far is the line to node at - 1; its end lies beyond the keys' range.
        eFar,
    };
    int64_t qx = std::numeric_limits<int64_t>::min() / 4;
    int64_t qy = 0;
    uint32_t qKey = 0;
    bool qFits = false;
    bool qIn = false;
    bool previousCut = true;
    int queued = 0;
    int at = 0;
    CStitchLineQueue::SLine far{};
};

// Built for processors with 32-byte vector instructions and for the rest, as the bitmap drawer's
// passes are; the program picks one when it starts.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__) &&                             \
    !defined(__SANITIZE_THREAD__) && !defined(__SANITIZE_ADDRESS__)
#define T52_WALK_CLONES __attribute__((target_clones("avx2", "default")))
#else
#define T52_WALK_CLONES
#endif
// The vectors never cross a call (the spans below are inlined), so the warning about how
// 32-byte ones would be passed does not apply (it comes at the end of the translation unit).
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wpsabi"
#endif

// Nodes at..count - 1 of a batch (xs[-1] and ys[-1] may be written); stops after a node when the
// queue is full or at a far line.
// A function of its own, so that its state stays in registers.
[[gnu::noinline]] T52_WALK_CLONES SLineWalk::EStop walkLines(SLineWalk& walk, int32_t* xs,
                                                             int32_t* ys, const uint8_t* kinds,
                                                             int count, uint64_t* keys,
                                                             unsigned width, unsigned height)
{
    // Eight or four lanes of points (the compilers' generic vectors); a comparison gives a lane
    // mask.
    using V8 = int32_t __attribute__((vector_size(32)));
    using V8u = uint32_t __attribute__((vector_size(32)));
    using V4 = int32_t __attribute__((vector_size(16)));
    using V4u = uint32_t __attribute__((vector_size(16)));
    const auto columns = static_cast<int32_t>(width), rows = static_cast<int32_t>(height);
    int64_t qx = walk.qx, qy = walk.qy;
    uint32_t qKey = walk.qKey;
    bool qFits = walk.qFits, qIn = walk.qIn, previousCut = walk.previousCut;
    int queued = walk.queued;
    SLineWalk::EStop stop = SLineWalk::eDone;
    int i = walk.at;
    while (i < count)
    {
        // After a drawn point within the keys' range and no thread cut, the common run: stitches
        // in the bitmap, each more than one pixel from the one before, each drawn from it.
        if (!previousCut & qFits)
        {
            const int end = std::min(count, i + (CStitchLineQueue::kCapacity - queued));
            int32_t lastX = static_cast<int32_t>(qx), lastY = static_cast<int32_t>(qy);
            uint32_t lastKey = qKey;
            const int start = i;
            // Eight, then four at a time while all are such stitches: the point before each is
            // the one in the lane before, the first's the drawn point, written over the node
            // before (the caller's arrays have room for one before the first node). The vector
            // type comes as a null pointer to it.
            xs[i - 1] = lastX;
            ys[i - 1] = lastY;
            auto span = [&](auto* lanes) __attribute__((always_inline))
            {
                using V = std::remove_pointer_t<decltype(lanes)>;
                constexpr int kLanes = sizeof(V) / sizeof(int32_t);
                using Vu = std::conditional_t<kLanes == 8, V8u, V4u>;
                using TKinds = std::conditional_t<kLanes == 8, uint64_t, uint32_t>;
                const V flip = V{} + INT32_MIN;
                // Unsigned comparisons as signed ones of values with the top bit flipped.
                const V columnsFlipped = (V{} + columns) ^ flip, rowsFlipped = (V{} + rows) ^ flip;
                const V twoFlipped = (V{} + 2) ^ flip;
                for (; i + kLanes <= end; i += kLanes)
                {
                    TKinds laneKinds;
                    std::memcpy(&laneKinds, kinds + i, sizeof laneKinds);
                    if (laneKinds !=
                        static_cast<TKinds>(0x0101010101010101u) * UEPI::eStitchPoint_Stitch)
                        break;
                    V x, y, fromX, fromY;
                    std::memcpy(&x, xs + i, sizeof x);
                    std::memcpy(&y, ys + i, sizeof y);
                    std::memcpy(&fromX, xs + i - 1, sizeof fromX);
                    std::memcpy(&fromY, ys + i - 1, sizeof fromY);
                    const V run = ((x ^ flip) < columnsFlipped) & ((y ^ flip) < rowsFlipped) &
                                  ((((x - fromX + 1) ^ flip) > twoFlipped) |
                                   (((y - fromY + 1) ^ flip) > twoFlipped));
                    uint64_t runs[kLanes / 2];
                    std::memcpy(runs, &run, sizeof runs);
                    uint64_t all = UINT64_MAX;
                    for (uint64_t r : runs)
                        all &= r;
                    if (all != UINT64_MAX)
                        break;
                    const Vu key = ((Vu)x + CStitchLineQueue::kOffset) |
                                   ((Vu)y + CStitchLineQueue::kOffset) << 16;
                    const Vu from = ((Vu)fromX + CStitchLineQueue::kOffset) |
                                    ((Vu)fromY + CStitchLineQueue::kOffset) << 16;
                    // Each line's key: its from and its to side by side.
                    Vu low, high;
                    if constexpr (kLanes == 8)
                    {
#if defined(__clang__)
                        low = __builtin_shufflevector(from, key, 0, 8, 1, 9, 2, 10, 3, 11);
                        high = __builtin_shufflevector(from, key, 4, 12, 5, 13, 6, 14, 7, 15);
#else
                        low = __builtin_shuffle(from, key, Vu{0, 8, 1, 9, 2, 10, 3, 11});
                        high = __builtin_shuffle(from, key, Vu{4, 12, 5, 13, 6, 14, 7, 15});
#endif
                    }
                    else
                    {
#if defined(__clang__)
                        low = __builtin_shufflevector(from, key, 0, 4, 1, 5);
                        high = __builtin_shufflevector(from, key, 2, 6, 3, 7);
#else
                        low = __builtin_shuffle(from, key, Vu{0, 4, 1, 5});
                        high = __builtin_shuffle(from, key, Vu{2, 6, 3, 7});
#endif
                    }
                    std::memcpy(keys + queued, &low, sizeof low);
                    std::memcpy(keys + queued + kLanes / 2, &high, sizeof high);
                    queued += kLanes;
                }
            };
            span(static_cast<V8*>(nullptr));
            span(static_cast<V4*>(nullptr));
            if (i != start)
            {
                lastX = xs[i - 1];
                lastY = ys[i - 1];
                lastKey = (static_cast<uint32_t>(lastX) + CStitchLineQueue::kOffset) |
                          (static_cast<uint32_t>(lastY) + CStitchLineQueue::kOffset) << 16;
            }
            for (; i < end; ++i)
            {
                const int px = xs[i], py = ys[i];
                // Both in the bitmap, so the differences cannot overflow.
                const bool run = (kinds[i] == UEPI::eStitchPoint_Stitch) &
                                 (static_cast<unsigned>(px) < width) &
                                 (static_cast<unsigned>(py) < height) &
                                 ((static_cast<unsigned>(px - lastX + 1) > 2) |
                                  (static_cast<unsigned>(py - lastY + 1) > 2));
                if (!run)
                    break;
                const uint32_t key = (static_cast<uint32_t>(px) + CStitchLineQueue::kOffset) |
                                     (static_cast<uint32_t>(py) + CStitchLineQueue::kOffset) << 16;
                keys[queued++] = CStitchLineQueue::lineKey(lastKey, key);
                lastKey = key;
                lastX = px;
                lastY = py;
            }
            if (i != start)
            {
                qx = lastX;
                qy = lastY;
                qKey = lastKey;
                qIn = true;
                if (queued == CStitchLineQueue::kCapacity)
                {
                    stop = SLineWalk::eFull;
                    break;
                }
                if (i == count)
                    break;
            }
        }
        const unsigned kind = kinds[i];
        const int px = xs[i], py = ys[i];
        ++i;
        if ((kind & UEPI::eStitchPoint_Stitch) == 0)
            continue;
        const bool cut = (kind & UEPI::eStitchPoint_ThreadCut) != 0;
        // -1..1 on both axes, each as one unsigned comparison.
        const auto dx = static_cast<uint64_t>(px - qx + 1);
        const auto dy = static_cast<uint64_t>(py - qy + 1);
        if ((dx <= 2) & (dy <= 2))
        {
            previousCut = cut;
            continue;
        }
        uint32_t pKey;
        const bool pFits = CStitchLineQueue::pointKey(px, py, pKey);
        const bool pIn = (static_cast<unsigned>(px) < width) & (static_cast<unsigned>(py) < height);
        const bool line = (qIn | pIn) & !previousCut;
        if (line)
        {
            if (qFits & pFits) [[likely]]
                keys[queued++] = CStitchLineQueue::lineKey(qKey, pKey);
            else
            {
                walk.far =
                    CStitchLineQueue::SLine{static_cast<int>(qx), static_cast<int>(qy), px, py};
                stop = SLineWalk::eFar;
            }
        }
        qx = px;
        qy = py;
        qKey = pKey;
        qFits = pFits;
        qIn = pIn;
        previousCut = cut;
        if (stop != SLineWalk::eDone || queued == CStitchLineQueue::kCapacity) [[unlikely]]
        {
            if (stop == SLineWalk::eDone)
                stop = SLineWalk::eFull;
            break;
        }
    }
    walk.qx = qx;
    walk.qy = qy;
    walk.qKey = qKey;
    walk.qFits = qFits;
    walk.qIn = qIn;
    walk.previousCut = previousCut;
    walk.queued = queued;
    walk.at = i;
    return stop;
}

// The least and the greatest of count (at least 1) values, eight at a time.
[[gnu::always_inline]] inline void rangeOf(const int32_t* values, int count, int32_t& least,
                                           int32_t& greatest)
{
    using V8 = int32_t __attribute__((vector_size(32)));
    int i = 0;
    int32_t low = values[0], high = values[0];
    if (count >= 8)
    {
        V8 lows, highs;
        std::memcpy(&lows, values, sizeof lows);
        highs = lows;
        for (i = 8; i + 8 <= count; i += 8)
        {
            V8 v;
            std::memcpy(&v, values + i, sizeof v);
            lows = v < lows ? v : lows;
            highs = v > highs ? v : highs;
        }
        for (int k = 0; k < 8; ++k)
        {
            low = std::min(low, lows[k]);
            high = std::max(high, highs[k]);
        }
    }
    for (; i < count; ++i)
    {
        low = std::min(low, values[i]);
        high = std::max(high, values[i]);
    }
    least = low;
    greatest = high;
}

// A batch of positions mapped into pxs and pys. Once the tables take in the batch's ranges
// (found eight values at a time), each value is looked up without a test; else each value is
// looked up while the tables hold it, and from a value outside them on, the tables take in the
// range of the rest of the batch, or the rest is mapped value by value as the tables map.
T52_WALK_CLONES void mapBatch(CHoopViewAxisTable<false>& xTable, CHoopViewAxisTable<true>& yTable,
                              const int32_t* xs, const int32_t* ys, int32_t* pxs, int32_t* pys,
                              int count)
{
    xTable.batch(count);
    yTable.batch(count);
    int32_t xLow, xHigh, yLow, yHigh;
    rangeOf(xs, count, xLow, xHigh);
    rangeOf(ys, count, yLow, yHigh);
    if (xTable.cover(xLow, xHigh) && yTable.cover(yLow, yHigh)) [[likely]]
    {
        const auto xHeld = xTable.held();
        const auto yHeld = yTable.held();
#pragma GCC unroll 4
        for (int i = 0; i < count; ++i)
        {
            pxs[i] = xHeld.values[xs[i] - xHeld.first];
            pys[i] = yHeld.values[ys[i] - yHeld.first];
        }
        return;
    }
    int i = 0;
    for (;;)
    {
        const auto xHeld = xTable.held();
        const auto yHeld = yTable.held();
        for (; i < count; ++i)
        {
            // Unsigned, so that values far below a table wrap above its count.
            const uint32_t xAt = static_cast<uint32_t>(xs[i]) - static_cast<uint32_t>(xHeld.first);
            const uint32_t yAt = static_cast<uint32_t>(ys[i]) - static_cast<uint32_t>(yHeld.first);
            if ((xAt >= xHeld.count) | (yAt >= yHeld.count)) [[unlikely]]
                break;
            pxs[i] = xHeld.values[xAt];
            pys[i] = yHeld.values[yAt];
        }
        if (i == count)
            return;
        if (coverRest(xTable, yTable, xs, ys, i, count))
            continue;
        const auto rest = static_cast<size_t>(count - i);
        std::memcpy(pxs + i, xs + i, rest * sizeof(int32_t));
        std::memcpy(pys + i, ys + i, rest * sizeof(int32_t));
        xTable.map(pxs + i, count - i);
        yTable.map(pys + i, count - i);
        return;
    }
}

// Every line of a block's nodes into the queue (see walkLines); flush() hands the queued lines
// out and empties the queue whenever it is full. The nodes come in batches of truncated
// positions, mapped through the axis tables.
template <class TFlush>
void queueBlockLines(UEPI::IStitchIterator& nodes, CStitchRaster::SAxisTables& tables,
                     CStitchLineQueue& queue, unsigned width, unsigned height, TFlush&& flush)
{
    constexpr int kBatch = 512;
    // The positions, their kinds and their pixels (with room for one before the first). A
    // processor may take a load to depend on an earlier store whose address has the same low 12
    // bits, and waits for it: the pixels are stored while the next positions are read, so each
    // pixel array lies 1 KB or 3 KB (modulo 4 KB) from both position arrays, where the positions
    // read next never share those bits with the pixels just stored.
    struct SBatch
    {
        int32_t xs[kBatch];
        int32_t ys[kBatch];
        uint8_t kinds[kBatch];
        char gapBeforeX[1024 - 4 - kBatch];
        int32_t xRoom[kBatch + 1];
        char gapBeforeY[4096 - 4];
        int32_t yRoom[kBatch + 1];
    } batch;
    static_assert(offsetof(SBatch, xRoom) + 4 - offsetof(SBatch, xs) == 4096 + 1024 &&
                  offsetof(SBatch, yRoom) + 4 - offsetof(SBatch, xs) == 2 * 4096 + 3072);
    int32_t* const xs = batch.xs;
    int32_t* const ys = batch.ys;
    uint8_t* const kinds = batch.kinds;
    int32_t* const pxs = batch.xRoom + 1;
    int32_t* const pys = batch.yRoom + 1;
    uint64_t* const keys = queue.keys();
    SLineWalk walk;
    walk.queued = queue.size();
    for (int count = nodes.nextPoints(xs, ys, kinds, kBatch); count > 0;
         count = count < kBatch ? 0 : nodes.nextPoints(xs, ys, kinds, kBatch))
    {
        mapBatch(tables.x, tables.y, xs, ys, pxs, pys, count);
        walk.at = 0;
        for (;;)
        {
            const SLineWalk::EStop stop =
                walkLines(walk, pxs, pys, kinds, count, keys, width, height);
            if (stop == SLineWalk::eDone)
                break;
            queue.setSize(walk.queued);
            if (stop == SLineWalk::eFull || queue.addFar(walk.far))
                flush();
            walk.queued = queue.size();
        }
    }
    queue.setSize(walk.queued);
}

// The encoded picture as a TAV_THUMBNAIL parameter; null when it does not fit the parameter's
// byte array (16-bit length).
PARI::CParameterPtr thumbnailParameter(const PegBitmap& bitmap, bool asBmp)
{
    int32_t length = 0;
    std::unique_ptr<uint8_t[]> stream =
        asBmp ? UIF::createBmpStream(&bitmap, length) : UIF::createRawBitmapStream(&bitmap, length);
    if (!stream || length <= 0 || length > std::numeric_limits<uint16_t>::max())
    {
        traceWarning("Thumbnail of " + std::to_string(bitmap.width) + " x " +
                     std::to_string(bitmap.height) + " pixels takes " + std::to_string(length) +
                     " bytes, more than the 65535 a thumbnail holds; none made");
        return PARI::CParameterPtr();
    }
    void* bytes = std::malloc(static_cast<size_t>(length));
    std::memcpy(bytes, stream.get(), static_cast<size_t>(length));
    auto* array = new BTI::CByteArray();
    array->attach(bytes, static_cast<uint16_t>(length));
    return PARI::CParameterPtr(
        new PARI::CParameter(PARI::TAV_THUMBNAIL, new PARI::CVariant(array)));
}

// Calls visit(layer) for every stop layer of the element, in order.
template <class TVisit> void forEachStopLayer(UEPI::IDesign* element, TVisit&& visit)
{
    if (element == nullptr)
        return;
    UEPI::CIteratorAccess<UEPI::IStopLayerIterator> layers = element->createStopLayerIterator();
    if (layers.get() == nullptr)
        return;
    while (UEPI::IStopLayer* layer = layers->next())
        visit(layer);
}

} // namespace

// ---------------------------------------------------------------------------------------------
// The drawer, the kept drawings and the shading pause

void CUICEbyCombinedDesign::CDrawer::drawMissing(PegThing* widget)
{
    if (widget == nullptr)
        return;
    UEPI::CRect rect;
    owner().getDesignRect(rect, owner().getSelectedDesign());
    const PegRect& area = widget->mReal;
    CHoopViewTransform transform;
    transform.fitRect(rect.left, rect.top, rect.right, rect.bottom, area.left, area.top, area.right,
                      area.bottom, true);
    owner().draw(widget, transform, false, false, true);
}

CUICEbyCombinedDesign::CCachedDrawing::~CCachedDrawing()
{
    CDrawingBitmapPool::getInstance().release(m_bitmap);
}

PegOwnedBitmap* CUICEbyCombinedDesign::CCachedDrawing::capture(PegThing* widget,
                                                               CHoopViewTransform& transform)
{
    CDrawingBitmapPool& pool = CDrawingBitmapPool::getInstance();
    pool.release(std::exchange(m_bitmap, nullptr));
    m_bitmap = pool.acquire(widget);
    m_transform = transform;
    transform.setScreenCentreX(transform.getScreenCentreX() - widget->mReal.left);
    transform.setScreenCentreY(transform.getScreenCentreY() - widget->mReal.top);
    return m_bitmap;
}

void CUICEbyCombinedDesign::CCachedDrawing::drawTo(PegThing* widget)
{
    if (widget != nullptr && m_bitmap != nullptr)
        widget->drawBitmap(PegPoint{static_cast<int16_t>(widget->mReal.left),
                                    static_cast<int16_t>(widget->mReal.top)},
                           m_bitmap->bitmap);
}

bool CUICEbyCombinedDesign::CCachedDrawing::isValidFor(PegThing* widget,
                                                       const CHoopViewTransform& transform) const
{
    return widget != nullptr && m_bitmap != nullptr &&
           m_bitmap->bitmap.width == widget->mReal.width() &&
           m_bitmap->bitmap.height == widget->mReal.height() && m_transform == transform;
}

void CUICEbyCombinedDesign::CArtisticViewRedrawTimer::restart()
{
    stopTimer();
    // Without a timer slot the shading is not paused at all rather than left off.
    if (!startOneShotTimer(kDelayMs))
        onTimeout();
}

void CUICEbyCombinedDesign::CArtisticViewRedrawTimer::onTimeout()
{
    owner().setArtisticView(true);
}

void CUICEbyCombinedDesign::CArtisticViewRedrawTimer::receive(const MSGI::CMsgTimer&)
{
    onTimeout();
}

void CUICEbyCombinedDesign::pauseArtisticView()
{
    setArtisticView(false);
    if (m_redrawTimer)
        m_redrawTimer->restart();
}

UIF::IUIFBitmapProvider* CUICEbyCombinedDesign::getBitmapProvider()
{
    return m_drawer.get();
}

void CUICEbyCombinedDesign::dropCachedDrawings()
{
    m_cachedDrawings.clear();
}

// ---------------------------------------------------------------------------------------------
// Drawing

void CUICEbyCombinedDesign::draw(PegThing* widget, const CHoopViewTransform& transform,
                                 bool useCache, bool plain, bool artisticFinish)
{
    TCSI_ASSERT(widget != nullptr);
    if (useCache)
        for (const std::unique_ptr<CCachedDrawing>& cached : m_cachedDrawings)
            if (cached->isValidFor(widget, transform))
            {
                cached->drawTo(widget);
                return;
            }

    CHoopViewTransform view = transform;
    PegOwnedBitmap* target = nullptr;
    std::optional<CStitchRaster> raster;
    CCachedDrawing* drawing = nullptr;
    PegScreen* screen = PegThing::screen();
    if (useCache)
    {
        // A panned or zoomed view makes a new transform at every move: the oldest drawing goes.
        if (m_cachedDrawings.size() >= kMaxCachedDrawings)
            m_cachedDrawings.erase(m_cachedDrawings.begin());
        m_cachedDrawings.push_back(std::make_unique<CCachedDrawing>());
        drawing = m_cachedDrawings.back().get();
        target = drawing->capture(widget, view);
        if (target == nullptr || screen == nullptr || !screen->beginDraw(widget, target))
        {
            // No bitmap to draw into: drawn straight onto the screen, nothing kept.
            m_cachedDrawings.pop_back();
            drawing = nullptr;
            target = nullptr;
            view = transform;
        }
        else
            raster.emplace(target->bitmap, CDrawingBitmapPool::kBackground);
    }
    CStitchRaster* into = raster ? &*raster : nullptr;

    // Blocks left out of the first pass and drawn on top of it.
    UEPI::IStopLayer* currentBlock = nullptr;
    UEPI::IDesign* selected = nullptr;
    const bool selection = !m_stopLayerMode && m_selectedDesign >= 0 && getDesignCount() != 1;
    int designIndex = 0;
    int layerIndex = 0;
    UEPI::CIteratorAccess<UEPI::IDesignIterator> designs =
        m_combinedDesign != nullptr ? m_combinedDesign->createDesignIterator()
                                    : UEPI::CIteratorAccess<UEPI::IDesignIterator>();
    for (UEPI::IDesign* design = designs.get() != nullptr ? designs->next() : nullptr;
         design != nullptr; design = designs->next(), ++designIndex)
    {
        if (selection && designIndex == m_selectedDesign)
            selected = design;
        forEachStopLayer(design, [&](UEPI::IStopLayer* layer) {
            const int index = layerIndex++;
            if (m_stopLayerMode && index == m_currentStopLayer)
                currentBlock = layer;
            else if (m_stopLayerMode || selection)
            {
                if (design != selected)
                    drawBlock(widget, view, layer, false, into);
            }
            else
                drawBlock(widget, view, layer, !plain, into);
        });
    }
    if (currentBlock != nullptr)
        drawBlock(widget, view, currentBlock, !plain, into);
    forEachStopLayer(
        selected, [&](UEPI::IStopLayer* layer) { drawBlock(widget, view, layer, !plain, into); });

    if (drawing == nullptr)
        return;
    screen->endDraw(widget, target);
    if (m_artisticView && artisticFinish)
    {
        UIF::CUIFColor grey(120, 120, 120);
        if (showsShading(view))
            raster->outline(grey.getRGB565());
        grey.adjustBrightness(70);
        raster->outline(grey.getRGB565());
        raster->smooth();
    }
    drawing->drawTo(widget);
}

void CUICEbyCombinedDesign::drawStopLayer(PegThing* widget, const CHoopViewTransform& transform,
                                          UEPI::IStopLayer* layer, bool coloured,
                                          PegOwnedBitmap* target)
{
    if (target == nullptr)
        return drawBlock(widget, transform, layer, coloured, nullptr);
    // What the caller drew into the bitmap before is not known: the passes look at all of it.
    CStitchRaster raster(target->bitmap);
    drawBlock(widget, transform, layer, coloured, &raster);
}

void CUICEbyCombinedDesign::drawBlock(PegThing* widget, const CHoopViewTransform& transform,
                                      UEPI::IStopLayer* layer, bool coloured, CStitchRaster* raster)
{
    if (widget == nullptr || layer == nullptr)
        return;
    const bool shaded = m_artisticView && coloured && showsShading(transform);
    UIF::CUIFColor base = inactiveGrey();
    if (coloured)
    {
        UEPI::IThreadData* thread = layer->getThreadData();
        if (thread->getColor3() + thread->getColor2() + thread->getColor1() > kLightestThread)
            base = UIF::CUIFColor(221, 221, 255);
        else
            getStopLayerColor(base, layer);
    }
    const uint16_t colour = base.getRGB565();
    const CHoopViewMapping mapping(transform);
    UEPI::CIteratorAccess<UEPI::IStitchIterator> nodes = layer->createStitchIterator();

    if (raster == nullptr)
    {
        PegScreen* screen = PegThing::screen();
        if (nodes.get() == nullptr || screen == nullptr)
            return;
        const bool dots = mapX(transform, 5) - mapX(transform, 1) >= 5;
        const PegRect& clip = widget->mReal;
        walkBlock(
            *nodes.get(), mapping,
            [&](uint8_t kind, SPixel p) {
                if (!dots || (kind & UEPI::eStitchPoint_Stitch) == 0 || !contains(clip, p))
                    return;
                drawCircle(widget, p.x, p.y, 2, base, 1);
                if (coloured && (kind & UEPI::eStitchPoint_ThreadCut) != 0)
                    screen->circle(widget,
                                   PegPoint{static_cast<int16_t>(p.x), static_cast<int16_t>(p.y)},
                                   4, PegColor(kThreadCutFrame, kThreadCutFill, PegColor::Fill), 1);
            },
            [&](SPixel q, SPixel p) {
                if (contains(clip, q) || contains(clip, p))
                    screen->line(widget, q.x, q.y, p.x, p.y, PegColor(colour, 0, 0), 1);
            });
        return;
    }

    // A second line one pixel below (or right of) each stitch line, shadow pixels at its start
    // and highlight pixels two pixels into it; the passes then shade the block's edges. All of
    // it lies within 3 pixels of the lines' ends.
    const uint16_t shadow = adjusted(base, shaded ? -45 : -30).getRGB565();
    const uint16_t highlight = adjusted(base, shaded ? 25 : 10).getRGB565();
    // Inlined always, so that the colours and the raster stay in registers over the lines. It
    // holds them by value: through references, every pixel stored could be one of the colours as
    // far as the compiler knows, and they were read again after each store.
    auto draw = [ raster, shaded, colour, shadow, highlight ](const CStitchLineQueue::SLine& l)
        __attribute__((always_inline))
    {
        if (!shaded)
            return raster->line(l.x0, l.y0, l.x1, l.y1, colour);
        raster->shadedLine(l.x0, l.y0, l.x1, l.y1, colour, shadow, highlight);
    };
    if (!m_lineQueue)
        m_lineQueue = std::make_unique<CStitchLineQueue>();
    CStitchLineQueue& queue = *m_lineQueue;
    CStitchLineQueue::SBounds bounds;
    if (nodes.get() != nullptr)
        queueBlockLines(*nodes.get(), raster->axisTables(mapping), queue,
                        static_cast<unsigned>(raster->width()),
                        static_cast<unsigned>(raster->height()),
                        [&] { queue.drawLast(draw, bounds); });
    queue.drawLast(draw, bounds);
    int left = bounds.left, top = bounds.top, right = bounds.right, bottom = bounds.bottom;
    // Ends far outside are brought near the bitmap first, so the margin cannot overflow.
    auto near = [](int v, int limit) { return std::clamp(v, -8, limit + 8); };
    if (left <= right)
    {
        left = near(left, raster->width()) - 3;
        top = near(top, raster->height()) - 3;
        right = near(right, raster->width()) + 3;
        bottom = near(bottom, raster->height()) + 3;
        if (shaded)
            raster->wrote({colour, shadow, highlight}, left, top, right, bottom);
        else
            raster->wrote({colour}, left, top, right, bottom);
    }
    // Earlier blocks' pixels of the colour are shaded again too.
    if (!shaded)
        return;
    raster->shade(colour, highlight, adjusted(base, -50).getRGB565());
}

void CUICEbyCombinedDesign::drawCircle(PegThing* widget, int x, int y, int radius,
                                       const UIF::CUIFColor& colour, int width)
{
    PegScreen* screen = PegThing::screen();
    if (widget == nullptr || screen == nullptr)
        return;
    const uint16_t value = colour.getRGB565();
    screen->circle(widget, PegPoint{static_cast<int16_t>(x), static_cast<int16_t>(y)}, radius,
                   PegColor(value, value, PegColor::Fill), width);
}

// ---------------------------------------------------------------------------------------------
// Thumbnails

PARI::CParameterPtr& CUICEbyCombinedDesign::createThumbnail(PARI::CParameterPtr& out, int width,
                                                            int height, UEPI::IDesign* design,
                                                            bool asBmp)
{
    out = PARI::CParameterPtr();
    PegScreen* screen = PegThing::screen();
    if (width == 0 || height == 0)
    {
        const bool wide = screen != nullptr && screen->width() > kSmallScreenWidth;
        width = height = wide ? kLargeScreenThumbnailSide : kThumbnailSide;
    }
    std::unique_ptr<PegOwnedBitmap> bitmap =
        screen != nullptr ? screen->createBitmap(width, height) : nullptr;
    if (!bitmap)
    {
        traceWarning("No bitmap of " + std::to_string(width) + " x " + std::to_string(height) +
                     " pixels for a thumbnail; none made");
        return out;
    }
    UEPI::CRect rect;
    getDesignRect(rect, design);
    CHoopViewTransform transform;
    transform.fitRect(rect.left, rect.top, rect.right, rect.bottom, 1, 1, width - 2, height - 2,
                      true);

    UIF::CUIFPanel panel(0, 0, static_cast<uint16_t>(width), static_cast<uint16_t>(height),
                         uint16_t{0}, uint16_t{0});
    CStitchRaster raster(bitmap->bitmap);
    if (screen->beginDraw(&panel, bitmap.get()))
    {
        panel.drawRectangle(panel.mReal,
                            PegColor(kThumbnailGround, kThumbnailGround, PegColor::Fill), 0);
        raster.filled(kThumbnailGround);
        forEachStopLayer(
            design != nullptr ? design : m_combinedDesign,
            [&](UEPI::IStopLayer* layer) { drawBlock(&panel, transform, layer, true, &raster); });
        screen->endDraw(&panel, bitmap.get());
    }
    if (m_artisticView)
    {
        raster.outline(UIF::CUIFColor(98, 98, 98).getRGB565());
        raster.smooth();
    }
    out = thumbnailParameter(bitmap->bitmap, asBmp);
    return out;
}

PARI::CParameterPtr& CUICEbyCombinedDesign::createFileThumbnail(
    PARI::CParameterPtr& out, const RcHandle<SDDI::CDeviceCatalogReader>& reader,
    const RcHandle<PCC::CCatalogEntry>& entry, int width, int height, bool asBmp)
{
    out = PARI::CParameterPtr();
    UEPI::IUepMGR* manager = UEPI::IUepMGR::getInstance();
    if (manager == nullptr)
        return out;
    std::unique_ptr<UEPI::ICombinedDesign> separate(manager->createCombinedDesign());
    // A file that gives no design has no picture (not an empty one).
    if (separate && separate->loadAndAddDesign(reader, entry, 0) != nullptr)
        createThumbnail(out, width, height, separate.get(), asBmp);
    return out;
}

} // namespace UICEby

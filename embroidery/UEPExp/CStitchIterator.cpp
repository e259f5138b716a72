/*
 * Walks linked chains of stitch nodes, from a design, a stop layer or a bare chain, and hands them
 * out as views, nodes, arrays of points or relative moves of at most 127 units. The position is
 * m_design, m_layer and m_node together, and step carries it from one chain to the next. Two
 * faster ways of reading keep the position elsewhere: a block's kept points use an index, and
 * steps read ahead leave m_node null. Code that needs the plain node position therefore calls
 * leaveSteps and leaveKeptPoints first. The editing methods at the end change the chains
 * themselves and begin and finish with reset.
 */
#include "embroidery/UEPExp/CStitchIterator.h"

#include "embroidery/UEPExp/CDesign.h"
#include "embroidery/UEPExp/CStopLayer.h"
#include "serialisation/TCSI/assertionFailed.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#elif defined(__SSE__)
#include <xmmintrin.h>
#endif

namespace UEPExp
{

// Truncates toward zero and saturates instead of overflowing: 2.9 gives 2, -2.9 gives -2, 1e12
// gives INT32_MAX and a NaN gives 0. A plain cast is undefined in C++ for values the integer
// cannot hold.
int32_t truncatePosition(float value)
{
    // The usual case first; a NaN fails both comparisons.
    if (value > -2147483648.0f && value < 2147483647.0f)
        return static_cast<int32_t>(value);
    if (std::isnan(value))
        return 0;
    // The literal has no exact float and rounds to 2147483648, so this takes exactly the values
    // too large for an int32_t.
    if (value >= 2147483647.0f)
        return INT32_MAX;
    if (value <= -2147483648.0f)
        return INT32_MIN;
    return static_cast<int32_t>(value);
}

namespace
{

// Both conditions count: a node whose function is a design stitch but whose stitch flag is clear
// is reported as a jump elsewhere, not as a stitch.
bool isDesignStitch(const CStitchCoord& node)
{
    return node.hasStitchFlag() && node.function == UEPI::eFunction_Design;
}

// What the wrapper would tell of the node.
UEPI::SStitchNode describe(const CStitchCoord& node)
{
    return UEPI::SStitchNode{node.x, node.y, isDesignStitch(node), node.isThreadCut()};
}

// The kind of the node as nextPoints hands it out.
[[gnu::always_inline]] inline uint8_t pointKind(const CStitchCoord& node)
{
    // The stitch flag (0x80) moved to bit 0 when the function is a design stitch, the thread-cut
    // flag (0x40) to bit 1.
    static_assert(CStitchCoord::kStitchFlag == 0x80 && CStitchCoord::kThreadCutFlag == 0x40 &&
                  UEPI::eStitchPoint_Stitch == 1 && UEPI::eStitchPoint_ThreadCut == 2);
    const unsigned flags = node.flags;
    // The comparison gives 0 or 1 and so masks the shifted flag without a branch. Flags 0xC0 with
    // the design function give 1 | 2 = 3; with another function the stitch bit falls away and 2
    // remains.
    return static_cast<uint8_t>(((flags >> 7) & unsigned{node.function == UEPI::eFunction_Design}) |
                                ((flags >> 5) & 2u));
}

#if defined(__SSE2__)
// pointKind of four nodes side by side into kinds[0..3], the four worked on together: each node's
// flags and function as one 16-bit lane of a 64-bit word (little-endian, as every processor with
// these vector instructions is).
[[gnu::always_inline]] inline void kinds4(const CStitchCoord* nodes, uint8_t* kinds)
{
    // The two-byte copy from flags below also takes in function, which works only while the two
    // fields are neighbours in this order.
    static_assert(offsetof(CStitchCoord, function) == offsetof(CStitchCoord, flags) + 1);
    static_assert(UEPI::eFunction_Design == 0);
    uint64_t lanes = 0;
    for (int k = 0; k < 4; ++k)
    {
        uint16_t both;
        std::memcpy(&both, &nodes[k].flags, sizeof both);
        lanes |= uint64_t{both} << (16 * k);
    }
    constexpr uint64_t kLow = 0x00FF00FF00FF00FFu;
    const uint64_t flags = lanes & kLow;
    const uint64_t function = (lanes >> 8) & kLow;
    // Bit 8 of a lane set when its function is 0 (a design stitch): adding 255 to 1..255 carries
    // into bit 8, and never beyond it.
    const uint64_t design = ~(function + kLow) & 0x0100010001000100u;
    // The shifts run over the whole word, so low bits of one lane slide into high bits of the lane
    // below; the masks keep just bit 0 and bit 1 of each lane. A lane with flags 0xC0 and function
    // 0 becomes 3, as in pointKind.
    const uint64_t kind = ((flags >> 7) & (design >> 8)) | ((flags >> 5) & 0x0002000200020002u);
    // The low bytes of the four lanes side by side.
    uint64_t packed = (kind | kind >> 8) & 0x0000FFFF0000FFFFu;
    // The line before brought kinds 0 and 1 into bits 0 to 15 and kinds 2 and 3 into bits 32 to
    // 47; this one closes the gap between the pairs.
    packed = (packed | packed >> 16) & 0xFFFFFFFFu;
    const auto four = static_cast<uint32_t>(packed);
    std::memcpy(kinds, &four, sizeof four);
}
#endif

// The node as nextPoints hands it out.
[[gnu::always_inline]] inline void point(const CStitchCoord& node, int32_t& x, int32_t& y,
                                         uint8_t& kind)
{
#if defined(__SSE__)
    // The processor's truncation answers the lowest int for a value beyond the range and for a
    // NaN; only that answer needs a second look.
    int32_t px = _mm_cvtt_ss2si(_mm_set_ss(node.x));
    int32_t py = _mm_cvtt_ss2si(_mm_set_ss(node.y));
    // The single | joins both tests into one branch. A coordinate that really is the lowest int
    // also comes this way, which costs time only.
    if ((px == INT32_MIN) | (py == INT32_MIN)) [[unlikely]]
    {
        px = UEPI::truncatedPoint(node.x);
        py = UEPI::truncatedPoint(node.y);
    }
    x = px;
    y = py;
#else
    x = UEPI::truncatedPoint(node.x);
    y = UEPI::truncatedPoint(node.y);
#endif
    kind = pointKind(node);
}

} // namespace

// Allows for an unset node, while the methods below read the node directly. Views from current and
// next meet that need, because both set the node before they return the view.
bool CStitchIterator::CStitchWrapper::isStitch()
{
    return node != nullptr && isDesignStitch(*node);
}

UEPI::EStitchFunction CStitchIterator::CStitchWrapper::getFunction()
{
    return static_cast<UEPI::EStitchFunction>(node->function);
}

// The position comes out as the stored floats, not truncated as in nextPoints.
void CStitchIterator::CStitchWrapper::getPosition(float& x, float& y)
{
    x = node->x;
    y = node->y;
}

bool CStitchIterator::CStitchWrapper::isThreadCut()
{
    return node->isThreadCut();
}

// The walk covers this design's layers and then goes on through the designs linked after it.
CStitchIterator::CStitchIterator(CDesign* start) : m_startDesign(start)
{
    reset();
}

// With no design set, the walk covers this layer and the layers linked after it, then ends.
CStitchIterator::CStitchIterator(CStopLayer* start) : m_startLayer(start)
{
    reset();
}

// With no layer set, the walk ends with this one chain. The block serves only for its kept points:
// nextPoints reads or fills them, and handOutNode drops them.
CStitchIterator::CStitchIterator(CStitchCoord* start, const CStopLayer* block)
    : m_startNode(start), m_block(block)
{
    reset();
}

// Puts the position back to whichever start the constructor set. Parts of a split move, steps read
// ahead and points being gathered all belong to the old position, so they go first; otherwise the
// next read would continue from there.
void CStitchIterator::reset()
{
    m_pendingParts = 0;
    m_truncatedNode = nullptr;
    m_stepAt = 0;
    m_stepCount = 0;
    m_kept.reset();
    m_keptAt = 0;
    m_keeping.reset();
    if (m_startDesign != nullptr)
    {
        m_design = m_startDesign;
        m_layer = m_design->getFirstLayer();
        m_node = m_layer != nullptr ? m_layer->firstNodeKeepingPoints() : nullptr;
    }
    else if (m_startLayer != nullptr)
    {
        m_design = nullptr;
        m_layer = m_startLayer;
        m_node = m_layer->firstNodeKeepingPoints();
    }
    else
    {
        m_design = nullptr;
        m_layer = nullptr;
        m_node = m_startNode;
    }
}

// Returns the node at the position and moves past it. changedBlock becomes true when the returned
// node was the last of its chain, whether another block follows or the whole walk is over.
CStitchCoord* CStitchIterator::step(bool& changedBlock)
{
    changedBlock = false;
    // A null m_node can also mean that steps were read ahead; leaveSteps then restores the real
    // position, and if it stays null the walk is over.
    if (m_node == nullptr)
        leaveSteps();
    m_truncatedNode = nullptr;
    CStitchCoord* result = m_node;
    if (m_node == nullptr)
        return nullptr;
    if (m_node->next != nullptr)
    {
        m_node = m_node->next;
        return result;
    }
    changedBlock = true;
    // Later layers of the same design come first, and only after the last of them the next design.
    if (m_layer != nullptr && m_layer->getNext() != nullptr)
    {
        m_layer = m_layer->getNext();
        m_node = m_layer->firstNodeKeepingPoints();
    }
    else if (m_design != nullptr && m_design->getNext() != nullptr)
    {
        m_design = m_design->getNext();
        m_layer = m_design->getFirstLayer();
        m_node = m_layer != nullptr ? m_layer->firstNodeKeepingPoints() : nullptr;
    }
    else
    {
        m_design = nullptr;
        m_layer = nullptr;
        m_node = nullptr;
    }
    // Entering a block without nodes ends the walk, so design and layer are cleared just as at the
    // true end.
    if (m_node == nullptr)
    {
        m_design = nullptr;
        m_layer = nullptr;
    }
    return result;
}

// Moves on without dropping the block's kept points, so it suits callers such as getCount and
// next, which do not give out a node that can be changed.
CStitchCoord* CStitchIterator::advance()
{
    leaveKeptPoints();
    bool changedBlock = false;
    return step(changedBlock);
}

// Turns steps read ahead back into a node. While they are in use m_node is null, m_stepsFrom is
// the node before the first step and m_stepAt counts the steps handed out. After 3 of 20 steps,
// for example, the position is three links past m_stepsFrom.
void CStitchIterator::leaveSteps()
{
    if (m_stepCount == 0)
        return;
    // All steps are used up, so the last node is known without walking, and its truncated position
    // still holds for reading the next batch.
    if (m_stepAt == m_stepCount)
    {
        m_node = m_stepsEnd;
        keepTruncated(m_stepsEnd, m_truncatedX, m_truncatedY);
    }
    else
    {
        m_node = m_stepsFrom;
        for (int i = 0; i < m_stepAt; ++i)
            m_node = m_node->next;
        // m_truncatedX and m_truncatedY belong to m_stepsEnd, not to this earlier node, so they
        // must not be taken for its position.
        m_truncatedNode = nullptr;
    }
    m_stepAt = 0;
    m_stepCount = 0;
}

// Turns the index into the kept points back into a node. m_node stays on the block's first node
// while they are read, so m_keptAt links lead to the right place.
void CStitchIterator::leaveKeptPoints()
{
    // A gathered copy is of use only if it holds the chain from first to last node. Another kind
    // of read would leave a gap in it, so gathering is given up.
    m_keeping.reset();
    if (!m_kept)
        return;
    // A block's own walk: its chain only.
    for (; m_keptAt > 0 && m_node != nullptr; --m_keptAt)
        m_node = m_node->next;
    m_kept.reset();
    m_keptAt = 0;
}

// To be called before a node goes out that the caller may change: points kept from the old values
// would no longer match it.
void CStitchIterator::handOutNode()
{
    leaveKeptPoints();
    if (m_layer != nullptr)
        m_layer->dropKeptPoints();
    if (m_block != nullptr)
        m_block->dropKeptPoints();
}

CStitchCoord* CStitchIterator::nextNode()
{
    // This comes before the step, while m_layer is still the layer of the node about to be
    // returned.
    handOutNode();
    return advance();
}

// Returns the node without moving past it, or null at the end. leaveSteps must come first, since
// m_node is null while steps are read ahead.
CStitchCoord* CStitchIterator::currentNode()
{
    leaveSteps();
    handOutNode();
    return m_node;
}

// Counts on a reset copy, so this iterator keeps its position. The walk visits every node it
// counts, so the cost grows with the length.
int CStitchIterator::getCount()
{
    CStitchIterator fresh(*this);
    fresh.reset();
    int count = 0;
    while (fresh.advance() != nullptr)
        ++count;
    return count;
}

// current and next return the same m_view inside the iterator, so a later call to either changes
// what an earlier pointer shows.
UEPI::IStitchCoord* CStitchIterator::current()
{
    leaveSteps();
    leaveKeptPoints();
    if (m_node == nullptr)
        return nullptr;
    m_view.node = m_node;
    return &m_view;
}

UEPI::IStitchCoord* CStitchIterator::next()
{
    CStitchCoord* node = advance();
    if (node == nullptr)
        return nullptr;
    m_view.node = node;
    return &m_view;
}

// emitFour(node, index) may emit four nodes side by side in their pool, each the next of the one
// before, the last with a next, at once; false when it does not.
template <class TEmit, class TEmitFour>
int CStitchIterator::walkChains(int capacity, TEmit emit, TEmitFour emitFour)
{
    int count = 0;
    while (count < capacity && m_node != nullptr)
    {
        // Along the chain of one block without looking at blocks and designs.
        CStitchCoord* node = m_node;
        // The last slot is left for the step call below, which alone can cross into another block.
        // With room for 10 and a chain of 4, this loop emits 3 nodes and step the fourth, and the
        // outer loop goes on in the next block.
        const int room = capacity - 1;
        while (count < room && node->next != nullptr)
        {
            // The order of the tests matters: node[1] and the ones after it are read only once the
            // link before has shown that they exist. The last needs a successor so that node never
            // becomes null here.
            if (count + 4 <= room && node->next == node + 1 && node[1].next == node + 2 &&
                node[2].next == node + 3 && node[3].next != nullptr && emitFour(node, count))
            {
                count += 4;
                node = node[3].next;
                continue;
            }
            emit(*node, count++);
            // Nodes made one after another mostly lie side by side in their pool. Going on with
            // the neighbour when it is the next node lets the following reads start before the
            // link is loaded: the branch is foreseen, the chain of loads from node to node broken.
            CStitchCoord* next = node->next;
            CStitchCoord* neighbour = node + 1;
            if (next == neighbour) [[likely]]
            {
                // Hidden from the compiler, which would otherwise take the link itself.
                asm("" : "+r"(neighbour));
                node = neighbour;
            }
            else
                node = next;
        }
        // step works from m_node, which lagged behind while the loop moved its local copy.
        m_node = node;
        bool changedBlock = false;
        emit(*step(changedBlock), count++);
    }
    return count;
}

// Runs across blocks without marking where they change. A count below capacity tells that the walk
// has ended.
int CStitchIterator::nextNodes(UEPI::SStitchNode* nodes, int capacity)
{
    leaveSteps();
    leaveKeptPoints();
    return walkChains(
        capacity, [nodes](CStitchCoord& node, int index) { nodes[index] = describe(node); },
        [](CStitchCoord*, int) { return false; });
}

// Fills the arrays from one of two sources: the block's kept 16-bit points, or the nodes
// themselves, whose points may be gathered for the block on the way. A count below capacity means
// the end in both cases.
int CStitchIterator::nextPoints(int32_t* xs, int32_t* ys, uint8_t* kinds, int capacity)
{
    leaveSteps();
    // A block's walk from its first node reads the block's kept points, or keeps what it reads.
    if (m_block != nullptr && !m_kept && !m_keeping && m_node == m_startNode && m_node != nullptr)
    {
        m_kept = m_block->keptPoints();
        m_keptAt = 0;
        m_truncatedNode = nullptr;
        if (!m_kept && !m_block->refusesPoints())
        {
            m_keeping = std::make_shared<SBlockPoints>();
            m_keeping->xs.reserve(m_block->pointsHint());
            m_keeping->ys.reserve(m_block->pointsHint());
            m_keeping->kinds.reserve(m_block->pointsHint());
            // The generation is taken before any node is read and goes back to the block with the
            // finished points, so that it belongs to the state the reading began from.
            m_keepingGeneration = m_block->pointsGeneration();
            m_keepingSpread = 0;
        }
    }
    if (m_kept)
    {
        const SBlockPoints& kept = *m_kept;
        const int total = static_cast<int>(kept.kinds.size());
        // A negative capacity counts as 0. With 100 points kept, 90 already read and room for 64,
        // the count is 10.
        const int count = std::min(std::max(capacity, 0), total - m_keptAt);
        const int16_t* const keptXs = kept.xs.data() + m_keptAt;
        const int16_t* const keptYs = kept.ys.data() + m_keptAt;
        // Widened eight at a time.
        using V8s = int16_t __attribute__((vector_size(16)));
        using V8 = int32_t __attribute__((vector_size(32)));
        int i = 0;
        for (; i + 8 <= count; i += 8)
        {
            V8s x, y;
            std::memcpy(&x, keptXs + i, sizeof x);
            std::memcpy(&y, keptYs + i, sizeof y);
            const V8 wideX = __builtin_convertvector(x, V8), wideY = __builtin_convertvector(y, V8);
            std::memcpy(xs + i, &wideX, sizeof wideX);
            std::memcpy(ys + i, &wideY, sizeof wideY);
        }
        for (; i < count; ++i)
        {
            xs[i] = keptXs[i];
            ys[i] = keptYs[i];
        }
        std::memcpy(kinds, kept.kinds.data() + m_keptAt, static_cast<size_t>(count));
        m_keptAt += count;
        // Until now m_node has stood on the first node. It must become null here, or the next call
        // would find it equal to m_startNode and begin the block again.
        if (m_keptAt == total)
        {
            // The end of the chain, as the walk over the nodes ends.
            m_kept.reset();
            m_keptAt = 0;
            m_node = nullptr;
        }
        return count;
    }
    const int count = walkChains(
        capacity,
        [xs, ys, kinds](CStitchCoord& node, int index) {
            point(node, xs[index], ys[index], kinds[index]);
        },
        [xs, ys, kinds](CStitchCoord* nodes, int index) {
#if defined(__SSE2__)
            // The positions of the four, two nodes to a vector, truncated together; a lane the
            // processor answers with the lowest int for takes the one-by-one way.
            static_assert(offsetof(CStitchCoord, y) == offsetof(CStitchCoord, x) + sizeof(float));
            // x and y lie side by side, so one 8-byte load takes both. The result holds x, y, x, y
            // as integers, typed as floats only because the shuffle below works on that type.
            auto pair = [nodes](int first) {
                __m128 both =
                    _mm_castpd_ps(_mm_load_sd(reinterpret_cast<const double*>(&nodes[first].x)));
                both = _mm_loadh_pi(both, reinterpret_cast<const __m64*>(&nodes[first + 1].x));
                return _mm_castsi128_ps(_mm_cvttps_epi32(both));
            };
            const __m128 low = pair(0), high = pair(2);
            const __m128i lowest = _mm_set1_epi32(INT32_MIN);
            // Refused before anything is stored. walkChains then emits the first of the four alone
            // and tries a group again from the node after it.
            if (_mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi32(_mm_castps_si128(low), lowest),
                                               _mm_cmpeq_epi32(_mm_castps_si128(high), lowest))) !=
                0)
                return false;
            // Takes lanes 0 and 2 of each vector, the four x values in order; the shuffle after it
            // takes lanes 1 and 3 for y.
            _mm_storeu_ps(reinterpret_cast<float*>(xs + index),
                          _mm_shuffle_ps(low, high, _MM_SHUFFLE(2, 0, 2, 0)));
            _mm_storeu_ps(reinterpret_cast<float*>(ys + index),
                          _mm_shuffle_ps(low, high, _MM_SHUFFLE(3, 1, 3, 1)));
            kinds4(nodes, kinds + index);
            return true;
#else
            (void)xs;
            (void)ys;
            (void)kinds;
            (void)nodes;
            (void)index;
            return false;
#endif
        });
    // A chain that exactly fills the arrays does not show its end yet; the next call reads 0 nodes
    // and then completes the kept points.
    if (m_keeping)
        keepRead(xs, ys, kinds, count, count < capacity);
    return count;
}

// Appends what one nextPoints call read, narrowed to 16 bits, to the points being gathered. They
// go to the block at the end of the chain, or are given up as soon as one coordinate does not fit.
void CStitchIterator::keepRead(const int32_t* xs, const int32_t* ys, const uint8_t* kinds,
                               int count, bool end)
{
    SBlockPoints& points = *m_keeping;
    const size_t at = points.kinds.size();
    const auto added = static_cast<size_t>(std::max(count, 0));
    points.xs.resize(at + added);
    points.ys.resize(at + added);
    points.kinds.resize(at + added);
    int16_t* const keptXs = points.xs.data() + at;
    int16_t* const keptYs = points.ys.data() + at;
    // Narrowed eight at a time.
    using V8 = uint32_t __attribute__((vector_size(32)));
    using V8s = int16_t __attribute__((vector_size(16)));
    V8 spreads = V8{} + m_keepingSpread;
    size_t i = 0;
    for (; i + 8 <= added; i += 8)
    {
        V8 x, y;
        std::memcpy(&x, xs + i, sizeof x);
        std::memcpy(&y, ys + i, sizeof y);
        // Adding 32768 maps -32768..32767 to 0..65535, and whatever lies outside gets a bit above
        // the lowest 16: 32768 becomes 0x10000, -32769 becomes 0xFFFFFFFF. OR-ing collects such
        // bits, so one test at the end covers all points.
        spreads |= (x + 32768u) | (y + 32768u);
        const V8s narrowX = __builtin_convertvector(x, V8s),
                  narrowY = __builtin_convertvector(y, V8s);
        std::memcpy(keptXs + i, &narrowX, sizeof narrowX);
        std::memcpy(keptYs + i, &narrowY, sizeof narrowY);
    }
    uint32_t spread = 0;
    for (int lane = 0; lane < 8; ++lane)
        spread |= spreads[lane];
    for (; i < added; ++i)
    {
        spread |= (static_cast<uint32_t>(xs[i]) + 32768u) | (static_cast<uint32_t>(ys[i]) + 32768u);
        keptXs[i] = static_cast<int16_t>(xs[i]);
        keptYs[i] = static_cast<int16_t>(ys[i]);
    }
    std::memcpy(points.kinds.data() + at, kinds, added);
    m_keepingSpread = spread;
    // Some coordinate was cut by the narrowing. The block is given null in place of points, and
    // later calls read on from the nodes without gathering.
    if (spread > 0xFFFFu)
    {
        m_block->keepPoints(nullptr, m_keepingGeneration);
        m_keeping.reset();
    }
    else if (end)
    {
        m_block->keepPoints(std::move(m_keeping), m_keepingGeneration);
        m_keeping.reset();
    }
}

// Reads short moves ahead of m_node into the step arrays and returns how many. m_truncatedX and
// m_truncatedY must hold m_node's position on entry and hold that of m_stepsEnd afterwards. It
// stops before the chain's end, an end-of-data node, a position out of short range or a move above
// 127, which nextWithInfoSlow handles singly.
int CStitchIterator::readSteps()
{
    CStitchCoord* node = m_node;
    int32_t x = m_truncatedX;
    int32_t y = m_truncatedY;
    int count = 0;
    while (count < kSteps)
    {
#if defined(__SSE2__)
        // Eight nodes side by side in their pool, each the next of the one before, at once, with
        // the position before the eight in the lowest lanes. A lane whose truncation the processor
        // answers with the lowest int moves more than 127 units from the one before (the position
        // before is never that value, and a float near it lies 128 units or more beyond), so the
        // range test takes it out too.
        __m128i lastX = _mm_cvtsi32_si128(x);
        __m128i lastY = _mm_cvtsi32_si128(y);
        int grouped = count;
        // A group may start while count is below kSteps and then writes eight entries, so count
        // can end up to seven above kSteps and the step arrays need that room.
        for (CStitchCoord* eight = node + 1;
             count < kSteps && node[0].next == eight && node[1].next == eight + 1 &&
             node[2].next == eight + 2 && node[3].next == eight + 3 && node[4].next == eight + 4 &&
             node[5].next == eight + 5 && node[6].next == eight + 6 && node[7].next == eight + 7;
             eight = node + 1)
        {
            static_assert(offsetof(CStitchCoord, y) == offsetof(CStitchCoord, x) + sizeof(float));
            static_assert(offsetof(CStitchCoord, function) == offsetof(CStitchCoord, flags) + 1);
            auto pair = [eight](int first) {
                __m128 both =
                    _mm_castpd_ps(_mm_load_sd(reinterpret_cast<const double*>(&eight[first].x)));
                both = _mm_loadh_pi(both, reinterpret_cast<const __m64*>(&eight[first + 1].x));
                return _mm_castsi128_ps(_mm_cvttps_epi32(both));
            };
            const __m128 first = pair(0), second = pair(2), third = pair(4), fourth = pair(6);
            const __m128i lowXs =
                _mm_castps_si128(_mm_shuffle_ps(first, second, _MM_SHUFFLE(2, 0, 2, 0)));
            const __m128i lowYs =
                _mm_castps_si128(_mm_shuffle_ps(first, second, _MM_SHUFFLE(3, 1, 3, 1)));
            const __m128i highXs =
                _mm_castps_si128(_mm_shuffle_ps(third, fourth, _MM_SHUFFLE(2, 0, 2, 0)));
            const __m128i highYs =
                _mm_castps_si128(_mm_shuffle_ps(third, fourth, _MM_SHUFFLE(3, 1, 3, 1)));
            // Shifting by one lane lines each position up with the one before it. Positions 10,
            // 12, 15, 15 after 7 are set against 7, 10, 12, 15 and give the moves 3, 2, 3, 0.
            auto moves = [](__m128i low, __m128i high, __m128i before) {
                const __m128i lowMoves =
                    _mm_sub_epi32(low, _mm_or_si128(_mm_slli_si128(low, 4), before));
                const __m128i highMoves = _mm_sub_epi32(
                    high, _mm_or_si128(_mm_slli_si128(high, 4), _mm_srli_si128(low, 12)));
                // Each moved by 127: 0..254 when it is short.
                return _mm_add_epi16(_mm_packs_epi32(lowMoves, highMoves), _mm_set1_epi16(127));
            };
            const __m128i movesX = moves(lowXs, highXs, lastX);
            const __m128i movesY = moves(lowYs, highYs, lastY);
            // The saturating unsigned subtraction leaves 0 for 0..254 only. A move of 127 is 254
            // here and passes; 128 gives 255, and -128 wraps to 65535, so both leave a rest.
            const __m128i longest = _mm_set1_epi16(254);
            __m128i tooLong =
                _mm_or_si128(_mm_subs_epu16(movesX, longest), _mm_subs_epu16(movesY, longest));
            // Each node's flags and function as a 16-bit lane.
            uint16_t word[8];
            for (int k = 0; k < 8; ++k)
                std::memcpy(&word[k], &eight[k].flags, sizeof word[k]);
            __m128i words = _mm_cvtsi32_si128(word[0]);
            words = _mm_insert_epi16(words, word[1], 1);
            words = _mm_insert_epi16(words, word[2], 2);
            words = _mm_insert_epi16(words, word[3], 3);
            words = _mm_insert_epi16(words, word[4], 4);
            words = _mm_insert_epi16(words, word[5], 5);
            words = _mm_insert_epi16(words, word[6], 6);
            words = _mm_insert_epi16(words, word[7], 7);
            static_assert(UEPI::eFunction_Design == 0);
            const __m128i designStitch = _mm_set1_epi16(CStitchCoord::kStitchFlag);
            __m128i functions = _mm_setzero_si128();
            // A lane equals 0x0080 when its flags are the stitch flag alone and its function is 0.
            // If all eight are so, the zeros already in functions are the right answer.
            if (_mm_movemask_epi8(_mm_cmpeq_epi16(words, designStitch)) != 0xFFFF)
            {
                // Not all eight are design stitches: without the stitch flag a jump, with the
                // thread-cut flag a thread cut, else the node's own function.
                const __m128i function = _mm_srli_epi16(words, 8);
                // The left shift brings the stitch flag to the sign bit, and the arithmetic shift
                // back spreads it, giving a lane of all ones or all zeros to select with. The next
                // line does the same for the thread-cut flag, one bit lower.
                const __m128i stitch = _mm_srai_epi16(_mm_slli_epi16(words, 8), 15);
                const __m128i threadCut = _mm_srai_epi16(_mm_slli_epi16(words, 9), 15);
                const __m128i cutOrOwn = _mm_add_epi16(
                    function, _mm_and_si128(_mm_sub_epi16(_mm_set1_epi16(UEPI::eFunction_ThreadCut),
                                                          function),
                                            threadCut));
                const __m128i jump = _mm_set1_epi16(UEPI::eFunction_Jump);
                functions =
                    _mm_add_epi16(jump, _mm_and_si128(_mm_sub_epi16(cutOrOwn, jump), stitch));
                // End-of-data nodes are marked like moves that are too long, so the group is
                // refused and the single-node path below stops at them.
                tooLong = _mm_or_si128(
                    tooLong, _mm_cmpeq_epi16(function, _mm_set1_epi16(UEPI::eFunction_EndOfData)));
            }
            // One unfit node refuses the whole group before anything is stored. The single-node
            // path then takes what it can, and groups are tried again after each node it accepts.
            if (_mm_movemask_epi8(_mm_cmpeq_epi16(tooLong, _mm_setzero_si128())) != 0xFFFF)
                break;
            // The moves' bytes, the eight on x, then on y; the functions' bytes.
            const __m128i bytes =
                _mm_sub_epi8(_mm_packus_epi16(movesX, movesY), _mm_set1_epi8(127));
            _mm_storel_epi64(reinterpret_cast<__m128i*>(m_stepXs + count), bytes);
            _mm_storel_epi64(reinterpret_cast<__m128i*>(m_stepYs + count),
                             _mm_unpackhi_epi64(bytes, bytes));
            _mm_storel_epi64(reinterpret_cast<__m128i*>(m_stepFunctions + count),
                             _mm_packus_epi16(functions, functions));
            // The eighth position moves to the lowest lane with zeros above it, the form in which
            // moves expects the position before the next group.
            lastX = _mm_srli_si128(highXs, 12);
            lastY = _mm_srli_si128(highYs, 12);
            count += 8;
            node += 8;
        }
        if (count != grouped)
        {
            x = _mm_cvtsi128_si32(lastX);
            y = _mm_cvtsi128_si32(lastY);
            if (count >= kSteps)
                break;
        }
#endif
        // One node, along its link.
        CStitchCoord* next = node->next;
        if (next == nullptr || next->function == UEPI::eFunction_EndOfData ||
            !inShortRange(next->x) || !inShortRange(next->y))
            break;
        const int32_t nextX = static_cast<int32_t>(next->x);
        const int32_t nextY = static_cast<int32_t>(next->y);
        // The position before may lie beyond the short range (taken four at a time).
        const int64_t moveX = int64_t{nextX} - x;
        const int64_t moveY = int64_t{nextY} - y;
        if (moveX < -127 || moveX > 127 || moveY < -127 || moveY > 127)
            break;
        // The same choice as in nextWithInfoSlow, without the stop, since these steps stay inside
        // one chain.
        const int function = !next->hasStitchFlag() ? int(UEPI::eFunction_Jump)
                             : next->isThreadCut()  ? int(UEPI::eFunction_ThreadCut)
                                                    : int(next->function);
        m_stepXs[count] = static_cast<char>(moveX);
        m_stepYs[count] = static_cast<char>(moveY);
        m_stepFunctions[count] = static_cast<uint8_t>(function);
        ++count;
        x = nextX;
        y = nextY;
        node = next;
    }
    m_stepsEnd = node;
    m_truncatedX = x;
    m_truncatedY = y;
    return count;
}

// Gives the next relative move: the first of a new batch of steps, a part of a long move, or the
// move to the next node. Going past the last node gives one end-of-data entry with true; the call
// after that returns false.
bool CStitchIterator::nextWithInfoSlow(char& dx, char& dy, int& function)
{
    leaveSteps();
    leaveKeptPoints();
    // Reading ahead needs the truncated position of m_node, and no part of a long move may still
    // be due, as those parts come first.
    if (m_pendingParts == 0 && m_node != nullptr && m_node == m_truncatedNode)
    {
        const int count = readSteps();
        if (count > 0)
        {
            // The null m_node marks that steps are in use, and m_stepsFrom keeps the place to
            // which leaveSteps can return. m_stepAt starts at 1 because the first step goes out
            // right here.
            m_stepsFrom = m_node;
            m_node = nullptr;
            m_stepCount = count;
            m_stepAt = 1;
            dx = m_stepXs[0];
            dy = m_stepYs[0];
            function = m_stepFunctions[0];
            return true;
        }
    }
    m_truncatedNode = nullptr;
    if (m_pendingParts > 0)
    {
        // Even parts of the long move: part i ends at i/n of the way, truncated.
        ++m_pendingDone;
        // Taking differences of truncated end points makes the parts add up exactly. A move of
        // 300, -100 in 3 parts ends at x 100, 200, 300 and y -33, -66, -100, so the y parts are
        // -33, -33 and -34.
        const int64_t x0 = m_pendingDx * (m_pendingDone - 1) / m_pendingParts;
        const int64_t y0 = m_pendingDy * (m_pendingDone - 1) / m_pendingParts;
        const int64_t x1 = m_pendingDx * m_pendingDone / m_pendingParts;
        const int64_t y1 = m_pendingDy * m_pendingDone / m_pendingParts;
        dx = static_cast<char>(x1 - x0);
        dy = static_cast<char>(y1 - y0);
        const bool last = m_pendingDone == m_pendingParts;
        // The parts on the way are jumps; the function of the target node comes with the last
        // part, when its position is reached.
        function = last ? m_pendingFunction : UEPI::eFunction_Jump;
        if (last)
            m_pendingParts = 0;
        return true;
    }

    CStitchCoord* previous = m_node;
    if (previous == nullptr)
        return false;
    bool changedBlock = false;
    if (previous->next != nullptr)
        m_node = previous->next; // the usual step, inside a block
    else
        step(changedBlock);
    CStitchCoord* node = m_node;
    if (node == nullptr)
    {
        dx = 0;
        dy = 0;
        function = UEPI::eFunction_EndOfData;
        return true;
    }
    // An end-of-data node must be the last one of the walk; here a node follows it.
    TCSI_ASSERT(previous->function != UEPI::eFunction_EndOfData);
    // Entering a new block outranks the node's own flags and function, so its first node is
    // reported as a stop.
    if (changedBlock)
        function = UEPI::eFunction_Stop;
    else if (!node->hasStitchFlag())
        function = UEPI::eFunction_Jump;
    else if (node->isThreadCut())
        function = UEPI::eFunction_ThreadCut;
    else
        function = node->function;
    // Truncating the positions and not their difference keeps rounding from adding up along the
    // chain. 64 bits are needed, as two int32_t values can lie almost 2^32 apart.
    const int64_t moveX = int64_t(truncatePosition(node->x)) - truncatePosition(previous->x);
    const int64_t moveY = int64_t(truncatePosition(node->y)) - truncatePosition(previous->y);
    if (moveX >= -127 && moveX <= 127 && moveY >= -127 && moveY <= 127)
    {
        dx = static_cast<char>(moveX);
        dy = static_cast<char>(moveY);
        // The next call may read the steps ahead from here.
        if (node->function != UEPI::eFunction_EndOfData && inShortRange(node->x) &&
            inShortRange(node->y))
        {
            keepTruncated(node, static_cast<int32_t>(node->x), static_cast<int32_t>(node->y));
        }
        return true;
    }
    const int64_t longest = std::max(std::llabs(moveX), std::llabs(moveY));
    m_pendingDx = moveX;
    m_pendingDy = moveY;
    // Rounded up, so that no part exceeds 127: a longest side of 300 gives 426 / 127 = 3 parts,
    // and 254 gives 2.
    m_pendingParts = (longest + 126) / 127;
    m_pendingDone = 0;
    m_pendingFunction = function;
    // Goes one level deep: with parts pending, the call hands out the first of them. m_node
    // already stands on the target, so the walk goes on from there after the last part.
    return nextWithInfoSlow(dx, dy, function);
}

} // namespace UEPExp

namespace UEPExp
{

// Unlinks and deletes the nodes without the stitch flag, so pointers to those nodes held elsewhere
// become invalid.
void CStitchIterator::stripNonStitches()
{
    reset();
    CStitchCoord* kept = nullptr;
    while (m_node != nullptr)
    {
        // Noted before nextNode, which may already move m_layer on to the next block. It also
        // moves m_node past the node, so that deleting the node leaves the position valid.
        CStopLayer* layer = m_layer;
        CStitchCoord* node = nextNode();
        if (node->hasStitchFlag())
        {
            kept = node;
            continue;
        }
        if (layer != nullptr && layer->getFirstNode() == node)
            layer->setFirstNode(node->next);
        else if (layer == nullptr && m_startNode == node)
            m_startNode = node->next;
        else
        {
            // A node that is not the first of its chain has a surviving node before it in that
            // chain, because removing a first node makes its successor the first.
            TCSI_ASSERT(kept != nullptr);
            kept->next = node->next;
        }
        delete node;
    }
    reset();
}

// Works in two passes: the first, if asked for, puts a jump at the front of blocks that begin away
// from the end of the one before; the second splits moves longer than maxStep.
void CStitchIterator::prepareMoves(int maxStep, bool connectBlocks)
{
    reset();
    if (connectBlocks)
    {
        CStitchCoord* previous = nullptr;
        while (m_node != nullptr)
        {
            CStopLayer* layer = m_layer;
            CStitchCoord* node = nextNode();
            // A previous node without a successor ended its chain, so this node opens the next
            // block. Blocks of a single node and blocks that begin where the last one ended get no
            // jump.
            if (previous != nullptr && previous->next == nullptr && layer != nullptr &&
                layer->getFirstNode() == node && node->next != nullptr &&
                (previous->x != node->x || previous->y != node->y))
            {
                // The jump stands where the previous block ended, so the change of block itself
                // has no length and the way to the first node lies inside the new block.
                auto* jump = new CStitchCoord(previous->x, previous->y, UEPI::eFunction_Jump);
                if (jump == nullptr)
                    return;
                // Without the stitch flag the node is reported as a jump, and stripNonStitches can
                // remove it again.
                jump->flags = 0;
                jump->next = node;
                layer->setFirstNode(jump);
            }
            previous = node;
        }
        reset();
    }
    // The successor in the walk is the iterator's current node once it stepped past a.
    for (CStitchCoord* a = nextNode(); a != nullptr; a = nextNode())
        splitMove(maxStep, a, m_node);
    reset();
}

// Halves the move from a to b until both axes are within maxStep. A move of 300 with maxStep 127
// becomes 150 and 150, then four moves of 75 with three new nodes. maxStep must be at least 1,
// since a distance of 1 halves to 0 and would never get shorter.
void CStitchIterator::splitMove(int maxStep, CStitchCoord* a, CStitchCoord* b)
{
    if (a == nullptr || b == nullptr)
        return;
    const int64_t dx = int64_t(truncatePosition(b->x)) - truncatePosition(a->x);
    const int64_t dy = int64_t(truncatePosition(b->y)) - truncatePosition(a->y);
    if (std::llabs(dx) <= maxStep && std::llabs(dy) <= maxStep)
        return;
    auto* middle = new CStitchCoord(a->x + static_cast<float>(dx / 2),
                                    a->y + static_cast<float>(dy / 2), UEPI::eFunction_Jump);
    if (middle == nullptr)
        return;
    middle->flags = 0;
    // a->next is null when b opens the next block; the new nodes then extend the block of a.
    middle->next = a->next;
    a->next = middle;
    splitMove(maxStep, a, middle);
    splitMove(maxStep, middle, b);
}

// Marks the last stitch before a jump as a thread cut when the sewing goes on far enough away. It
// needs three design nodes in a row on both sides of the jump. Switching on leaves existing marks
// in place; switching off clears them on all nodes of the walk.
void CStitchIterator::flagThreadCuts(bool enable)
{
    reset();
    if (!enable)
    {
        while (CStitchCoord* node = nextNode())
            node->setThreadCut(false);
        reset();
        return;
    }
    auto isDesign = [](const CStitchCoord* n) {
        return n != nullptr && n->function == UEPI::eFunction_Design;
    };
    CStitchCoord* p1 = nullptr;
    CStitchCoord* p2 = nullptr;
    CStitchCoord* p3 = nullptr;
    CStitchCoord* candidate = nullptr;
    bool followed = false;
    while (CStitchCoord* node = nextNode())
    {
        if (node->function == UEPI::eFunction_Jump)
        {
            // p1 is the newest of the three nodes before this jump. Further jumps directly after
            // it keep the candidate, as followed is still false.
            if (candidate == nullptr && isDesign(p1) && isDesign(p2) && isDesign(p3))
                candidate = p1;
            else if (followed)
            {
                // Another jump came before three design nodes stood in a row, so the candidate is
                // given up.
                candidate = nullptr;
                followed = false;
            }
        }
        else if (candidate != nullptr)
            followed = true;
        p3 = p2;
        p2 = p1;
        p1 = node;
        if (candidate != nullptr && followed && isDesign(p1) && isDesign(p2) && isDesign(p3))
        {
            // The distance runs from the candidate to the third design node after the jump, not to
            // where the jump lands. 3600 is 60 squared: offsets of 36 and 48 give 1296 + 2304 =
            // 3600 and just count.
            const int64_t dx = truncatePosition(candidate->x - p1->x);
            const int64_t dy = truncatePosition(candidate->y - p1->y);
            if (dx * dx + dy * dy >= 3600)
                candidate->setThreadCut(true);
            candidate = nullptr;
            followed = false;
        }
    }
    reset();
}

// Applies the matrix to the stitches that remain after stripNonStitches. Jumps put in by
// prepareMoves are deleted on the way, so that method has to run again where they are needed.
void CStitchIterator::transform(const UEPI::CTransformation& t)
{
    TCSI_ASSERT(t.scaleX > 0 && t.scaleY > 0);
    reset();
    stripNonStitches();
    const float a = static_cast<float>(t.a), b = static_cast<float>(t.b),
                tx = static_cast<float>(t.tx);
    const float c = static_cast<float>(t.c), d = static_cast<float>(t.d),
                ty = static_cast<float>(t.ty);
    const bool pureMove = a == 1.0f && b == 0.0f && c == 0.0f && d == 1.0f;
    while (CStitchCoord* node = nextNode())
    {
        if (pureMove)
        {
            node->x += tx;
            node->y += ty;
        }
        else
        {
            // Both old values are needed for both results. In a quarter turn with b = -1 and c =
            // 1, the point 10, 0 becomes 0, 10; using the new x for y would give 0.
            const float x = node->x;
            const float y = node->y;
            node->x = a * x + b * y + tx;
            node->y = c * x + d * y + ty;
        }
    }
    reset();
}

// Walks a reset copy to the end, so this iterator's position stays; null when there are no nodes.
// nextNode also drops the kept points on the way, since the caller may change the node it gets.
CStitchCoord* CStitchIterator::lastNode()
{
    CStitchIterator walk(*this);
    walk.reset();
    CStitchCoord* last = nullptr;
    while (CStitchCoord* node = walk.nextNode())
        last = node;
    return last;
}

} // namespace UEPExp

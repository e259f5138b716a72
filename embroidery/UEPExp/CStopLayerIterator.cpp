#include "embroidery/UEPExp/CStopLayerIterator.h"

#include "embroidery/UEPExp/CDesign.h"
#include "embroidery/UEPExp/CStitchIterator.h"
#include "serialisation/TCSI/assertionFailed.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <tuple>
#include <utility>
#include <vector>

namespace UEPExp
{

bool CStopLayerIterator::equalThreads(CStopLayer* a, CStopLayer* b)
{
    return std::strcmp(a->getName(), b->getName()) == 0 &&
           std::strcmp(a->getNumber(), b->getNumber()) == 0 && a->getColor1() == b->getColor1() &&
           a->getColor2() == b->getColor2() && a->getColor3() == b->getColor3();
}

CStopLayerIterator::CStopLayerIterator(CDesign* start) : m_startDesign(start)
{
    reset();
}

CStopLayerIterator::CStopLayerIterator(CStopLayer* start) : m_startLayer(start)
{
    reset();
}

void CStopLayerIterator::reset()
{
    if (m_startDesign != nullptr)
    {
        m_design = m_startDesign;
        m_layer = m_design->getFirstLayer();
    }
    else
    {
        m_design = nullptr;
        m_layer = m_startLayer;
    }
}

CStopLayer* CStopLayerIterator::nextLayer()
{
    CStopLayer* result = m_layer;
    if (m_layer == nullptr)
        return nullptr;
    if (m_layer->getNext() != nullptr)
        m_layer = m_layer->getNext();
    else if (m_design != nullptr && m_design->getNext() != nullptr)
    {
        m_design = m_design->getNext();
        m_layer = m_design->getFirstLayer();
    }
    else
    {
        m_design = nullptr;
        m_layer = nullptr;
    }
    if (m_layer == nullptr)
        m_design = nullptr;
    return result;
}

int CStopLayerIterator::getCount()
{
    CStopLayerIterator fresh(*this);
    fresh.reset();
    int count = 0;
    while (fresh.nextLayer() != nullptr)
        ++count;
    return count;
}

UEPI::IStopLayer* CStopLayerIterator::current()
{
    return m_layer;
}

UEPI::IStopLayer* CStopLayerIterator::next()
{
    return nextLayer();
}

void CStopLayerIterator::computeSubRects(CStopLayer* block, std::vector<UEPI::CRect>& out)
{
    UEPI::CRect r;
    bool starting = true;
    for (const CStitchCoord* node = block->firstNodeKeepingPoints(); node != nullptr;
         node = node->next)
    {
        if (!node->hasStitchFlag() || node->function != UEPI::eFunction_Design)
            continue;
        const int32_t x = truncatePosition(node->x);
        const int32_t y = truncatePosition(node->y);
        if (starting)
        {
            r = UEPI::CRect(x, y, x, y);
            starting = false;
        }
        else if (node->isThreadCut())
        {
            out.push_back(r);
            starting = true;
        }
        else
        {
            const UEPI::CRect before = r;
            r.unite(UEPI::CRect(x, y, x, y));
            if (!(r == before) && r.left != r.right && r.bottom != r.top &&
                (r.width() > kPieceSize || r.height() > kPieceSize))
            {
                out.push_back(r);
                r = UEPI::CRect(x, y, x, y);
            }
        }
    }
    if (!(r.left == r.right && r.bottom == r.top))
        out.push_back(r);
}

namespace
{

// The pieces of every block, in a tree of their bounds built once, each node knowing the
// greatest value of the pieces below it given one so far (-1 for none). maxTouching answers
// the greatest value of a piece that touches a rectangle, passing by every subtree whose value
// is not greater than the best found yet: where many pieces touch, the greatest is found
// along one path; where none do, only the nodes whose bounds the rectangle meets are seen.
class CPieceTree
{
public:
    explicit CPieceTree(const std::vector<UEPI::CRect>& pieces)
    {
        const int count = static_cast<int>(pieces.size());
        m_items.resize(pieces.size());
        for (int i = 0; i < count; ++i)
            m_items[static_cast<size_t>(i)] = {pieces[static_cast<size_t>(i)], -1, i};
        m_slot.resize(pieces.size());
        m_leafOf.resize(pieces.size());
        if (count > 0)
        {
            sortAlongCurve();
            m_nodes.reserve(static_cast<size_t>(2 * (count / kLeafSize + 1)));
            build(0, count, -1);
            std::vector<uint64_t>().swap(m_codes);
        }
        for (int at = 0; at < count; ++at)
            m_slot[static_cast<size_t>(m_items[static_cast<size_t>(at)].piece)] = at;
    }

    // Gives the piece (its index in the pieces) its value, once.
    void give(int piece, int32_t value)
    {
        const int at = m_slot[static_cast<size_t>(piece)];
        m_items[static_cast<size_t>(at)].value = value;
        for (int node = m_leafOf[static_cast<size_t>(at)];
             node >= 0 && m_nodes[static_cast<size_t>(node)].most < value;
             node = m_nodes[static_cast<size_t>(node)].parent)
            m_nodes[static_cast<size_t>(node)].most = value;
    }

    // The greatest of best and the values of the pieces touching r; the walk ends as soon as
    // it passes enough.
    int32_t maxTouching(const UEPI::CRect& r, int32_t best, int32_t enough)
    {
        if (m_nodes.empty())
            return best;
        m_stack.clear();
        m_stack.push_back(0);
        while (!m_stack.empty() && best <= enough)
        {
            const int self = m_stack.back();
            m_stack.pop_back();
            const SNode& node = m_nodes[static_cast<size_t>(self)];
            if (node.most <= best || !node.box.intersects(r))
                continue;
            if (node.second < 0)
            {
                for (int at = node.begin; at < node.end; ++at)
                {
                    const SItem& item = m_items[static_cast<size_t>(at)];
                    if (item.value > best && item.box.intersects(r))
                        best = item.value;
                }
                continue;
            }
            // The child of the greater value is seen first.
            const int first = self + 1;
            const int second = node.second;
            if (m_nodes[static_cast<size_t>(first)].most >=
                m_nodes[static_cast<size_t>(second)].most)
            {
                m_stack.push_back(second);
                m_stack.push_back(first);
            }
            else
            {
                m_stack.push_back(first);
                m_stack.push_back(second);
            }
        }
        return best;
    }

private:
    static constexpr int kLeafSize = 4;

    struct SItem
    {
        UEPI::CRect box;
        int32_t value;
        int32_t piece;
    };
    struct SNode
    {
        UEPI::CRect box;
        int32_t most = -1;
        int32_t parent = -1;
        // Internal: the second child (the first follows the node); a leaf: -1.
        int32_t second = -1;
        int32_t begin = 0;
        int32_t end = 0;
    };

    // The items in the order of a curve through the plane that visits every square before the
    // next (two's bits interleaved): neighbours in that order lie near each other, so halving a
    // stretch of it halves a region.
    void sortAlongCurve()
    {
        int64_t loX = INT64_MAX, hiX = INT64_MIN, loY = INT64_MAX, hiY = INT64_MIN;
        for (const SItem& item : m_items)
        {
            loX = std::min(loX, int64_t(item.box.left) + item.box.right);
            hiX = std::max(hiX, int64_t(item.box.left) + item.box.right);
            loY = std::min(loY, int64_t(item.box.bottom) + item.box.top);
            hiY = std::max(hiY, int64_t(item.box.bottom) + item.box.top);
        }
        // Centres (doubled) span at most 2^34: shifted into 32 bits each.
        const uint64_t spread = static_cast<uint64_t>(std::max(hiX - loX, hiY - loY));
        int shift = 0;
        while ((spread >> shift) > UINT32_MAX)
            ++shift;
        auto spaced = [](uint64_t v) {
            v &= 0xFFFFFFFFull;
            v = (v | (v << 16)) & 0x0000FFFF0000FFFFull;
            v = (v | (v << 8)) & 0x00FF00FF00FF00FFull;
            v = (v | (v << 4)) & 0x0F0F0F0F0F0F0F0Full;
            v = (v | (v << 2)) & 0x3333333333333333ull;
            v = (v | (v << 1)) & 0x5555555555555555ull;
            return v;
        };
        std::vector<std::pair<uint64_t, int32_t>> keys(m_items.size());
        for (size_t i = 0; i < m_items.size(); ++i)
        {
            const SItem& item = m_items[i];
            const uint64_t x =
                static_cast<uint64_t>(int64_t(item.box.left) + item.box.right - loX) >> shift;
            const uint64_t y =
                static_cast<uint64_t>(int64_t(item.box.bottom) + item.box.top - loY) >> shift;
            keys[i] = {spaced(x) | (spaced(y) << 1), static_cast<int32_t>(i)};
        }
        std::sort(keys.begin(), keys.end());
        std::vector<SItem> sorted(m_items.size());
        m_codes.resize(keys.size());
        for (size_t i = 0; i < keys.size(); ++i)
        {
            sorted[i] = m_items[static_cast<size_t>(keys[i].second)];
            m_codes[i] = keys[i].first;
        }
        m_items.swap(sorted);
    }

    // The items [begin, end) under one node, split in two; its bounds from its children's.
    // Depth stays within the code's 64 bits and log2 of the count.
    int build(int begin, int end, int parent)
    {
        const int self = static_cast<int>(m_nodes.size());
        m_nodes.push_back({});
        m_nodes[static_cast<size_t>(self)].parent = parent;
        m_nodes[static_cast<size_t>(self)].begin = begin;
        m_nodes[static_cast<size_t>(self)].end = end;
        if (end - begin <= kLeafSize)
        {
            UEPI::CRect box = m_items[static_cast<size_t>(begin)].box;
            for (int at = begin; at < end; ++at)
            {
                box.unite(m_items[static_cast<size_t>(at)].box);
                m_leafOf[static_cast<size_t>(at)] = self;
            }
            m_nodes[static_cast<size_t>(self)].box = box;
            return self;
        }
        // Split where the curve passes from one half of the stretch's square to the other, so
        // that each child holds a square of the plane; pieces of one place are halved.
        int middle = begin + (end - begin) / 2;
        const uint64_t low = m_codes[static_cast<size_t>(begin)];
        const uint64_t high = m_codes[static_cast<size_t>(end) - 1];
        if (low != high)
        {
            int bit = 63;
            while (((low ^ high) >> bit & 1u) == 0)
                --bit;
            const uint64_t upper = (high >> bit) << bit;
            middle = static_cast<int>(
                std::lower_bound(m_codes.begin() + begin, m_codes.begin() + end, upper) -
                m_codes.begin());
        }
        const int first = build(begin, middle, self);
        const int second = build(middle, end, self);
        UEPI::CRect box = m_nodes[static_cast<size_t>(first)].box;
        box.unite(m_nodes[static_cast<size_t>(second)].box);
        m_nodes[static_cast<size_t>(self)].box = box;
        m_nodes[static_cast<size_t>(self)].second = second;
        return self;
    }

    std::vector<SItem> m_items;    // grouped by leaf
    std::vector<uint64_t> m_codes; // by place, while building: where the curve passes the item
    std::vector<int> m_slot;       // a piece's place in m_items
    std::vector<int> m_leafOf;     // by place
    std::vector<SNode> m_nodes;
    std::vector<int> m_stack;
};

} // namespace

bool CStopLayerIterator::selectByThreads(std::vector<int>& order)
{
    order.clear();
    std::vector<CStopLayer*> blocks;
    while (CStopLayer* layer = nextLayer())
        blocks.push_back(layer);
    const int n = static_cast<int>(blocks.size());

    // The groups are the rounds of the rule: each round starts with the first block not yet
    // placed and takes every later block of its threads that no unplaced block in between
    // touches. A block joins the first round of its threads that is not earlier than the round
    // of any earlier block touching it (a round it skips leaves such a block unplaced in
    // between; one placed in that very round lies before it and is taken first); without one,
    // it starts a round of its own. So one walk in design order gives every block its round: from
    // the greatest round of the earlier blocks it touches, the first round of its threads from
    // there on. Blocks touch when any of their pieces do (a piece lies inside its block's
    // bounds, so bounds that miss each other have no touching pieces).

    // Equal threads: a class number per block, each class its own stretch of roundsOf (a class
    // starts no more rounds than it has blocks). The blocks are sorted by a hash of their
    // threads, a run of one hash taken as one class when all its blocks' threads are equal and
    // sorted by the threads themselves only when not.
    std::vector<int> threadClass(static_cast<size_t>(n), 0);
    std::vector<int> classStart;
    {
        struct SKey
        {
            uint64_t hash;
            int block;
        };
        auto hashOf = [](CStopLayer* layer) {
            uint64_t h = 14695981039346656037ull;
            auto mix = [&h](unsigned char c) { h = (h ^ c) * 1099511628211ull; };
            for (const char* c = layer->getName(); *c != '\0'; ++c)
                mix(static_cast<unsigned char>(*c));
            mix(0);
            for (const char* c = layer->getNumber(); *c != '\0'; ++c)
                mix(static_cast<unsigned char>(*c));
            mix(0);
            mix(layer->getColor1());
            mix(layer->getColor2());
            mix(layer->getColor3());
            return h;
        };
        std::vector<SKey> keys(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i)
            keys[static_cast<size_t>(i)] = {hashOf(blocks[static_cast<size_t>(i)]), i};
        std::sort(keys.begin(), keys.end(), [](const SKey& a, const SKey& b) {
            return a.hash != b.hash ? a.hash < b.hash : a.block < b.block;
        });
        auto threadsLess = [&](int a, int b) {
            CStopLayer* la = blocks[static_cast<size_t>(a)];
            CStopLayer* lb = blocks[static_cast<size_t>(b)];
            if (const int c = std::strcmp(la->getName(), lb->getName()); c != 0)
                return c < 0;
            if (const int c = std::strcmp(la->getNumber(), lb->getNumber()); c != 0)
                return c < 0;
            const auto ca = std::make_tuple(la->getColor1(), la->getColor2(), la->getColor3());
            const auto cb = std::make_tuple(lb->getColor1(), lb->getColor2(), lb->getColor3());
            if (ca != cb)
                return ca < cb;
            return a < b;
        };
        // The runs of one hash; each block compared with its run's first in design order, so
        // that the blocks are read where they lie.
        std::vector<int> runOf(static_cast<size_t>(n));
        std::vector<size_t> runBegin;
        for (size_t at = 0; at < keys.size(); ++at)
        {
            if (at == 0 || keys[at].hash != keys[at - 1].hash)
                runBegin.push_back(at);
            runOf[static_cast<size_t>(keys[at].block)] = static_cast<int>(runBegin.size()) - 1;
        }
        runBegin.push_back(keys.size());
        std::vector<char> mixed(runBegin.size(), 0);
        for (int i = 0; i < n; ++i)
        {
            const int r = runOf[static_cast<size_t>(i)];
            if (!equalThreads(
                    blocks[static_cast<size_t>(i)],
                    blocks[static_cast<size_t>(keys[runBegin[static_cast<size_t>(r)]].block)]))
                mixed[static_cast<size_t>(r)] = 1;
        }
        std::vector<int> run;
        int classes = 0;
        std::vector<int> classSize;
        for (size_t r = 0; r + 1 < runBegin.size(); ++r)
        {
            run.clear();
            for (size_t at = runBegin[r]; at < runBegin[r + 1]; ++at)
                run.push_back(keys[at].block);
            if (mixed[r])
                std::sort(run.begin(), run.end(), threadsLess);
            for (size_t k = 0; k < run.size(); ++k)
            {
                if (k == 0 || (mixed[r] && !equalThreads(blocks[static_cast<size_t>(run[k - 1])],
                                                         blocks[static_cast<size_t>(run[k])])))
                {
                    ++classes;
                    classSize.push_back(0);
                }
                threadClass[static_cast<size_t>(run[k])] = classes - 1;
                ++classSize.back();
            }
        }
        classStart.resize(classSize.size());
        int start = 0;
        for (size_t c = 0; c < classSize.size(); ++c)
        {
            classStart[c] = start;
            start += classSize[c];
        }
    }
    std::vector<int> classRounds(classStart.size(), 0);
    std::vector<int32_t> roundsOf(static_cast<size_t>(n));

    // Every block's pieces.
    std::vector<UEPI::CRect> pieces;
    std::vector<int> firstPiece(static_cast<size_t>(n) + 1, 0);
    for (int i = 0; i < n; ++i)
    {
        computeSubRects(blocks[static_cast<size_t>(i)], pieces);
        firstPiece[static_cast<size_t>(i) + 1] = static_cast<int>(pieces.size());
    }
    CPieceTree tree(pieces);

    std::vector<int32_t> roundOf(static_cast<size_t>(n));
    int32_t rounds = 0;
    bool canMove = false;
    for (int j = 0; j < n; ++j)
    {
        const int c = threadClass[static_cast<size_t>(j)];
        int32_t* own = roundsOf.data() + classStart[static_cast<size_t>(c)];
        int32_t* ownEnd = own + classRounds[static_cast<size_t>(c)];
        int32_t touched = -1;
        if (own != ownEnd)
        {
            // Rounds up to the class's first make no difference: the block joins that one.
            // Past the class's last round it starts one of its own, whatever else touches it.
            touched = *own;
            const int32_t lastOwn = *(ownEnd - 1);
            for (int p = firstPiece[static_cast<size_t>(j)];
                 p < firstPiece[static_cast<size_t>(j) + 1] && touched <= lastOwn; ++p)
                touched = tree.maxTouching(pieces[static_cast<size_t>(p)], touched, lastOwn);
        }
        int32_t* joined = std::lower_bound(own, ownEnd, touched);
        if (joined != ownEnd)
        {
            roundOf[static_cast<size_t>(j)] = *joined;
            canMove = true;
        }
        else
        {
            roundOf[static_cast<size_t>(j)] = rounds;
            *ownEnd = rounds;
            ++classRounds[static_cast<size_t>(c)];
            ++rounds;
        }
        for (int p = firstPiece[static_cast<size_t>(j)]; p < firstPiece[static_cast<size_t>(j) + 1];
             ++p)
            tree.give(p, roundOf[static_cast<size_t>(j)]);
    }

    // Rounds in the order they start, each in design order (its first block starts it).
    std::vector<int> roundBegin(static_cast<size_t>(rounds) + 1, 0);
    for (int j = 0; j < n; ++j)
        ++roundBegin[static_cast<size_t>(roundOf[static_cast<size_t>(j)]) + 1];
    for (int32_t r = 0; r < rounds; ++r)
        roundBegin[static_cast<size_t>(r) + 1] += roundBegin[static_cast<size_t>(r)];
    order.resize(static_cast<size_t>(n));
    for (int j = 0; j < n; ++j)
        order[static_cast<size_t>(
            roundBegin[static_cast<size_t>(roundOf[static_cast<size_t>(j)])]++)] = j;
    TCSI_ASSERT(static_cast<int>(order.size()) == n);
    reset();
    return canMove;
}

} // namespace UEPExp

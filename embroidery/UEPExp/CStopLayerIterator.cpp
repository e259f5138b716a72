#include "embroidery/UEPExp/CStopLayerIterator.h"

#include "embroidery/UEPExp/CDesign.h"
#include "embroidery/UEPExp/CStitchIterator.h"
#include "serialisation/TCSI/assertionFailed.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <tuple>
#include <unordered_map>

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

bool CStopLayerIterator::selectByThreads(std::vector<int>& order)
{
    order.clear();
    struct Entry
    {
        CStopLayer* layer;
        UEPI::CRect bounds;
        std::vector<UEPI::CRect> pieces;
    };
    std::vector<Entry> blocks;
    while (CStopLayer* layer = nextLayer())
    {
        blocks.push_back({layer, {}, {}});
        layer->getBoundingRect(blocks.back().bounds, true);
    }
    const int n = static_cast<int>(blocks.size());

    // Blocks of equal threads are found by sorting, not by comparing every pair: a design from
    // a card may have hundreds of thousands of blocks. sameNext chains each block to the next
    // later one with its threads.
    std::vector<int> byThreads(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        byThreads[static_cast<size_t>(i)] = i;
    auto threadsLess = [&](int a, int b) {
        CStopLayer* la = blocks[static_cast<size_t>(a)].layer;
        CStopLayer* lb = blocks[static_cast<size_t>(b)].layer;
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
    std::sort(byThreads.begin(), byThreads.end(), threadsLess);
    std::vector<int> sameNext(static_cast<size_t>(n), -1);
    for (int s = 0; s + 1 < n; ++s)
    {
        const int a = byThreads[static_cast<size_t>(s)];
        const int b = byThreads[static_cast<size_t>(s) + 1];
        if (equalThreads(blocks[static_cast<size_t>(a)].layer,
                         blocks[static_cast<size_t>(b)].layer))
            sameNext[static_cast<size_t>(a)] = b;
    }

    // The blocks not yet placed, as a list in design order, so that the blocks between two are
    // walked without those already placed.
    std::vector<int> nextPresent(static_cast<size_t>(n));
    std::vector<int> previousPresent(static_cast<size_t>(n));
    std::vector<char> present(static_cast<size_t>(n), 1);
    for (int i = 0; i < n; ++i)
    {
        nextPresent[static_cast<size_t>(i)] = i + 1;
        previousPresent[static_cast<size_t>(i)] = i - 1;
    }
    auto unlink = [&](int i) {
        present[static_cast<size_t>(i)] = 0;
        const int before = previousPresent[static_cast<size_t>(i)];
        const int after = nextPresent[static_cast<size_t>(i)];
        if (before >= 0)
            nextPresent[static_cast<size_t>(before)] = after;
        if (after < n)
            previousPresent[static_cast<size_t>(after)] = before;
    };
    auto piecesOf = [&](Entry& entry) -> const std::vector<UEPI::CRect>& {
        if (entry.pieces.empty())
            computeSubRects(entry.layer, entry.pieces);
        return entry.pieces;
    };

    // lastSame: the last later block of each block's threads.
    std::vector<int> lastSame(static_cast<size_t>(n), -1);
    for (int i = n - 1; i >= 0; --i)
    {
        const int after = sameNext[static_cast<size_t>(i)];
        if (after >= 0)
            lastSame[static_cast<size_t>(i)] =
                std::max(after, lastSame[static_cast<size_t>(after)]);
    }

    // One pass per group from its first block to its last candidate: the blocks left in between
    // go into a grid of their bounds, so that a candidate is tested against those near it only.
    constexpr int32_t kCell = 256;
    constexpr int32_t kMostCells = 64;
    std::unordered_map<uint64_t, std::vector<int>> grid;
    std::vector<int> wide;
    auto cellsOf = [](const UEPI::CRect& r, auto&& visit) {
        const int32_t x0 = r.left / kCell - (r.left < 0 ? 1 : 0);
        const int32_t x1 = r.right / kCell + 1;
        const int32_t y0 = r.bottom / kCell - (r.bottom < 0 ? 1 : 0);
        const int32_t y1 = r.top / kCell + 1;
        if (static_cast<int64_t>(x1 - x0 + 1) * (y1 - y0 + 1) > kMostCells)
            return false;
        for (int32_t x = x0; x <= x1; ++x)
            for (int32_t y = y0; y <= y1; ++y)
                visit((static_cast<uint64_t>(static_cast<uint32_t>(x)) << 32) |
                      static_cast<uint32_t>(y));
        return true;
    };
    auto touches = [&](Entry& moving, int k) {
        Entry& between = blocks[static_cast<size_t>(k)];
        if (!moving.bounds.intersects(between.bounds))
            return false;
        for (const UEPI::CRect& pj : piecesOf(moving))
            for (const UEPI::CRect& pk : piecesOf(between))
                if (pj.intersects(pk))
                    return true;
        return false;
    };
    auto blockedBetween = [&](Entry& moving) {
        for (int k : wide)
            if (touches(moving, k))
                return true;
        bool blocked = false;
        const bool fits = cellsOf(moving.bounds, [&](uint64_t cell) {
            if (blocked)
                return;
            const auto found = grid.find(cell);
            if (found == grid.end())
                return;
            for (int k : found->second)
                if (touches(moving, k))
                {
                    blocked = true;
                    return;
                }
        });
        if (!fits)
            for (const auto& [cell, ks] : grid)
                for (int k : ks)
                    if (touches(moving, k))
                        return true;
        return blocked;
    };
    auto remember = [&](int k) {
        if (!cellsOf(blocks[static_cast<size_t>(k)].bounds,
                     [&](uint64_t cell) { grid[cell].push_back(k); }))
            wide.push_back(k);
    };

    bool canMove = false;
    for (int i = 0; i < n; ++i)
    {
        if (!present[static_cast<size_t>(i)])
            continue;
        order.push_back(i);
        const int last = lastSame[static_cast<size_t>(i)];
        // Cleared only after a pass: clearing walks every bucket.
        if (!grid.empty())
            grid = {};
        wide.clear();
        for (int k = nextPresent[static_cast<size_t>(i)]; k <= last && k < n;)
        {
            const int after = nextPresent[static_cast<size_t>(k)];
            Entry& candidate = blocks[static_cast<size_t>(k)];
            if (equalThreads(candidate.layer, blocks[static_cast<size_t>(i)].layer) &&
                !blockedBetween(candidate))
            {
                order.push_back(k);
                unlink(k);
                canMove = true;
            }
            else
                remember(k);
            k = after;
        }
        unlink(i);
    }
    TCSI_ASSERT(static_cast<int>(order.size()) == n);
    reset();
    return canMove;
}

} // namespace UEPExp

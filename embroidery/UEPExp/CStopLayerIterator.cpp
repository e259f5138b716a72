#include "embroidery/UEPExp/CStopLayerIterator.h"

#include "embroidery/UEPExp/CDesign.h"
#include "embroidery/UEPExp/CStitchIterator.h"
#include "serialisation/TCSI/assertionFailed.h"

#include <cstring>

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
        bool present;
        std::vector<UEPI::CRect> pieces;
    };
    std::vector<Entry> blocks;
    while (CStopLayer* layer = nextLayer())
        blocks.push_back({layer, true, {}});
    const int n = static_cast<int>(blocks.size());
    bool canMove = false;
    for (int i = 0; i < n; ++i)
    {
        if (!blocks[i].present)
            continue;
        order.push_back(i);
        for (int j = i + 1; j < n; ++j)
        {
            if (!blocks[j].present || !equalThreads(blocks[j].layer, blocks[i].layer))
                continue;
            bool blocked = false;
            UEPI::CRect rj;
            blocks[j].layer->getBoundingRect(rj, true);
            for (int k = i + 1; k < j && !blocked; ++k)
            {
                if (!blocks[k].present)
                    continue;
                UEPI::CRect rk;
                if (!rj.intersects(blocks[k].layer->getBoundingRect(rk, true)))
                    continue;
                if (blocks[j].pieces.empty())
                    computeSubRects(blocks[j].layer, blocks[j].pieces);
                if (blocks[k].pieces.empty())
                    computeSubRects(blocks[k].layer, blocks[k].pieces);
                for (const UEPI::CRect& pj : blocks[j].pieces)
                {
                    for (const UEPI::CRect& pk : blocks[k].pieces)
                        if (pj.intersects(pk))
                        {
                            blocked = true;
                            break;
                        }
                    if (blocked)
                        break;
                }
            }
            if (!blocked)
            {
                order.push_back(j);
                blocks[j].present = false;
                canMove = true;
            }
        }
    }
    TCSI_ASSERT(static_cast<int>(order.size()) == n);
    reset();
    return canMove;
}

} // namespace UEPExp

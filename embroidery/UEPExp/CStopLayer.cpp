/*
 * Keeps a colour block's chain of stitch nodes and its thread, and caches the points that a walk
 * of its iterator read. The block owns its nodes, so clearing or destroying it deletes them.
 * Whatever may change a node drops the cache and raises a generation count, which a finished walk
 * must still match before its points are kept.
 */
#include "embroidery/UEPExp/CStopLayer.h"

#include "embroidery/UEPExp/CStitchIterator.h"

#include <new>

namespace UEPExp
{

CStopLayer::~CStopLayer()
{
    clear();
}

void CStopLayer::clear()
{
    dropKeptPoints();
    CStitchCoord::noteStructureChange();
    CStitchCoord* node = m_firstNode;
    m_firstNode = nullptr;
    while (node != nullptr)
    {
        // The link is read before the delete, since it goes with the node.
        CStitchCoord* following = node->next;
        delete node;
        node = following;
    }
}

UEPI::CRect& CStopLayer::getBoundingRect(UEPI::CRect& out, bool stitchesOnly)
{
    out = UEPI::CRect();
    bool first = true;
    for (const CStitchCoord* node = m_firstNode; node != nullptr; node = node->next)
    {
        if (stitchesOnly && !(node->hasStitchFlag() && node->function == UEPI::eFunction_Design))
            continue;
        const int32_t x = truncatePosition(node->x);
        const int32_t y = truncatePosition(node->y);
        if (first)
        {
            // The first node taken seeds the rectangle, so the origin of the default one does not
            // count; a single node gives zero width and height.
            out.left = out.right = x;
            out.bottom = out.top = y;
            first = false;
        }
        else
            out.unite(UEPI::CRect(x, y, x, y));
    }
    return out;
}

UEPI::CIteratorAccess<UEPI::IStitchIterator> CStopLayer::createStitchIterator()
{
    // Reads m_firstNode directly, because getFirstNode would drop the very points the new iterator
    // may read.
    return makeIteratorAccess<UEPI::IStitchIterator>(new (std::nothrow)
                                                         CStitchIterator(m_firstNode, this));
}

void CStopLayer::keepPoints(std::shared_ptr<SBlockPoints> points, uint32_t generation) const
{
    // Nodes changed while the walk read them: what it read is not theirs.
    if (generation != m_pointsGeneration)
        return;
    // Only reached with an unchanged generation, so a refusal too holds for the present nodes; the
    // next drop lifts it.
    if (points == nullptr)
    {
        m_pointsRefused = true;
        return;
    }
    // The size is taken before the move empties points; the hint outlives later drops.
    m_pointsHint = points->kinds.size();
    m_keptPoints = std::move(points);
}

CStopLayer* CStopLayer::clone()
{
    CStopLayer* copy = new (std::nothrow) CStopLayer;
    if (copy == nullptr)
        return nullptr;
    // The copy stays unchained and starts without kept points.
    copy->takeThread(*this);
    CStitchCoord* last = nullptr;
    for (const CStitchCoord* node = m_firstNode; node != nullptr; node = node->next)
    {
        CStitchCoord* made = new CStitchCoord(*node);
        if (made == nullptr)
            break;
        (last == nullptr ? copy->m_firstNode : last->next) = made;
        last = made;
    }
    return copy;
}

void CStopLayer::setFirstBlockColours()
{
    m_color1 = 150;
    m_color2 = 30;
    m_color3 = 255;
}

void CStopLayer::setColoursFollowing(CStopLayer& previous)
{
    // The remainder wraps each colour into 0..254: from 150, 30, 255 the next block gets 230, 120,
    // 60, and the one after it 55, 210, 120.
    m_color1 = static_cast<unsigned char>((previous.m_color1 + 80) % 255);
    m_color2 = static_cast<unsigned char>((previous.m_color2 + 90) % 255);
    m_color3 = static_cast<unsigned char>((previous.m_color3 + 60) % 255);
}

void CStopLayer::takeThread(CStopLayer& other)
{
    m_color1 = other.m_color1;
    m_color2 = other.m_color2;
    m_color3 = other.m_color3;
    m_name = other.m_name;
    m_number = other.m_number;
    m_brand = other.m_brand;
}

CStitchCoord* CStopLayer::getLastNode() const
{
    // This also raises the generation, so a walk under way cannot keep what it read before the
    // caller changes the node.
    dropKeptPoints();
    CStitchCoord* node = m_firstNode;
    while (node != nullptr && node->next != nullptr)
        node = node->next;
    return node;
}

int CStopLayer::getNodeCount() const
{
    int count = 0;
    for (const CStitchCoord* node = m_firstNode; node != nullptr; node = node->next)
        ++count;
    return count;
}

} // namespace UEPExp

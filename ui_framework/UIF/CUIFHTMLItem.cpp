// The item base: ownership of the children, the flow rule of layout, clipped drawing of the
// subtree, the style the root answers and the hit test. Window thread only.
#include "ui_framework/UIF/CUIFHTMLItem.h"

#include "platform/peg/PegThing.h"
#include "ui_framework/UIF/CUIFHTMLPanel.h"
#include "ui_framework/UIF/UIFFonts.h"

#include <algorithm>
#include <string>

namespace UIF
{

// Implements the tree of page items, which lay themselves out, draw and answer hit tests by
// recursion. An item stores its position relative to its parent, so draw adds offsets on the way
// down, findItemAt subtracts them, and getAbsolutePosition sums them towards the root. Layout has
// to run before the others, since it sets the positions and sizes they read.
CUIFHTMLItem::~CUIFHTMLItem() = default;

void CUIFHTMLItem::layout(PegPoint& next, PegPoint position, int rightLimit)
{
    flow(next, position, rightLimit);
}

void CUIFHTMLItem::flow(PegPoint& next, PegPoint position, int rightLimit)
{
    std::string value;
    CUIFHTMLPanel::getAttribute(value, getAttributes(), "width");
    long number = 0;
    if (CUIFHTMLPanel::parseNumber(value, number))
    {
        if (value.find('%') != std::string::npos)
        {
            // A percentage is taken of the nearest ancestor whose own width starts with a number:
            // 50% inside a width of 200 caps the limit at 100. Without such an ancestor the limit
            // is unchanged.
            for (CUIFHTMLItem* a = m_parent; a; a = a->m_parent)
            {
                std::string outer;
                CUIFHTMLPanel::getAttribute(outer, a->getAttributes(), "width");
                long w = 0;
                if (CUIFHTMLPanel::parseNumber(outer, w))
                {
                    rightLimit = static_cast<int>(
                        std::min<long long>(rightLimit, static_cast<long long>(w) * number / 100));
                    break;
                }
            }
        }
        else
            rightLimit = static_cast<int>(std::min<long>(rightLimit, number));
    }
    m_position = position;
    // Starts at the width already set, so a class that sets m_width before calling flow indents
    // its first child by that much.
    PegPoint cursor{static_cast<int16_t>(m_width), 0};
    for (const auto& child : m_children)
    {
        PegPoint after;
        // The limit is turned into this item's own coordinates: at x 20 with a limit of 300, a
        // child may reach 280.
        child->layout(after, cursor, rightLimit - m_position.x);
        cursor = after;
        PegPoint at;
        child->getPosition(at);
        m_height = std::max(m_height, at.y + child->getHeight());
        m_width = std::max(m_width, at.x + child->getWidth());
    }
    next = {static_cast<int16_t>(m_position.x + cursor.x),
            static_cast<int16_t>(m_position.y + cursor.y)};
}

void CUIFHTMLItem::draw(PegPoint origin, PegThing* thing)
{
    const int x = origin.x + m_position.x, y = origin.y + m_position.y;
    // Right and bottom edges are inclusive, hence the minus 1. An item outside the clip skips its
    // whole subtree.
    if (!thing || !PegRect(x, y, x + m_width - 1, y + m_height - 1).overlaps(thing->mClip))
        return;
    const PegPoint absolute{static_cast<int16_t>(x), static_cast<int16_t>(y)};
    for (const auto& child : m_children)
        child->draw(absolute, thing);
}

const PegFont* CUIFHTMLItem::getStyle(uint16_t& colour, bool bold)
{
    if (m_parent)
        return m_parent->getStyle(colour, bold);
    colour = 0;
    return getFont(bold ? 3 : 2);
}

int CUIFHTMLItem::getHeight()
{
    return m_height;
}

const char* CUIFHTMLItem::getAttributes()
{
    return nullptr;
}

void CUIFHTMLItem::getPosition(PegPoint& out)
{
    out = m_position;
}

int CUIFHTMLItem::getWidth()
{
    return m_width;
}

CUIFHTMLItem* CUIFHTMLItem::findItemAt(PegPoint point)
{
    PegPoint at;
    getPosition(at);
    const int x = point.x - at.x, y = point.y - at.y;
    // A width of 100 takes x from 0 to 99. A child sticking out of its parent's box cannot be hit
    // there.
    if (x < 0 || x >= getWidth() || y < 0 || y >= getHeight())
        return nullptr;
    const PegPoint inside{static_cast<int16_t>(x), static_cast<int16_t>(y)};
    for (const auto& child : m_children)
        if (CUIFHTMLItem* hit = child->findItemAt(inside))
            return hit;
    return this;
}

bool CUIFHTMLItem::onPointerMove(bool, PegPoint, int, int)
{
    return false;
}

bool CUIFHTMLItem::onClick(PegPoint)
{
    return false;
}

void CUIFHTMLItem::resolve()
{
    for (const auto& child : m_children)
        child->resolve();
}

void CUIFHTMLItem::addChild(CUIFHTMLItem* child)
{
    if (!child)
        return;
    child->m_parent = this;
    // The unique_ptr owns the child from here on, so it must not be added twice or deleted by the
    // caller.
    m_children.emplace_back(child);
}

PegPoint CUIFHTMLItem::getAbsolutePosition()
{
    PegPoint sum = m_position;
    for (CUIFHTMLItem* a = m_parent; a; a = a->m_parent)
    {
        sum.x = static_cast<int16_t>(sum.x + a->m_position.x);
        sum.y = static_cast<int16_t>(sum.y + a->m_position.y);
    }
    return sum;
}

} // namespace UIF

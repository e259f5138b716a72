// One node of a parsed help page: an element or a run of text, placed relative to its parent
// item and sized by layout. The tree is owned top-down: an item deletes its children. The
// element and text classes are nested in CUIFHTMLPanel, which also holds the parser that makes
// them. Window thread only.
#pragma once

#include "platform/peg/PegRect.h"

#include <cstdint>
#include <memory>
#include <vector>

class PegThing;
struct PegFont;

namespace UIF
{

class CUIFHTMLItem
{
public:
    CUIFHTMLItem() = default;
    virtual ~CUIFHTMLItem();
    CUIFHTMLItem(const CUIFHTMLItem&) = delete;
    CUIFHTMLItem& operator=(const CUIFHTMLItem&) = delete;

    // Places the item at position (parent coordinates) with rightLimit the rightmost x it may
    // use, sizes it, and answers in next where the next sibling goes. The base is the flow rule:
    // children go left to right and the item becomes their bounding box.
    virtual void layout(PegPoint& next, PegPoint position, int rightLimit);
    // Draws the children at origin + position while the item meets the thing's clip.
    virtual void draw(PegPoint origin, PegThing* thing);
    // The colour (RGB565) and font of text inside this item; the base asks its parent, the root
    // answers black in font 2 (3 when bold).
    virtual const PegFont* getStyle(uint16_t& colour, bool bold);
    virtual int getHeight();
    // The attribute text of an element; none for text.
    virtual const char* getAttributes();
    virtual void getPosition(PegPoint& out);
    virtual int getWidth();
    // The deepest item under point (parent coordinates), or none.
    virtual CUIFHTMLItem* findItemAt(PegPoint point);
    virtual bool onPointerMove(bool pressed, PegPoint point, int dx, int dy);
    virtual bool onClick(PegPoint point);
    // Runs after layout; the base resolves the children in order.
    virtual void resolve();
    virtual CUIFHTMLItem* clone() = 0;
    // Reads the item from text (at most length characters): how many it consumed, 0 when the
    // text is not this kind of item.
    virtual int parse(const char* text, int length) = 0;

    void setHeight(int height) { m_height = height; }
    void setWidth(int width) { m_width = width; }
    void setPosition(PegPoint position) { m_position = position; }
    CUIFHTMLItem* getParent() const { return m_parent; }
    // Takes ownership; sets the child's parent.
    void addChild(CUIFHTMLItem* child);
    // Own position plus the positions of all ancestors.
    PegPoint getAbsolutePosition();
    const std::vector<std::unique_ptr<CUIFHTMLItem>>& getChildren() const { return m_children; }

protected:
    // The flow rule shared by the classes: the "width" attribute, the position, the children.
    void flow(PegPoint& next, PegPoint position, int rightLimit);
    int m_height = 0;
    int m_width = 0;

private:
    PegPoint m_position;
    std::vector<std::unique_ptr<CUIFHTMLItem>> m_children;
    CUIFHTMLItem* m_parent = nullptr;
};

} // namespace UIF

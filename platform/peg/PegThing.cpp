// The thing tree: links, visibility, clipping and the drawing calls that go to the screen.
#include "platform/peg/PegThing.h"

#include "platform/peg/PegMessageQueue.h"
#include "platform/peg/PegPresentationManager.h"
#include "platform/peg/PegScreen.h"

// One screen, one queue and one presentation manager serve every thing. They start null and each
// use here tests for that, so a tree can be built, linked and torn down before they are set.
PegScreen* PegThing::s_screen = nullptr;
PegMessageQueue* PegThing::s_queue = nullptr;
PegPresentationManager* PegThing::s_presentation = nullptr;

PegThing::PegThing(uint16_t id, uint16_t style) : m_id(id), m_style(style) {}

// With no parent yet the clip is the whole rectangle; linking into a parent narrows it through
// updateClip().
PegThing::PegThing(const PegRect& rect, uint16_t id, uint16_t style)
    : mReal(rect), mClient(rect), mClip(rect), m_id(id), m_style(style)
{
}

PegThing::~PegThing()
{
    // A thing owns its children. remove() moves m_first on, which ends the loop, and clears the
    // child's m_parent, so the child's destructor does not call back into this one.
    while (m_first)
    {
        PegThing* child = m_first;
        remove(child, false);
        delete child;
    }
    if (m_parent)
        m_parent->remove(this, false);
    if (s_queue)
    {
        s_queue->killTimer(this, 0);
        s_queue->purge(this);
    }
    // When the manager itself is being destroyed, its derived part is already gone by the time
    // this base destructor runs, so it must not be called.
    if (s_presentation && s_presentation != this)
        s_presentation->forget(this);
}

int PegThing::message(const PegMessage& msg)
{
    switch (msg.type)
    {
    case PegMsg::Show:
        setStatusFlags(PegStatus::Visible);
        // The message goes down unchanged, so its target stays the thing first addressed.
        for (PegThing* c = m_first; c; c = c->m_next)
            c->message(msg);
        break;
    case PegMsg::Hide:
        clearStatusFlags(PegStatus::Visible);
        for (PegThing* c = m_first; c; c = c->m_next)
            c->message(msg);
        break;
    case PegMsg::Draw:
        if (isVisible())
        {
            // A session paints only the invalidated area, so the thing marks its own clip first;
            // otherwise draw() could leave its pixels as they were.
            invalidate();
            draw();
        }
        break;
    case PegMsg::PointerMove:
    case PegMsg::PointerDown:
    case PegMsg::PointerUp:
        // A thing that takes no pointer input leaves it to its nearest parent that does, so a
        // touch on an icon inside a button clicks the button. The capture holder asked for the
        // pointer and keeps it; what a parent hands down to its children goes no further up.
        if (msg.target == this && m_parent && !(m_status & PegStatus::HasCapture))
        {
            // The copy is addressed to the parent, so the parent's own test of the target passes
            // and the message can climb on. At each step source becomes the child just left.
            PegMessage up = msg;
            up.target = m_parent;
            up.source = this;
            return m_parent->message(up);
        }
        break;
    default:
        break;
    }
    return 0;
}

void PegThing::draw()
{
    // The children draw inside this session, so their own sessions only nest and the host gets the
    // changed area once, at the outermost end.
    beginDraw();
    drawChildren();
    endDraw();
}

void PegThing::drawChildren()
{
    // Bottom first, so the first child ends on top. A child's drawing is clipped to its clip
    // rectangle, and its children's to theirs inside it: one wholly outside the area being
    // redrawn is skipped, so that a small change (a value shown while the machine runs) does not
    // walk the whole tree.
    for (PegThing* c = m_last; c; c = c->m_prev)
        if (c->isVisible() && !(s_screen && s_screen->isOutsideSession(c->mClip)))
            c->draw();
}

void PegThing::add(PegThing* what, bool draw)
{
    link(what, false, draw);
}

void PegThing::addToEnd(PegThing* what, bool draw)
{
    link(what, true, draw);
}

void PegThing::addBelow(PegThing* what, PegThing* sibling, bool draw)
{
    // Without a usable sibling the thing goes to the front of the list, on top of the others. This
    // includes being told to go below itself.
    if (!sibling || sibling->m_parent != this || sibling == what)
    {
        link(what, false, draw);
        return;
    }
    if (!what || what == this)
        return;
    if (what->m_parent)
        what->m_parent->remove(what, false);
    what->m_parent = this;
    // The sibling's old m_next is needed twice, for the new link and for the neighbour's back link
    // (or m_last), so it is overwritten last.
    what->m_prev = sibling;
    what->m_next = sibling->m_next;
    (sibling->m_next ? sibling->m_next->m_prev : m_last) = what;
    sibling->m_next = what;
    what->updateClip();
    if (isVisible())
    {
        what->message(PegMessage(PegMsg::Show, what));
        if (draw)
        {
            // Siblings nearer the front may cover the new thing, so the parent redraws the area
            // with all its children in order instead of drawing the new one alone.
            invalidate(what->mClip);
            this->draw();
        }
    }
}

void PegThing::link(PegThing* what, bool atEnd, bool draw)
{
    if (!what || what == this)
        return;
    // Unlinking first lets a thing change parents, or move within this one, without being in two
    // lists.
    if (what->m_parent)
        what->m_parent->remove(what, false);
    what->m_parent = this;
    if (atEnd)
    {
        // In an empty list m_last is null, so m_first takes the thing too and it becomes both
        // ends.
        what->m_prev = m_last;
        what->m_next = nullptr;
        (m_last ? m_last->m_next : m_first) = what;
        m_last = what;
    }
    else
    {
        what->m_next = m_first;
        what->m_prev = nullptr;
        (m_first ? m_first->m_prev : m_last) = what;
        m_first = what;
    }
    // The clip must be right before Show and the drawing below. Under a hidden parent no Show is
    // sent now; the parent's own Show passes it on later.
    what->updateClip();
    if (isVisible())
    {
        what->message(PegMessage(PegMsg::Show, what));
        if (draw)
        {
            what->invalidate();
            what->draw();
        }
    }
}

PegThing* PegThing::remove(PegThing* what, bool draw)
{
    if (!what || what->m_parent != this)
        return nullptr;
    const bool wasVisible = what->isVisible();
    (what->m_prev ? what->m_prev->m_next : m_first) = what->m_next;
    (what->m_next ? what->m_next->m_prev : m_last) = what->m_prev;
    what->m_parent = what->m_next = what->m_prev = nullptr;
    if (wasVisible)
    {
        what->message(PegMessage(PegMsg::Hide, what));
        if (draw && isVisible())
        {
            // The removed thing still has the clip it had as a child, which is exactly the area to
            // repaint.
            invalidate(what->mClip);
            this->draw();
        }
    }
    return what;
}

void PegThing::resize(const PegRect& rect)
{
    // Children keep their own rectangles, which are screen positions, and only have their clips
    // recomputed. Nothing is redrawn here.
    mReal = mClient = rect;
    updateClip();
}

void PegThing::updateClip()
{
    // A parent's clip already lies within its ancestors', so one intersection is enough: a child
    // spanning columns 80 to 119 under a clip ending at 99 keeps 80 to 99. Parents must come
    // before children.
    mClip = m_parent ? (mReal & m_parent->mClip) : mReal;
    for (PegThing* c = m_first; c; c = c->m_next)
        c->updateClip();
}

void PegThing::center(PegThing* what)
{
    if (!what)
        return;
    PegRect r = what->mReal;
    // A client area 100 wide from 10 and a thing 40 wide give 10 + 60 / 2 = 40. A thing larger
    // than the area gets a negative offset and sticks out on both sides.
    const int left = mClient.left + (mClient.width() - r.width()) / 2;
    const int top = mClient.top + (mClient.height() - r.height()) / 2;
    r.shift(left - r.left, top - r.top);
    what->resize(r);
}

void PegThing::destroy(PegThing* what)
{
    if (!what)
        return;
    if (what->m_parent)
        what->m_parent->remove(what);
    // Purging comes before the Destroy message is pushed, so older messages for the thing are gone
    // first. Nothing is deleted here: the manager receives the thing as the message's source.
    if (s_queue)
    {
        s_queue->killTimer(what, 0);
        s_queue->purge(what);
    }
    if (s_presentation)
        s_presentation->forget(what);
    if (s_queue && s_presentation)
    {
        PegMessage msg(PegMsg::Destroy, s_presentation);
        msg.source = what;
        s_queue->push(msg);
    }
}

PegThing* PegThing::findLowestAt(PegPoint p)
{
    // Children's clips lie inside this one, so a miss here rules out the whole subtree.
    if (!mClip.contains(p))
        return nullptr;
    // First child first is the reverse of the drawing order, so where siblings overlap the one on
    // top is found.
    for (PegThing* c = m_first; c; c = c->m_next)
        if (c->isVisible())
            if (PegThing* hit = c->findLowestAt(p))
                return hit;
    return this;
}

bool PegThing::holds(const PegThing* what) const
{
    // Walks up from what, so a thing holds itself, and null gives false.
    for (; what; what = what->m_parent)
        if (what == this)
            return true;
    return false;
}

void PegThing::beginDraw()
{
    if (s_screen)
        s_screen->beginDraw(this);
}

void PegThing::endDraw()
{
    if (s_screen)
        s_screen->endDraw(this);
}

void PegThing::invalidate()
{
    invalidate(mClip);
}

void PegThing::invalidate(const PegRect& rect)
{
    // Cut to the clip, so a thing cannot mark pixels outside its own area.
    if (s_screen)
        s_screen->invalidate(rect & mClip);
}

void PegThing::drawRectangle(const PegRect& rect, const PegColor& color, int frameWidth)
{
    // Passing this lets the screen clip to the thing; the drawing calls below work the same way
    // and do nothing without a screen.
    if (s_screen)
        s_screen->rectangle(this, rect, color, frameWidth);
}

void PegThing::drawLine(int x0, int y0, int x1, int y1, const PegColor& color, int width)
{
    if (s_screen)
        s_screen->line(this, x0, y0, x1, y1, color, width);
}

void PegThing::drawLines(const PegLine* lines, int count, const PegColor& color)
{
    if (s_screen)
        s_screen->lines(this, lines, count, color);
}

void PegThing::drawAreas(const PegRect* areas, int count, const PegColor& color)
{
    if (s_screen)
        s_screen->areas(this, areas, count, color);
}

void PegThing::drawRaisedKey(const PegRect& rect, const PegColor& face, uint16_t light,
                             uint16_t dark)
{
    if (s_screen)
        s_screen->raisedKey(this, rect, face, light, dark);
}

void PegThing::drawBitmap(PegPoint where, const PegBitmap& bitmap, bool onTop)
{
    if (s_screen)
        s_screen->bitmap(this, where, bitmap, onTop);
}

void PegThing::drawText(PegPoint where, const char* text, const PegColor& color,
                        const PegFont& font, int length)
{
    if (s_screen)
        s_screen->text(this, where, text, color, font, length);
}

void PegThing::setTimer(uint16_t id, int32_t ticks, int32_t reset)
{
    // The timer is entered under this thing's pointer, which is why the destructor and destroy()
    // clear the queue of it.
    if (s_queue)
        s_queue->setTimer(this, id, ticks, reset);
}

void PegThing::killTimer(uint16_t id)
{
    if (s_queue)
        s_queue->killTimer(this, id);
}

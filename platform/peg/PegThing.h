// A thing of the embedded GUI stand-in: one node of the window thread's thing tree, with a
// rectangle on the screen, status and style words, a signal mask, its children and its timers.
//
// Children are kept in stacking order: the first child lies on top, so it is drawn last and
// found first under the pointer. Adding a thing to a visible parent shows it (message 8 down
// the subtree) and, when asked, draws it; removing it hides it and redraws the area it covered.
// A thing owns its children and deletes them with itself. destroy() takes a thing out of the
// tree at once but deletes it only when the presentation manager handles the destroy message
// (3) posted for it, so a thing may destroy itself from its own message handling.
//
// The screen, the message queue and the presentation manager are process-wide and set by the
// window that hosts them. Window thread only.
#pragma once

#include "platform/peg/PegBitmap.h"
#include "platform/peg/PegColor.h"
#include "platform/peg/PegFont.h"
#include "platform/peg/PegMessage.h"
#include "platform/peg/PegRect.h"

#include <cstdint>

struct PegLine;

class PegScreen;
class PegMessageQueue;
class PegPresentationManager;

namespace PegStatus
{
enum : uint16_t
{
    Visible = 0x0001,
    HasCapture = 0x0800, // holds the pointer capture
    PastModal = 0x1000,  // takes the pointer also while another window runs modally
};
}

class PegThing
{
public:
    explicit PegThing(uint16_t id = 0, uint16_t style = 0);
    PegThing(const PegRect& rect, uint16_t id = 0, uint16_t style = 0);
    // Deletes the children, stops the timers, drops the queued messages and the pointer capture.
    virtual ~PegThing();
    PegThing(const PegThing&) = delete;
    PegThing& operator=(const PegThing&) = delete;

    // Handles one message; show, hide and draw are handled here. A pointer message routed to
    // this thing and left to this handler goes on to the parent (target the parent, source this
    // thing) unless this thing holds the capture; everything else is ignored.
    virtual int message(const PegMessage& msg);
    // Draws the thing: by default only its children.
    virtual void draw();

    // Adds a child on top of its siblings, or below all of them.
    virtual void add(PegThing* what, bool draw = true);
    virtual void addToEnd(PegThing* what, bool draw = true);
    // Adds a child just below the sibling, a child of this thing (on top of them all when it is
    // none); drawn by redrawing its area, so that the siblings above it stay in front.
    void addBelow(PegThing* what, PegThing* sibling, bool draw = true);
    // Takes a child out (not deleted); returns it, or null when it is not a child.
    virtual PegThing* remove(PegThing* what, bool draw = true);
    // New real, client and clip rectangle (clip limited by the parent's clip); children keep
    // their own rectangles but have their clip limited again.
    virtual void resize(const PegRect& rect);
    // Moves a thing to the centre of this thing's client rectangle.
    virtual void center(PegThing* what);
    virtual void drawChildren();

    // Removes the thing from the tree, stops its timers, drops its queued messages and asks
    // the presentation manager to delete it (message 3).
    void destroy(PegThing* what);

    uint8_t getType() const { return m_type; }
    void setType(uint8_t type) { m_type = type; }
    uint16_t getId() const { return m_id; }
    void setId(uint16_t id) { m_id = id; }
    uint16_t getStyle() const { return m_style; }
    virtual void setStyle(uint16_t style) { m_style = style; }
    uint16_t getStatusFlags() const { return m_status; }
    virtual void setStatusFlags(uint16_t flags) { m_status |= flags; }
    virtual void clearStatusFlags(uint16_t flags) { m_status &= static_cast<uint16_t>(~flags); }
    bool isVisible() const { return (m_status & PegStatus::Visible) != 0; }
    uint16_t getSignals() const { return m_signals; }
    void setSignals(uint16_t mask) { m_signals = mask; }

    PegThing* getParent() const { return m_parent; }
    PegThing* getFirstChild() const { return m_first; }
    PegThing* getNext() const { return m_next; }
    PegThing* getPrev() const { return m_prev; }
    // The deepest visible descendant whose clip rectangle holds the point, topmost first;
    // this thing itself when no child holds it, null when not even this thing does.
    PegThing* findLowestAt(PegPoint p);
    // Whether `what` lies in this thing's subtree (the thing itself included).
    bool holds(const PegThing* what) const;

    // Drawing, between beginDraw and endDraw, clipped to the clip rectangle.
    void beginDraw();
    void endDraw();
    void invalidate();
    void invalidate(const PegRect& rect);
    void drawRectangle(const PegRect& rect, const PegColor& color, int frameWidth = 1);
    void drawLine(int x0, int y0, int x1, int y1, const PegColor& color, int width = 1);
    // Lines one pixel wide, as drawLine draws each, in one call to the screen.
    void drawLines(const PegLine* lines, int count, const PegColor& color);
    // Rectangles in the foreground colour, in one call to the screen.
    void drawAreas(const PegRect* areas, int count, const PegColor& color);
    // A raised key's face and edges (PegScreen::raisedKey).
    void drawRaisedKey(const PegRect& rect, const PegColor& face, uint16_t light, uint16_t dark);
    void drawBitmap(PegPoint where, const PegBitmap& bitmap, bool onTop = false);
    void drawText(PegPoint where, const char* text, const PegColor& color, const PegFont& font,
                  int length = -1);

    // Timers counted in ticks of the queue's timer (50 ms on the host): message 31 with the
    // id after `ticks`, then every `reset` ticks (0: once).
    void setTimer(uint16_t id, int32_t ticks, int32_t reset);
    // Stops one timer, or all of this thing's timers with id 0.
    void killTimer(uint16_t id);

    static PegScreen* screen() { return s_screen; }
    static void setScreen(PegScreen* s) { s_screen = s; }
    static PegMessageQueue* messageQueue() { return s_queue; }
    static void setMessageQueue(PegMessageQueue* q) { s_queue = q; }
    static PegPresentationManager* presentation() { return s_presentation; }
    static void setPresentation(PegPresentationManager* pm) { s_presentation = pm; }

    PegRect mReal;
    PegRect mClient;
    PegRect mClip;

private:
    void link(PegThing* what, bool atEnd, bool draw);
    void updateClip();

    PegThing* m_parent = nullptr;
    PegThing* m_first = nullptr;
    PegThing* m_last = nullptr;
    PegThing* m_next = nullptr;
    PegThing* m_prev = nullptr;
    uint8_t m_type = 0;
    uint16_t m_id = 0;
    uint16_t m_style = 0;
    uint16_t m_status = 0;
    uint16_t m_signals = 0;

    static PegScreen* s_screen;
    static PegMessageQueue* s_queue;
    static PegPresentationManager* s_presentation;
};

// The published kit objects: the kit's own process-wide pointers, read and set by name.
#include "ui_framework/UIF/UIFKit.h"

#include "platform/peg/PegMessageQueue.h"
#include "platform/peg/PegPresentationManager.h"
#include "platform/peg/PegScreen.h"

#include <algorithm>

namespace UIF
{

namespace
{
// The pending area as the callers see it: one rectangle.
PegRect g_pendingRedraw;
// The same area as a few separate rectangles, so that two small changes far apart (a value shown
// in one corner, a gauge in another, both moving while the machine runs) do not redraw all that
// lies between them. Overlapping parts merge; a part beyond the last slot turns them all into
// the one rectangle.
constexpr int kMaxPendingParts = 4;
PegRect g_pendingParts[kMaxPendingParts];
int g_pendingPartCount = 0;

void addPendingPart(const PegRect& rect)
{
    PegRect merged = rect;
    for (int i = 0; i < g_pendingPartCount;)
    {
        if (!g_pendingParts[i].overlaps(merged))
        {
            ++i;
            continue;
        }
        // The grown part may now overlap one already passed: look again from the start.
        merged |= g_pendingParts[i];
        g_pendingParts[i] = g_pendingParts[--g_pendingPartCount];
        i = 0;
    }
    if (g_pendingPartCount == kMaxPendingParts)
    {
        g_pendingParts[0] = g_pendingRedraw;
        g_pendingPartCount = 1;
        return;
    }
    g_pendingParts[g_pendingPartCount++] = merged;
}
} // namespace

void setScreen(PegScreen* screen)
{
    PegThing::setScreen(screen);
}
PegScreen* getScreen()
{
    return PegThing::screen();
}
bool isLargeScreen()
{
    return PegThing::screen() && PegThing::screen()->width() > 500;
}
void setMessageQueue(PegMessageQueue* queue)
{
    PegThing::setMessageQueue(queue);
}
PegMessageQueue* getMessageQueue()
{
    return PegThing::messageQueue();
}
void setPresentationManager(PegPresentationManager* manager)
{
    PegThing::setPresentation(manager);
}
PegPresentationManager* getPresentationManager()
{
    return PegThing::presentation();
}

void addPendingRedraw(const PegRect& rect)
{
    if (rect.isEmpty())
        return;
    g_pendingRedraw |= rect;
    addPendingPart(rect);
}

bool isRedrawPending()
{
    return !g_pendingRedraw.isEmpty();
}

const PegRect& getPendingRedraw()
{
    return g_pendingRedraw;
}

void flushPendingRedraw()
{
    if (g_pendingRedraw.isEmpty())
        return;
    PegRect parts[kMaxPendingParts];
    const int count = g_pendingPartCount;
    std::copy_n(g_pendingParts, count, parts);
    g_pendingRedraw = PegRect();
    g_pendingPartCount = 0;
    PegPresentationManager* pm = getPresentationManager();
    if (!pm || !getScreen())
        return;
    // Each part is a redraw of its own: drawing is clipped to it, so what lies between the parts
    // is neither walked nor painted.
    for (int i = 0; i < count; ++i)
    {
        // An empty invalid area would redraw the whole screen.
        if (count > 1 && !parts[i].overlaps(getScreen()->rect()))
            continue;
        pm->invalidate(parts[i]);
        pm->draw();
    }
}

} // namespace UIF

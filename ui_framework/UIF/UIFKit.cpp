// The published kit objects: the kit's own process-wide pointers, read and set by name.
#include "ui_framework/UIF/UIFKit.h"

#include "platform/peg/PegMessageQueue.h"
#include "platform/peg/PegPresentationManager.h"
#include "platform/peg/PegScreen.h"

namespace UIF
{

namespace
{
PegRect g_pendingRedraw;
}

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
    g_pendingRedraw |= rect;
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
    const PegRect area = g_pendingRedraw;
    g_pendingRedraw = PegRect();
    PegPresentationManager* pm = getPresentationManager();
    if (!pm || !getScreen())
        return;
    pm->invalidate(area);
    pm->draw();
}

} // namespace UIF

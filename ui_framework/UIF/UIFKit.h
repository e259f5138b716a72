// The GUI kit objects of the window thread, published once by the window loop, and the pending
// redraw: the area that changed models have asked to be drawn, drawn once before the window
// thread waits again. Window thread only.
#pragma once

#include "platform/peg/PegRect.h"

#include <cstdint>

class PegScreen;
class PegMessageQueue;
class PegPresentationManager;

namespace UIF
{

// The kit's message types the framework and the host use.
enum EPegMessage : uint16_t
{
    ePegMsgCloseDialog = 6,
    ePegMsgHide = 7,
    ePegMsgShow = 8,
    ePegMsgPointerMove = 9,
    ePegMsgPointerDown = 10,
    ePegMsgPointerUp = 11,
    ePegMsgDraw = 14,
    ePegMsgFocusIn = 15,
    ePegMsgFocusOut = 16,
    ePegMsgPointerEnter = 19,
    ePegMsgPointerExit = 20,
    ePegMsgClose = 21,
    ePegMsgTimer = 31,
    ePegMsgKeyDown = 32,
    ePegMsgKeyUp = 33,
    ePegMsgCut = 34,
    ePegMsgCopy = 35,
    ePegMsgPaste = 36,
    ePegMsgDestroyRequest = 0x4000,
};

void setScreen(PegScreen* screen);
PegScreen* getScreen();
// True when there is a screen and it is wider than 500 pixels.
bool isLargeScreen();
void setMessageQueue(PegMessageQueue* queue);
PegMessageQueue* getMessageQueue();
void setPresentationManager(PegPresentationManager* manager);
PegPresentationManager* getPresentationManager();

// Adds an area to the pending redraw (an empty one is ignored).
void addPendingRedraw(const PegRect& rect);
bool isRedrawPending();
const PegRect& getPendingRedraw();
// Draws the pending area from the presentation manager down, once; nothing when none. Parts of
// the area that lie apart are drawn one after the other, each clipped to itself.
void flushPendingRedraw();

} // namespace UIF

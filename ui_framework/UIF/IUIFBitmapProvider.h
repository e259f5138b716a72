// The source of a possibly animated bitmap of the GUI kit. A bitmap descriptor or an HTML image
// holds one and asks it for its picture; an animated provider tells the widgets registered with
// it (IUIFBitmapCB) when its frame changes. The base is a still picture without animation.
// Reference counted; window thread only.
#pragma once

#include "ui_framework/UIF/IUIFReferenceCounted.h"

struct PegBitmap;
class PegThing;

namespace UIF
{

class IUIFBitmapCB;

class IUIFBitmapProvider : public IUIFReferenceCounted
{
public:
    // False here: a streamed provider with animation frames answers true.
    virtual bool isAnimated();
    // Drawn in place of a bitmap that cannot be had; nothing here.
    virtual void drawMissing(PegThing* thing);
    // The picture, or none.
    virtual PegBitmap* getBitmap() = 0;
    // Animation control for one widget; nothing here.
    virtual void startAnimation(IUIFBitmapCB* callback);
    virtual void toggleAnimation(IUIFBitmapCB* callback);
    virtual void seekAnimation(IUIFBitmapCB* callback, bool relative, int amount);
};

} // namespace UIF

// The source of a possibly animated bitmap of the GUI kit. A bitmap descriptor or an HTML image
// holds one and asks it for its picture; an animated provider tells the widgets registered with
// it (IUIFBitmapCB) when its frame changes. The base is a still picture without animation.
// Reference counted; window thread only.
#pragma once

#include "ui_framework/UIF/IUIFReferenceCounted.h"

struct PegBitmap;
struct PegRect;
struct PegPoint;
class PegThing;

namespace UIF
{

class IUIFBitmapCB;
class CUIFPlacement;

class IUIFBitmapProvider : public IUIFReferenceCounted
{
public:
    // False here: a streamed provider with animation frames answers true.
    virtual bool isAnimated();
    // Drawn in place of a bitmap that cannot be had; nothing here.
    virtual void drawMissing(PegThing* thing);
    // The picture, or none.
    virtual PegBitmap* getBitmap() = 0;
    // Draws the picture inside area of the thing: placed by the placement (remaining passed on)
    // and drawn once with the screen's bitmap effect of the mode (0 plain, 1 drop shadow, 2
    // greyed), or with mode 3 tiled from the area's top-left corner over the thing's clip
    // rectangle; without a picture, drawMissing.
    virtual void draw(PegThing* thing, const CUIFPlacement& placement, int mode,
                      const PegRect& area, PegRect* remaining);
    // Animation control for one widget; nothing here.
    virtual void startAnimation(IUIFBitmapCB* callback);
    virtual void toggleAnimation(IUIFBitmapCB* callback);
    virtual void seekAnimation(IUIFBitmapCB* callback, bool relative, int amount);

protected:
    // The screen's bitmap drawing with an effect flag (0 plain, 1 drop shadow, 3 greyed).
    static void drawBitmapWithFlag(PegThing* thing, PegPoint where, const PegBitmap& bitmap,
                                   int flag);
};

} // namespace UIF

// A panel for a model's number or text: it draws its look's bitmaps and texts like any panel,
// but never the model's own picture, which a plain panel puts in the look's model bitmap slot
// even when the look gives it none. For a field that shows a model as a number while the model
// also offers a picture of itself for other screens. Window thread only.
#pragma once

#include "ui_framework/UIF/CUIFPanel.h"

namespace UIF
{

class CUIFTextPanel : public CUIFPanel
{
public:
    CSMALLOBJECTPOOL_DECLARE(CUIFTextPanel)

    using CUIFPanel::CUIFPanel;

    // The model's picture (a provider given for a slot without one of its own) is left out;
    // every other bitmap is drawn as the panel draws it.
    void drawBitmap(PegThing* thing, CUIFBitmapDescriptor* descriptor, IUIFBitmapProvider* provider,
                    const PegRect& area, PegRect* remaining) override;
};

} // namespace UIF

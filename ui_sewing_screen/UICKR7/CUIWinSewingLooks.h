// The looks of the sewing window: the catalogue of its look templates by name, each written in
// the windows' look notation (CWindowLooks) with its pictures and text left open, read over the
// sewing window's bitmaps; the window's custom looks are written in the same notation:
//
//     look("LookGreyIconButton", {"ESC"})
//     look("LookBlueModelIconButton", {"SCROLLUP", "SCROLL_UP_DISABLED", "SCROLLUP"})
//     look("LookSilverTextButton", {}, "45")
//     custom("s0:k4 fill=rgb(170,170,170) FB=bmp:ESC(1,0,1,0,0) | s2:k6 fill=rgb(128,255,255)")
//
// The window builder applies a look in the order the window's looks follow: state 0's kind,
// colours, texts and fixed picture, then state 1 (derived from state 0 as it stands then), then
// state 0's model picture, then states 2 and 3.
//
// Read while the window's layout is first made; any thread.
#pragma once

#include "ui_app/UICKR7/CWindowLooks.h"

#include <initializer_list>
#include <vector>

namespace UICKR7
{

class CUIWinSewingLooks
{
public:
    using STemplate = CWindowLooks::STemplate;

    // The 36 templates in the order of the catalogue.
    static const std::vector<STemplate>& getTemplates();

    // The template of the name with its pictures in the order its states name them (B1, B2,
    // B3; B alone is B1) and its text; an unknown name or a wrong number of pictures is a
    // broken invariant.
    static SLook look(const char* templateName, std::initializer_list<const char*> bitmaps = {},
                      const char* text = nullptr);
    // A custom look in the notation.
    static SLook custom(const char* notation);
};

} // namespace UICKR7

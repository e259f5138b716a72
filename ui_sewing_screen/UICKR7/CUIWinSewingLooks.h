// The looks of the sewing window: the catalogue of its look templates by name, each written in
// the looks' own notation with its pictures and text left open, and the reader of that notation,
// which also takes the window's custom looks as they are written.
//
// The notation writes a look as its states in the order the look sets them, separated by " | ";
// each state is "s" and its number, a colon, then its settings in the order they are set:
//
//     k4                                 the kind
//     fill=rgb(145,205,229)              a colour from an 8-bit triplet (fill= or frame=)
//     fill=565:0xffe0                    a colour as its RGB565 value
//     FB=bmp:ESC(1,0,1,0,0)              the fixed picture and its placement (h,ho,v,vo,s);
//     MB=bmp:null(1,0,0,13,0)            the model picture; null: a slot with no provider
//     FT='OK'/(1,0,1,0,1)/c(0,0,0)/font3 the fixed text, its placement, colour (c(none): hidden)
//     MT=0/(2,2,0,1,1)/c(0,0,0)/font2    the model text
//
// A template names its open pictures B (or B1, B2, B3) and its open text 'T':
//
//     look("LookGreyIconButton", {"ESC"})
//     look("LookBlueModelIconButton", {"SCROLLUP", "SCROLL_UP_DISABLED", "SCROLLUP"})
//     look("LookSilverTextButton", {}, "45")
//     custom("s0:k4 fill=rgb(170,170,170) FB=bmp:ESC(1,0,1,0,0) | s2:k6 fill=rgb(128,255,255)")
//
// The window builder applies a look in the order the window's looks follow: state 0's kind,
// colours, texts and fixed picture, then state 1 (derived from state 0 as it stands then), then
// state 0's model picture, then states 2 and 3. Every picture named must be one of the window's
// bitmaps; a look the reader cannot take is a broken invariant. Texts and names read from a
// notation are kept for the life of the process, as the text providers point at them.
//
// Read while the window's layout is first made; any thread.
#pragma once

#include "ui_app/UICKR7/CWindowLayout.h"

#include <initializer_list>
#include <vector>

namespace UICKR7
{

class CUIWinSewingLooks
{
public:
    struct STemplate
    {
        const char* name;
        // How many of the window's looks follow it.
        int looks;
        const char* notation;
    };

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

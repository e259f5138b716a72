// The looks of a generated window written in the windows' look notation: a catalogue of look
// templates by name, each with its pictures and text left open, and the reader of the notation,
// which also takes the window's custom looks as they are written. Each window makes one
// catalogue over its own templates and its own bitmap list (CUIWinSewingLooks, CUIWinSetupLooks).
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
//     looks.look("LookGreyIconButton", {"ESC"})
//     looks.look("LookBlueModelIconButton", {"SCROLLUP", "SCROLL_UP_DISABLED", "SCROLLUP"})
//     looks.look("LookSilverTextButton", {}, "45")
//     looks.custom("s0:k4 fill=rgb(170,170,170) FB=bmp:ESC(1,0,1,0,0) | s2:k6
//     fill=rgb(128,255,255)")
//
// Every picture named must be one of the window's bitmaps; a look the reader cannot take is a
// broken invariant, reported with the window's word ("sewing look ..."). Texts and names read
// from a notation are kept for the life of the process, as the text providers point at them.
//
// Read while the window's layout is first made; any thread.
#pragma once

#include "ui_app/UICKR7/CWindowLayout.h"

#include <initializer_list>
#include <vector>

namespace UICKR7
{

class CWindowLooks
{
public:
    struct STemplate
    {
        const char* name;
        // How many of the window's looks follow it.
        int looks;
        const char* notation;
    };
    // Whether the window's bitmap list has the picture.
    using PictureCheck = bool (*)(const char* name);

    // The word names the window in the reports; templates, word and check are kept, not copied.
    CWindowLooks(const char* window, const std::vector<STemplate>& templates, PictureCheck has);

    const std::vector<STemplate>& getTemplates() const { return m_templates; }

    // The template of the name with its pictures in the order its states name them (B1, B2,
    // B3; B alone is B1) and its text; an unknown name or a wrong number of pictures is a
    // broken invariant.
    SLook look(const char* templateName, std::initializer_list<const char*> bitmaps = {},
               const char* text = nullptr) const;
    // A custom look in the notation.
    SLook custom(const char* notation) const;

private:
    const char* m_window;
    const std::vector<STemplate>& m_templates;
    PictureCheck m_has;
};

} // namespace UICKR7

// The looks of the setup window: the templates its pages share, written in the windows' look
// notation (CWindowLooks, the notation of the sewing window's looks) and read over the setup
// window's bitmaps. A page writes a look that only it shows as a custom look in the same
// notation, in its own table file:
//
//     CUIWinSetupLooks::look("Menu", {"LCD"})
//     CUIWinSetupLooks::custom("s0:k2 fill=rgb(0,128,0)")
//
// The rows every window shares come with their looks from CWindowFrame: the dialog bar and its
// delimiter, the boxes, and the looks of the keys (keyLook; steppingKeyLook for a deck's
// previous and next card keys and a list's scroll keys, with their disabled pictures). The setup
// window's disabled faces are derived from state 0 right after its kind and colours, before its
// texts and pictures; a look that sets state 1 then adds the disabled picture.
//
// Read while the window's layout is first made; any thread.
#pragma once

#include "ui_app/UICKR7/CWindowLooks.h"

#include <initializer_list>
#include <vector>

namespace UICKR7
{

class CUIWinSetupLooks
{
public:
    using STemplate = CWindowLooks::STemplate;

    // The templates in the order of the catalogue:
    //   Plain      nothing but kind 1
    //   Icon (B)   kind 1 with the picture centred
    //   Menu (B)   a silver button with its picture centred, cyan while pressed
    static const std::vector<STemplate>& getTemplates();

    // The template of the name with its picture and its text; an unknown name or a wrong number
    // of pictures is a broken invariant.
    static SLook look(const char* templateName, std::initializer_list<const char*> bitmaps = {},
                      const char* text = nullptr);
    // A custom look in the notation.
    static SLook custom(const char* notation);
};

} // namespace UICKR7

// The sewing window's look templates as the catalogue writes them, read by the windows' reader of
// the looks' notation over the sewing window's bitmaps.
#include "ui_sewing_screen/UICKR7/CUIWinSewingLooks.h"

#include "ui_sewing_screen/UICKR7/CUIWinSewingBitmaps.h"

namespace UICKR7
{

namespace
{

// Keeps a fixed table of named look templates and one shared reader built over it, and answers
// each request for a look through that reader. look() picks a template by name and fills in its
// pictures and text, while custom() passes on a notation that is already complete. hasPicture is
// handed to the reader as its test of picture names. Both statics are built on first use, and the
// reader asks for the table itself, so callers need no set-up call.
bool hasPicture(const char* name)
{
    // The factory found is only compared with null, never called, so asking about a name creates
    // no picture here.
    return CUIWinSewingBitmaps::findFactory(name) != nullptr;
}

// A function-local static avoids relying on the initialisation order of other source files, and
// C++ lets only one thread build it while others wait.
const CWindowLooks& catalogue()
{
    // getTemplates() runs as an argument, so the table is complete before the reader is and, as
    // statics are destroyed in reverse order, outlives it.
    static const CWindowLooks looks("sewing", CUIWinSewingLooks::getTemplates(), hasPicture);
    return looks;
}

} // namespace

// Callers share one constant table by reference, valid until static destruction at program exit.
const std::vector<CUIWinSewingLooks::STemplate>& CUIWinSewingLooks::getTemplates()
{
    // Pages refer to these names as plain strings, so a renamed entry still compiles and fails
    // only at lookup. Adding or removing a B placeholder changes how many pictures every caller
    // must pass; bmp:null takes none. LookBlueModelTextCellButton, for instance, has bmp:null in
    // states 0 and 2 but needs one picture, the B of state 1. Adjacent literals join without a
    // separator, so the " | " ending a piece must stay, or two states run together.
    static const std::vector<STemplate> templates{
        {"LookPlain", 224, "s0:k1"},
        {"LookIcon", 82, "s0:k1 FB=bmp:B(1,0,1,0,0)"},
        {"LookModelIconButton", 26,
         "s0:k4 MB=bmp:B1(1,0,1,0,0) | s2:k6 fill=rgb(128,255,255) MB=bmp:B2(1,0,1,0,0)"},
        {"LookBlueModelTextCellButton", 24,
         "s0:k4 fill=rgb(145,205,229) MT=0/(2,2,0,1,1)/c(0,0,0)/font2 MB=bmp:null(1,0,0,13,0) | "
         "s1:FB=bmp:B(0,2,0,2,0) | "
         "s2:k6 fill=rgb(128,255,255) MT=0/(2,2,0,1,1)/c(0,0,0)/font2 MB=bmp:null(1,0,0,15,0)"},
        {"LookGreyIconButton", 21,
         "s0:k4 fill=rgb(164,164,164) FB=bmp:B(1,0,1,0,0) | s2:k6 fill=rgb(128,255,255)"},
        {"LookYellow", 17, "s0:k1 fill=565:0xffe0"},
        {"LookSilverTextButton", 16,
         "s0:k4 fill=565:0xc618 FT='T'/(1,0,1,0,1)/c(0,0,0)/font2 | "
         "s2:k6 fill=rgb(128,255,255) FT='T'/(1,0,1,0,1)/c(0,0,0)/font2"},
        {"LookSilverModelIconButton", 15,
         "s0:k4 fill=565:0xc618 MB=bmp:B1(1,0,1,0,0) | "
         "s2:k6 fill=rgb(128,255,255) MB=bmp:B2(1,0,1,0,0)"},
        {"LookBlueModelIconButton", 14,
         "s0:k4 fill=rgb(145,205,229) MB=bmp:B1(1,0,1,0,0) | s1:MB=bmp:B2(1,0,1,0,0) | "
         "s2:k6 fill=rgb(128,255,255) MB=bmp:B3(1,0,1,0,0)"},
        {"LookPinkModelIconButton", 14,
         "s0:k4 fill=rgb(255,153,187) MB=bmp:B1(1,0,1,0,0) | s1:MB=bmp:B2(1,0,1,0,0) | "
         "s2:k6 fill=rgb(128,255,255) MB=bmp:B3(1,0,1,0,0)"},
        {"LookDarkGrey", 13, "s0:k2 fill=rgb(128,128,128)"},
        {"LookBlueModelTextButtonSelectable", 12,
         "s0:k4 fill=rgb(145,205,229) MT=0/(2,2,0,1,1)/c(0,0,0)/font2 | "
         "s2:k6 fill=rgb(128,255,255) MT=0/(2,2,0,1,1)/c(0,0,0)/font2 | "
         "s3:k4 fill=rgb(145,205,229) MT=0/(2,2,0,1,1)/c(0,0,0)/font2"},
        {"LookBlueModelTextCellButtonBold", 12,
         "s0:k4 fill=rgb(145,205,229) MT=0/(2,2,0,1,1)/c(0,0,0)/font2 | "
         "s1:FB=bmp:B(0,2,0,2,0) | s2:k6 fill=rgb(128,255,255) MT=0/(2,2,0,1,1)/c(0,0,0)/font3"},
        {"LookBeigeModelTextButton", 12,
         "s0:k4 fill=rgb(221,221,187) MT=0/(2,3,0,2,1)/c(0,0,0)/font2 | "
         "s2:k6 fill=rgb(128,255,255) MT=0/(2,3,0,2,1)/c(0,0,0)/font3"},
        {"LookBeigeModelTextCellButton", 11,
         "s0:k4 fill=rgb(221,221,187) MT=0/(2,2,0,1,1)/c(0,0,0)/font2 | "
         "s1:FB=bmp:B(0,2,0,2,0) | s2:k6 fill=rgb(128,255,255) MT=0/(2,2,0,1,1)/c(0,0,0)/font3"},
        {"LookBeigeModelTextLeftButton", 11,
         "s0:k4 fill=rgb(221,221,187) MT=0/(0,3,0,1,1)/c(0,0,0)/font3 | "
         "s2:k6 fill=rgb(128,255,255) MT=0/(0,3,0,1,1)/c(0,0,0)/font3"},
        {"LookBlueModelTextIconCellButton", 11,
         "s0:k4 fill=rgb(145,205,229) MT=0/(2,2,0,1,1)/c(0,0,0)/font2 FB=bmp:B1(2,2,2,2,0) "
         "MB=bmp:null(0,3,2,4,0) | s1:FB=bmp:B2(0,2,0,2,0) | "
         "s2:k6 fill=rgb(128,255,255) MT=0/(2,2,0,1,1)/c(0,0,0)/font3 MB=bmp:null(1,0,0,15,0)"},
        {"LookPressedFrame", 10, "s0:k1 | s2:k2 frame=rgb(68,68,68)"},
        {"LookFramed", 10, "s0:k7 frame=rgb(128,128,128)"},
        {"LookBeigeTextButton", 10,
         "s0:k4 fill=rgb(221,221,187) FT='T'/(1,0,1,0,1)/c(0,0,0)/font3 | "
         "s2:k6 fill=rgb(128,255,255) FT='T'/(1,0,1,0,1)/c(0,0,0)/font3"},
        {"LookBeigeTextCellButton", 10,
         "s0:k4 fill=rgb(221,221,187) FT='T'/(2,2,0,1,1)/c(0,0,0)/font2 MB=bmp:null(1,0,0,13,0) | "
         "s1:FB=bmp:B(0,2,0,2,0) | "
         "s2:k6 fill=rgb(128,255,255) FT='T'/(2,2,0,1,1)/c(0,0,0)/font3 MB=bmp:null(1,0,0,15,0)"},
        {"LookTextButton", 9,
         "s0:k4 FT='T'/(1,0,1,0,1)/c(0,0,0)/font2 | "
         "s2:k6 fill=rgb(128,255,255) FT='T'/(1,0,1,0,1)/c(0,0,0)/font2"},
        {"LookIconButton", 8,
         "s0:k4 FB=bmp:B1(1,0,1,0,0) | s2:k6 fill=rgb(128,255,255) FB=bmp:B2(1,0,1,0,0)"},
        {"LookSilverIconButton", 8,
         "s0:k4 fill=565:0xc618 FB=bmp:B(1,0,1,0,0) | s2:k6 fill=rgb(128,255,255)"},
        {"LookModelTextButton", 8,
         "s0:k4 MT=0/(1,0,1,0,1)/c(0,0,0)/font3 | "
         "s2:k6 fill=rgb(128,255,255) MT=0/(1,0,1,0,1)/c(0,0,0)/font3"},
        {"LookGreyIcon", 7,
         "s0:k4 fill=rgb(164,164,164) FB=bmp:B1(1,0,1,0,0) | "
         "s2:k4 fill=rgb(164,164,164) FB=bmp:B2(1,0,1,0,0)"},
        {"LookGreyIconButtonKeepIcon", 5,
         "s0:k4 fill=rgb(164,164,164) FB=bmp:B1(1,0,1,0,0) | "
         "s2:k6 fill=rgb(128,255,255) FB=bmp:B2(1,0,1,0,0)"},
        {"LookIconTopLeft", 5, "s0:k1 FB=bmp:B(0,0,0,0,0)"},
        {"LookModelText", 4,
         "s0:k1 MT=0/(1,0,1,0,1)/c(0,0,0)/font2 | s2:k1 MT=0/(1,0,1,0,1)/c(0,0,255)/font2"},
        {"LookModelIconButtonPressedText", 4,
         "s0:k4 MB=bmp:B1(1,0,1,0,0) | "
         "s2:k6 fill=rgb(128,255,255) MT=0/(2,5,1,0,1)/c(0,0,255)/font2 MB=bmp:B2(1,0,1,0,0)"},
        {"LookBeigeButton", 4, "s0:k4 fill=rgb(221,221,187) | s2:k6 fill=rgb(128,255,255)"},
        {"LookIconBottomLeft", 4, "s0:k1 FB=bmp:B(0,0,2,0,0)"},
        {"LookModelTextModelIcon", 4,
         "s0:k1 MT=0/(1,0,0,0,1)/c(0,0,255)/font3 MB=bmp:B(1,0,2,0,0)"},
        {"LookIconTop", 4, "s0:k1 FB=bmp:B(1,0,0,0,0)"},
        {"LookSilverModelIconButtonShrink", 4,
         "s0:k4 fill=565:0xc618 MB=bmp:B1(1,0,1,0,1) | "
         "s2:k6 fill=rgb(128,255,255) MB=bmp:B2(1,0,1,0,1)"},
        {"LookModelIcon", 4, "s0:k1 MB=bmp:B(1,0,1,0,0)"},
    };
    return templates;
}

// Pictures are matched by position, so one used in two states is passed twice, as LookGreyIcon is
// with TAV_RESET for B1 and B2. The text stands where a template has 'T': LookSilverTextButton
// with no pictures and "45" shows 45 in states 0 and 2. Templates without 'T' leave the text null.
SLook CUIWinSewingLooks::look(const char* templateName, std::initializer_list<const char*> bitmaps,
                              const char* text)
{
    return catalogue().look(templateName, bitmaps, text);
}

// For looks no template covers, with pictures named outright instead of B placeholders. The
// balance page's reset button is one: it keeps k4 and the 0xc618 fill in state 2, where
// LookSilverIconButton changes to k6 and rgb(128,255,255).
SLook CUIWinSewingLooks::custom(const char* notation)
{
    return catalogue().custom(notation);
}

} // namespace UICKR7

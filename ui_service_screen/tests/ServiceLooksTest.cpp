// The service window's looks: the eighteen families and the own looks of its page tables read
// from their look columns and worn by a bare button, dumped state by state; the named colours;
// the columns the reader refuses, each naming its widget; and looks drawn into the in-memory
// screen with the shipped pictures.
//
// The expected aspects were written from the families' table and the notation before the reader
// ran. Per state: the kind; the fill and frame colours as RGB565 ((r >> 3) << 11 | (g >> 2) << 5
// | b >> 3, after (0, 255, 255) and (128, 255, 255) became (160, 240, 245): cyan and pale-cyan
// 0xA79E; yellow 0xFFE0 and silver 0xC618 as given; title-blue (102, 153, 255) 0x64DF;
// text-blue (34, 106, 255) 0x235F; mid-grey 0x8410; cream (255, 255, 128) 0xFFF0; green 0x07E0;
// pink (255, 153, 187) 0xFCD7; 228, 228, 228 0xE73C; 127, 255, 255 0x7FFF); then its texts and
// pictures with their placements (h, offset, v, offset, shrink: C/M is (1,0,1,0,0), L5/T+
// (0,5,0,0,1), L10/M+ (0,10,1,0,1), C/T12 (1,0,0,12,0), L/T (0,0,0,0,0), R6/M (2,6,1,0,0)), text
// colours and fonts, and each picture's key: white 0xFFFF, red 0xF800 for "MEMORYSTICK" and the
// knobs, none for "SRC_TESTRGB". A D the look sets is derived from N after N's kind and colours
// (kind 4 made 5, the fill switched off: "off"), so its own picture is drawn plainly; the key
// indicator's D is derived after N's picture, so "OFF" takes the greyed copy of N's slot.
#include "ui_service_screen/UICKR7/CUIWinServiceLooks.h"

#include "platform/peg/tests/PegTestSupport.h"
#include "ui_app/UICKR7/CWindowBuilder.h"
#include "ui_app/UICKR7/CWindowDump.h"
#include "ui_framework/UIF/CUIFButton.h"
#include "ui_framework/UIF/CUIFDefaultPresentationModel.h"
#include "ui_framework/UIF/CUIFPanel.h"
#include "ui_framework/tests/KitWindow.h"
#include "ui_framework/tests/ShippedPictures.h"
#include "ui_service_screen/UICKR7/CUIWinServiceBitmaps.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace servicelookstest
{

using UICKR7::CUIWinServiceLooks;
using UICKR7::SLook;

// Every test resolves its picture names against this layout. Only the bitmap table is filled in
// it, copied from the service window's own table; all other members stay as default construction
// leaves them, so it serves for applying looks and not for building a window.
const UICKR7::CWindowLayout& serviceLayout()
{
    // The lambda runs once, at the first call, and the static keeps the result for the rest of the
    // run. That is why a reference can be returned and why the tests share one table without
    // copying it again.
    static const UICKR7::CWindowLayout layout = [] {
        UICKR7::CWindowLayout made;
        const auto& table = UICKR7::CUIWinServiceBitmaps::getTable();
        made.bitmaps.assign(table.begin(), table.end());
        return made;
    }();
    return layout;
}

// Goes the way from text to widget in two steps: the column is read into a look, then the look is
// applied with the layout that knows the pictures. "test" stands where a table would name its page
// and row. A column that cannot be read ends the whole process here instead of failing one case,
// so refused columns must go through read() as in ColumnsTheReaderRefusesNameTheirWidget.
void wear(const char* column, UIF::CUIFWidget* widget)
{
    UICKR7::CWindowBuilder::applyLook(serviceLayout(), CUIWinServiceLooks::look("test", column),
                                      widget);
}

// The looks of a widget: its dump without the widget's own line.
std::string aspectsOf(UIF::CUIFWidget* widget)
{
    const std::string dump = UICKR7::CWindowDump::dump(widget);
    // Cuts after the first line break, which ends the widget's own line. Were there no line break,
    // find would give npos, npos + 1 would wrap to 0 and the whole dump would come back.
    return dump.substr(dump.find('\n') + 1);
}

// The families in the catalogue's order; how many looks of each the built window uses is the
// census's to count (ServiceWindowCensus.TheLooksFollowTheFamiliesOfTheCatalogue).
TEST(ServiceLooks, TheEighteenFamiliesComeInTheCataloguesOrder)
{
    // The names are gathered in the order getFamilies() yields them and compared as whole vectors,
    // so a family that is added, dropped, renamed or merely moved fails the test.
    std::vector<std::string> names;
    for (const auto& family : CUIWinServiceLooks::getFamilies())
        names.push_back(family.name);
    const std::vector<std::string> expected{"plain",
                                            "bitmap button",
                                            "title bar",
                                            "model bitmap button",
                                            "value field",
                                            "tile label",
                                            "menu tile",
                                            "model text",
                                            "lit menu tile",
                                            "lamp",
                                            "note",
                                            "plain menu tile",
                                            "bitmap toggle",
                                            "model bitmap key",
                                            "selectable menu tile",
                                            "picture",
                                            "grey model bitmap key",
                                            "value key"};
    EXPECT_EQ(names, expected);
}

// Each case runs a column through the reader and the builder and compares the resulting dump as
// text. States 0, 1 and 2 in the dump are the N, D and P of the written-out columns; a state the
// look does not set has no line at all, as with "bitmap button", which goes from state 0 straight
// to state 2.
TEST(ServiceLooks, EachColumnGivesTheAspectsItWrites)
{
    // A column is either a family's name with its text and pictures or a look written out from
    // "N:" onwards. The two forms meet in the same dump, so a family can be checked against the
    // notation by reading its expected lines.
    const struct
    {
        const char* column;
        // Within a state the lines follow the dump's order and not the column's: fixed text, model
        // text, fixed bitmap, model bitmap. The script list item writes its model bitmap first,
        // yet its model text is expected first. Write new expectations in the dump's order.
        const char* aspects;
    } cases[] = {
        {"plain", "  state 0 kind 1 fill - frame -\n"},
        {"bitmap button `ESC`", "  state 0 kind 4 fill - frame -\n"
                                "    fixed bitmap \"ESC\" key 0xFFFF (1,0,1,0,0)\n"
                                "  state 2 kind 6 fill 0xA79E frame -\n"},
        {"title bar \"Service - Program\"",
         "  state 0 kind 2 fill 0x64DF frame -\n"
         "    fixed text \"Service - Program\" (1,0,1,0,1) colour 0x0000 font 3\n"},
        {"model bitmap button `OK`", "  state 0 kind 4 fill - frame -\n"
                                     "    model text (1,0,1,0,1) colour 0x0000 font 2\n"
                                     "    fixed bitmap \"OK\" key 0xFFFF (1,0,1,0,0)\n"
                                     "  state 2 kind 6 fill 0xA79E frame -\n"
                                     "    model text (1,0,1,0,1) colour 0x0000 font 3\n"},
        {"value field \"Time Working:\"",
         "  state 0 kind 7 fill - frame 0x8410\n"
         "    fixed text \"Time Working:\" (0,5,1,0,1) colour 0x0000 font 2\n"
         "    model text (0,10,1,0,1) colour 0x0000 font 2\n"},
        {"tile label \"g\" `AS1-G`", "  state 0 kind 2 fill 0xFFE0 frame -\n"
                                     "    fixed text \"g\" (0,5,0,0,1) colour 0x235F font 3\n"
                                     "    fixed bitmap \"AS1-G\" key 0xFFFF (1,0,1,0,0)\n"},
        {"menu tile \"c\" `AS6-C`", "  state 0 kind 4 fill 0xFFE0 frame -\n"
                                    "    fixed text \"c\" (0,5,0,0,1) colour 0x235F font 3\n"
                                    "    fixed bitmap \"AS6-C\" key 0xFFFF (1,0,1,0,0)\n"
                                    "  state 2 kind 6 fill - frame 0x8410\n"
                                    "    fixed text \"c\" (1,0,1,0,1) colour 0x0000 font 2\n"},
        {"model text", "  state 0 kind 1 fill - frame -\n"
                       "    model text (1,0,1,0,1) colour 0x0000 font 3\n"},
        {"lit menu tile \"a\" `SB`", "  state 0 kind 4 fill 0xFFE0 frame -\n"
                                     "    fixed text \"a\" (0,5,0,0,1) colour 0x235F font 3\n"
                                     "    fixed bitmap \"SB\" key 0xFFFF (1,0,1,0,0)\n"
                                     "  state 2 kind 6 fill 0xA79E frame -\n"
                                     "    fixed text \"a\" (0,5,0,0,1) colour 0x235F font 3\n"
                                     "    fixed bitmap \"SB\" key 0xFFFF (1,0,1,0,0)\n"},
        {"lamp `SMALLHOOP_INFO`", "  state 0 kind 7 fill 0xFFF0 frame -\n"
                                  "    fixed bitmap \"SMALLHOOP_INFO\" key 0xFFFF (1,0,1,0,0)\n"},
        {"note \"Position Test X\"",
         "  state 0 kind 7 fill 0xFFF0 frame -\n"
         "    fixed text \"Position Test X\" (1,0,1,0,1) colour 0x0000 font 3\n"},
        {"plain menu tile \"o\" `CNS-CALIB`",
         "  state 0 kind 4 fill 0xFFE0 frame -\n"
         "    fixed text \"o\" (0,5,0,0,1) colour 0x235F font 3\n"
         "    fixed bitmap \"CNS-CALIB\" key 0xFFFF (1,0,1,0,0)\n"
         "  state 2 kind 6 fill - frame -\n"
         "    fixed text \"o\" (1,0,1,0,1) colour 0x0000 font 2\n"},
        {"bitmap toggle `ESC`", "  state 0 kind 4 fill - frame -\n"
                                "    fixed bitmap \"ESC\" key 0xFFFF (1,0,1,0,0)\n"
                                "  state 2 kind 6 fill 0xA79E frame -\n"
                                "    fixed bitmap \"ESC\" key 0xFFFF (1,0,1,0,0)\n"},
        {"bitmap toggle `OK` (pressed `ESC`)", "  state 0 kind 4 fill - frame -\n"
                                               "    fixed bitmap \"OK\" key 0xFFFF (1,0,1,0,0)\n"
                                               "  state 2 kind 6 fill 0xA79E frame -\n"
                                               "    fixed bitmap \"ESC\" key 0xFFFF (1,0,1,0,0)\n"},
        {"model bitmap key `NEXT_PAGE_ENABLED` (disabled `NEXT_PAGE_DISABLED`)",
         "  state 0 kind 4 fill 0xC618 frame -\n"
         "    model bitmap \"NEXT_PAGE_ENABLED\" key 0xFFFF (1,0,1,0,0)\n"
         "  state 1 kind 5 fill off frame -\n"
         "    model bitmap \"NEXT_PAGE_DISABLED\" key 0xFFFF (1,0,1,0,0)\n"
         "  state 2 kind 6 fill 0xA79E frame -\n"
         "    model bitmap \"NEXT_PAGE_ENABLED\" key 0xFFFF (1,0,1,0,0)\n"},
        {"selectable menu tile \"n\" `SRC_4T`",
         "  state 0 kind 4 fill 0xFFE0 frame -\n"
         "    fixed text \"n\" (0,5,0,0,1) colour 0x235F font 3\n"
         "    fixed bitmap \"SRC_4T\" key 0xFFFF (1,0,1,0,0)\n"
         "  state 2 kind 6 fill - frame -\n"
         "    fixed text \"n\" (1,0,1,0,1) colour 0x0000 font 2\n"
         "  state 3 kind 4 fill - frame -\n"
         "    fixed text \"n\" (1,0,1,0,1) colour 0x0000 font 2\n"},
        {"picture `KNOBSTITCHWIDTH`",
         "  state 0 kind 1 fill - frame -\n"
         "    fixed bitmap \"KNOBSTITCHWIDTH\" key 0xF800 (1,0,1,0,0)\n"},
        {"picture `SRC_TESTRGB`", "  state 0 kind 1 fill - frame -\n"
                                  "    fixed bitmap \"SRC_TESTRGB\" unkeyed (1,0,1,0,0)\n"},
        {"grey model bitmap key `MINUS`", "  state 0 kind 4 fill 0xC618 frame -\n"
                                          "    model bitmap \"MINUS\" key 0xFFFF (1,0,1,0,0)\n"
                                          "  state 2 kind 6 fill 0xA79E frame -\n"
                                          "    model bitmap \"MINUS\" key 0xFFFF (1,0,1,0,0)\n"},
        {"value key \"1:\"", "  state 0 kind 4 fill 0xFFE0 frame -\n"
                             "    fixed text \"1:\" (0,5,1,0,1) colour 0x0000 font 2\n"
                             "    model text (0,5,1,0,1) colour 0x0000 font 2\n"
                             "  state 2 kind 6 fill 0xA79E frame -\n"
                             "    fixed text \"1:\" (0,5,1,0,1) colour 0x0000 font 2\n"
                             "    model text (0,10,1,0,1) colour 0x0000 font 2\n"},
        // The key indicator of the keys page.
        {"N: k8, fill yellow, bitmap `SRC_3C1` C/M; D: k8, bitmap `OFF` L/T greyed; P: k8, fill "
         "green, frame black, bitmap `SRC_3C1` C/M, model text C/M+ black f2",
         "  state 0 kind 8 fill 0xFFE0 frame -\n"
         "    fixed bitmap \"SRC_3C1\" key 0xFFFF (1,0,1,0,0)\n"
         "  state 1 kind 8 fill off frame -\n"
         "    fixed bitmap \"OFF\" key 0xFFFF (0,0,0,0,0) greyed\n"
         "  state 2 kind 8 fill 0x07E0 frame 0x0000\n"
         "    model text (1,0,1,0,1) colour 0x0000 font 2\n"
         "    fixed bitmap \"SRC_3C1\" key 0xFFFF (1,0,1,0,0)\n"},
        // The pink scroll key of the script list.
        {"N: k4, fill pink, model bitmap `SCROLLUP` C/T12; D: k5, model bitmap "
         "`SCROLL_UP_DISABLED` C/T12; P: k6, fill pale-cyan, model bitmap `SCROLLUP` C/T12",
         "  state 0 kind 4 fill 0xFCD7 frame -\n"
         "    model bitmap \"SCROLLUP\" key 0xFFFF (1,0,0,12,0)\n"
         "  state 1 kind 5 fill off frame -\n"
         "    model bitmap \"SCROLL_UP_DISABLED\" key 0xFFFF (1,0,0,12,0)\n"
         "  state 2 kind 6 fill 0xA79E frame -\n"
         "    model bitmap \"SCROLLUP\" key 0xFFFF (1,0,0,12,0)\n"},
        // A script list item: the model's picture and text.
        {"N: k4, fill silver, model bitmap none L3/M+, model text L5/M+ black f3; P: k6, fill "
         "cyan, model bitmap none L3/M+, model text L5/M+ blue f3",
         "  state 0 kind 4 fill 0xC618 frame -\n"
         "    model text (0,5,1,0,1) colour 0x0000 font 3\n"
         "    model bitmap none (0,3,1,0,1)\n"
         "  state 2 kind 6 fill 0xA79E frame -\n"
         "    model text (0,5,1,0,1) colour 0x001F font 3\n"
         "    model bitmap none (0,3,1,0,1)\n"},
        {"N: k4, fill silver, bitmap `MEMORYSTICK` L4/M+, model bitmap `FOLDER_SMALL` R6/M; P: k6, "
         "fill silver, bitmap none C/M",
         "  state 0 kind 4 fill 0xC618 frame -\n"
         "    fixed bitmap \"MEMORYSTICK\" key 0xF800 (0,4,1,0,1)\n"
         "    model bitmap \"FOLDER_SMALL\" key 0xFFFF (2,6,1,0,0)\n"
         "  state 2 kind 6 fill 0xC618 frame -\n"
         "    fixed bitmap none (1,0,1,0,0)\n"},
        // Triplets: the two replaced inputs, and the one beside them.
        {"N: k2, fill 0,255,255, frame 128,255,255; P: k7, fill 127,255,255, frame 228,228,228",
         "  state 0 kind 2 fill 0xA79E frame 0xA79E\n"
         "  state 2 kind 7 fill 0x7FFF frame 0xE73C\n"},
        {"N: k1, fill silver, text \"Not Yet Implemented!\" C/M+ red f3",
         "  state 0 kind 1 fill 0xC618 frame -\n"
         "    fixed text \"Not Yet Implemented!\" (1,0,1,0,1) colour 0xF800 font 3\n"},
    };
    for (const auto& c : cases)
    {
        // A new button for each case, so that no state or slot set by an earlier column can show
        // up in a later dump.
        UIF::CUIFActionButton button(0, 0, 55, 50);
        wear(c.column, &button);
        // The comparison is exact, so a state or slot too many fails as surely as a missing one.
        // EXPECT lets the remaining cases run, and the column is printed to tell which one failed.
        EXPECT_EQ(aspectsOf(&button), c.aspects) << c.column;
    }
}

// Puts each name through the whole path as the fill of a one-state look and reads the colour back
// from the widget, so reader and builder are both checked, not just a table of names.
TEST(ServiceLooks, NamedColoursAreTheirValues)
{
    // The values are RGB565. For title-blue, 102 >> 3 is 12, 153 >> 2 is 38 and 255 >> 3 is 31,
    // which pack to 0x6000 | 0x04C0 | 0x001F = 0x64DF. The replaced cyan 160, 240, 245 gives 20,
    // 60 and 30, hence 0xA79E under both of its names.
    const std::map<std::string, uint16_t> colours{
        {"yellow", 0xFFE0},    {"silver", 0xC618},     {"cyan", 0xA79E},
        {"pale-cyan", 0xA79E}, {"cream", 0xFFF0},      {"title-blue", 0x64DF},
        {"text-blue", 0x235F}, {"blue", 0x001F},       {"black", 0x0000},
        {"white", 0xFFFF},     {"mid-grey", 0x8410},   {"dark-grey", 0x630C},
        {"green", 0x07E0},     {"dark-green", 0x0400}, {"red", 0xF800},
        {"orange", 0xFC00},    {"salmon", 0xFC10},     {"pink", 0xFCD7},
        {"violet", 0xFC7E},    {"sky-blue", 0x2F3F},   {"sea-green", 0x056A},
        {"crimson", 0xC80C},   {"olive", 0x8408},      {"light-grey", 0xA534}};
    for (const auto& [name, value] : colours)
    {
        UIF::CUIFPanel panel(0, 0, 10, 10);
        // The joined string is a temporary that lives until the end of this statement, so its
        // c_str() holds throughout wear() but must not be kept beyond it.
        wear(("N: k1, fill " + name).c_str(), &panel);
        EXPECT_EQ(panel.findVisualAspect(UIF::eVisualNormal)->getFillColor().getRGB565(), value)
            << name;
    }
}

// A literal shown in several states has one provider; each picture slot a provider of its own,
// made anew by the factory.
TEST(ServiceLooks, ALiteralHasOneProviderAndEachPictureSlotItsOwn)
{
    // This family suits the check because its N and P show the same letter and the same picture;
    // "menu tile" would not do, as its P has no bitmap slot to compare.
    UIF::CUIFActionButton tile(0, 0, 55, 50);
    wear("lit menu tile \"a\" `SB`", &tile);
    UIF::CUIFVisualAspect* normal = tile.findVisualAspect(UIF::eVisualNormal);
    // The P of a look is found under eVisualHighlighted, the same state a model's highlighting
    // selects.
    UIF::CUIFVisualAspect* pressed = tile.findVisualAspect(UIF::eVisualHighlighted);
    UIF::IUIFTextProvider* text = normal->findFixedText()->getTextProvider();
    EXPECT_EQ(text, pressed->findFixedText()->getTextProvider());
    // The two references are those of the N slot and the P slot. Any further one, kept by the look
    // or taken by a getter, would make this 3 and leave the provider alive after both slots let
    // go.
    EXPECT_EQ(text->getRefCount(), 2);
    UIF::IUIFBitmapProvider* first = normal->findFixedBitmap()->getProvider();
    EXPECT_NE(first, pressed->findFixedBitmap()->getProvider());
    // One reference shows that the slot is the sole holder, so a change to one state's picture
    // cannot reach the other state.
    EXPECT_EQ(first->getRefCount(), 1);
}

// Uses read(), which reports a refusal by returning false and filling in the error, so many bad
// columns can be tried in one process. The cases cover family lines first (unknown name, missing
// or surplus text, picture or bracket), then the written-out notation.
TEST(ServiceLooks, ColumnsTheReaderRefusesNameTheirWidget)
{
    const struct
    {
        const char* column;
        // A fragment of the message, not all of it. What follows "at" is the rest of the column
        // from where reading stopped: "N: k4, frame 1,2" ends while a second comma is still
        // wanted, so the rest is empty. Numbers meet a range check before a check of meaning: f4
        // is "above 3", while f1 is within range and is refused as neither f2 nor f3.
        const char* why;
    } cases[] = {
        {"", "no look family \"\""},
        {"mauve tile \"c\" `AS6-C`", "no look family \"mauve tile\""},
        {"menu tile \"c\"", "no picture for the family \"menu tile\""},
        {"menu tile `AS6-C`", "no text for the family \"menu tile\""},
        {"title bar \"x\" `ESC`", "a picture the family does not show \"title bar\""},
        {"plain \"x\"", "a text the family does not show \"plain\""},
        {"bitmap button `NO_SUCH_PICTURE`", "a picture the window does not have: NO_SUCH_PICTURE"},
        {"model bitmap key `SCROLLUP`", "no second picture for the family \"model bitmap key\""},
        {"bitmap button `ESC` (pressed `OK`)", "a bracket the family does not take"},
        {"model bitmap key `SCROLLUP` (pressed `SCROLLDOWN`)",
         "a bracket the family does not take"},
        {"title bar \"open", "an unclosed quote at \"\"open\""},
        {"N: k4, fill mauve", "an unknown colour at \"mauve\""},
        {"N: k4, fill 256,0,0", "a red above 255 at \"256,0,0\""},
        {"N: k4, frame 1,2", "no , at \"\""},
        {"N: k9", "a kind above 8 at \"9\""},
        {"N: k4, k6", "a second kind at \"k6\""},
        {"N: k4, fill yellow, fill red", "a colour given twice at \"fill red\""},
        {"N: k4, sparkle", "an unknown item at \"sparkle\""},
        {"N: k4 P: k6", "an unexpected character at \"P: k6\""},
        {"N: k4; N: k6", "a state out of the order N, D, P, S or given twice at \"N: k6\""},
        {"P: k6; N: k4", "a state out of the order N, D, P, S or given twice at \"N: k4\""},
        {"N: k4; X: k6", "no state (N:, D:, P: or S:) at \"X: k6\""},
        {"N: k4, text \"a\" L5/T+ text-blue f4", "a font above 3 at \"4\""},
        {"N: k4, text \"a\" L5/T+ text-blue f1", "a font other than f2 and f3 at \"1\""},
        {"N: k4, text \"a\" L5/T+ text-blue", "no font (f2 or f3) at \"\""},
        {"N: k4, text \"a\" X5/T+ black f2", "a bad placement at \"X5/T+ black f2\""},
        {"N: k4, text \"a\" L5-T black f2", "no / at \"-T black f2\""},
        {"N: k4, text T C/M+ black f2", "no text (a literal in double quotes) at \"T C/M+"},
        {"N: k4, bitmap B C/M", "no picture (a name in backticks or none) at \"B C/M\""},
        {"N: k4, bitmap `ESC C/M", "an unclosed quote"},
        {"N: k4, bitmap `ESC` C/M; P: k6, bitmap `OK` C/M greyed", "greyed outside D"},
        {"N: k4; D: k5, bitmap `OFF` L/T greyed", "a greyed bitmap where N has none to copy"},
        {"N: k8, bitmap `SRC_3C1` C/M, model text C/M+ black f2; D: k8, bitmap `OFF` L/T greyed",
         "a D taken after N's texts that leaves them out"},
        {"N: k4, model bitmap `ESC` C/M; D: k5, model bitmap `ESC` C/M greyed",
         "a greyed model bitmap"},
    };
    for (const auto& c : cases)
    {
        // A fresh look and error for each case, so nothing carried over from the previous refusal
        // can satisfy the checks below.
        SLook look;
        std::string error;
        EXPECT_FALSE(CUIWinServiceLooks::read("page 4b row 7", c.column, look, error)) << c.column;
        // rfind with position 0 can only match at the very start, which makes this a test for the
        // prefix. The place handed to read() must lead the message, so that a bad entry can be
        // found in the page tables.
        EXPECT_EQ(error.rfind("service look of page 4b row 7: ", 0), 0u) << error;
        EXPECT_NE(error.find(c.why), std::string::npos) << error;
        // The message must also quote the whole column, not only the rest at which reading
        // stopped. For the empty column that means a bare pair of quotes after "in".
        EXPECT_NE(error.find(std::string("in \"") + c.column + "\""), std::string::npos) << error;
        // A refused column must leave nothing half read behind. In "N: k4; X: k6" the N is good
        // and is read before the X is met, yet the caller still gets an empty look.
        EXPECT_TRUE(look.empty());
    }
}

// look() is the form for columns fixed in the source: it has no error to return, so it ends the
// process with the message read() would have given. The pattern is searched for in what the dying
// process writes to stderr.
TEST(ServiceLooksDeathTest, ALookThatCannotBeReadIsABrokenInvariant)
{
    // In this style the child process starts the test binary afresh and runs only this test up to
    // the statement, instead of forking in the middle of a process that may already have threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(CUIWinServiceLooks::look("page 2b row 8", "N: k4, fill mauve"),
                 "service look of page 2b row 8: an unknown colour");
}

// Looks drawn over the kit window's dark blue, with the shipped pictures.
class ServiceLooksDrawn : public kitwindow::KitWindowTest
{
protected:
    static constexpr uint16_t Ground = 0x0010;
    // The fill of a button held down by the pointer, which takes the place of the P fill the look
    // names. 34 >> 3 is 4, 153 >> 2 is 38 and 255 >> 3 is 31, giving 0x2000 | 0x04C0 | 0x001F.
    static constexpr uint16_t HeldFill = 0x24DF; // 34, 153, 255
    // What the looks' cyan and pale-cyan come out as on the screen. It differs from HeldFill, so a
    // test can tell a button highlighted by its model from one held by a touch.
    static constexpr uint16_t Cyan = 0xA79E;

    // The base class goes first, since the window coloured here belongs to it.
    void SetUp() override
    {
        KitWindowTest::SetUp();
        // 0, 0, 128 becomes 0x0010, which is none of the colours the tests count, so ground
        // showing through never adds to a count. This is the kit's own look(), not the reader of
        // service looks.
        kitwindow::look(window, UIF::eAspectFill, UIF::CUIFColor(0, 0, 128), UIF::CUIFColor());
    }

    // The look is put on before the widget joins the window, so its first drawing already has its
    // aspects. The widget comes back in its own type for the test to drive; the tests do not
    // delete it after handing it over. A widget shown later over the same rectangle is drawn on
    // top of the earlier one.
    template <class W> W* show(W* widget, const char* column)
    {
        wear(column, widget);
        window->add(widget, false);
        redraw();
        return widget;
    }
    // Brings the screen up to date before pixels are read. Redraws already asked for are flushed
    // first, then the whole screen is invalidated and drawn, so the result does not depend on how
    // much area a state change had invalidated by itself. Call it after every message or model
    // change.
    void redraw()
    {
        UIF::flushPendingRedraw();
        kit.screen.invalidate(kit.screen.rect());
        kit.pm->draw();
    }
    // How many pixels of the rectangle have the colour.
    int count(int x, int y, int w, int h, uint16_t colour)
    {
        int n = 0;
        for (int j = y; j < y + h; ++j)
            for (int i = x; i < x + w; ++i)
                n += kit.screen.getPixel(i, j) == colour;
        return n;
    }
    // Lists the pixels row by row from the top, so two results for rectangles of equal size can be
    // compared as vectors, position by position.
    std::vector<uint16_t> pixels(int x, int y, int w, int h)
    {
        std::vector<uint16_t> out;
        for (int j = y; j < y + h; ++j)
            for (int i = x; i < x + w; ++i)
                out.push_back(kit.screen.getPixel(i, j));
        return out;
    }

    // The source of the shipped pictures for the looks drawn in these tests. As a member it exists
    // before SetUp runs and outlives the test body, so pictures can be fetched at any redraw.
    shippedpictures::CShippedFactory factory;
};

// A bitmap button's P names no picture: held, it shows the held fill without its icon, and its
// icon again once released; highlighted by its model, it shows cyan without the icon. The icon
// is the black "ESC" label.
TEST_F(ServiceLooksDrawn, ABitmapButtonsPressedFaceHasNoIcon)
{
    auto* model = new UIF::CUIFDefaultPresentationModel();
    auto* button =
        show(new UIF::CUIFActionButton(10, 10, 40, 35, model, 0, 0), "bitmap button `ESC`");
    // The button covers 10 to 49 across and 10 to 44 down; this leaves out two pixels on each
    // side, 12 to 47 and 12 to 42, so that edge pixels do not enter the counts.
    const int inside[] = {12, 12, 36, 31};
    // First shows that the icon is there at all; without this the zero counts further down would
    // also pass for a picture that never loaded.
    EXPECT_GT(count(inside[0], inside[1], inside[2], inside[3], 0x0000), 10);

    // The point is the button's middle, 10 + 20 and 10 + 17. The message goes straight to the
    // button, so finding the widget under a touch plays no part here.
    button->message(pointer(UIF::ePegMsgPointerDown, 30, 27));
    redraw();
    // ASSERT, because the counts below say nothing about the held face if the press was not taken.
    ASSERT_TRUE(button->isPressed());
    EXPECT_EQ(count(inside[0], inside[1], inside[2], inside[3], 0x0000), 0);
    // More than half of the 36 * 31 = 1116 inner pixels, that is over 558, must have the held
    // fill. The margin leaves room for pixels drawn in other colours.
    EXPECT_GT(count(inside[0], inside[1], inside[2], inside[3], HeldFill), 36 * 31 / 2);

    button->message(pointer(UIF::ePegMsgPointerUp, 30, 27));
    redraw();
    EXPECT_GT(count(inside[0], inside[1], inside[2], inside[3], 0x0000), 10);

    // Reaches the same P state without a touch. The button is not held now, so the fill the look
    // names appears instead of the held one.
    model->setHighlighted(true);
    redraw();
    EXPECT_EQ(count(inside[0], inside[1], inside[2], inside[3], 0x0000), 0);
    EXPECT_GT(count(inside[0], inside[1], inside[2], inside[3], Cyan), 36 * 31 / 2);
}

// The colour test picture is drawn without a key: every pixel as ImageMagick decodes it, its
// white ones white.
TEST_F(ServiceLooksDrawn, TheColourTestPictureKeepsItsWhite)
{
    const std::map<std::string, shippedpictures::CDecoded> decoded =
        shippedpictures::decode({"SRC_TESTRGB"});
    // Refers into the map above, which therefore has to stay a named local for as long as the
    // picture is used.
    const shippedpictures::CDecoded& picture = decoded.at("SRC_TESTRGB");
    // The size is asserted because the panel below is written for it: a picture of exactly 320 by
    // 153 placed C/M has no margin, so its pixel (x, y) lands at (x, 39 + y) on the screen.
    ASSERT_EQ(picture.width, 320);
    ASSERT_EQ(picture.height, 153);
    show(new UIF::CUIFPanel(0, 39, 320, 153), "picture `SRC_TESTRGB`");
    int white = 0;
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x)
        {
            // ASSERT stops at the first wrong pixel; with EXPECT a shifted picture could report up
            // to 320 * 153 = 48960 failures.
            ASSERT_EQ(kit.screen.getPixel(x, 39 + y), picture.rgb565(x, y)) << x << "," << y;
            white += picture.rgb565(x, y) == 0xFFFF;
        }
    // Guards the test's point: with no white in the picture, the comparison would pass whether or
    // not white was treated as transparent. A keyed white pixel would show the ground instead.
    EXPECT_GT(white, 0);
}

// A picture the archive does not hold draws nothing: the tile shows its fill and its letter as
// the same tile without the picture does.
TEST_F(ServiceLooksDrawn, APictureNotInTheArchiveDrawsNothingButColoursAndTextsAre)
{
    // Made after the fixture's own factory, this one answers the requests from here on, as the
    // count checked below shows. It behaves like the shipped factory except that one name yields
    // no stream.
    struct CWithout : shippedpictures::CShippedFactory
    {
        IStreamReader* openStream(const char* name) override
        {
            // The counter map is inherited. It is raised here because the missing name never gets
            // as far as the base class's openStream.
            ++asked[name];
            return std::string(name) == "AS0-2" ? nullptr : CShippedFactory::openStream(name);
        }
    } without;
    show(new UIF::CUIFPanel(10, 10, 96, 46),
         "N: k2, fill cream, bitmap `AS0-2` C/M, text \"2\" L5/M+ text-blue f3");
    // Proves that the picture was really asked for and refused. Otherwise the two tiles could be
    // equal simply because the bitmap slot was never tried.
    EXPECT_GE(without.asked["AS0-2"], 1);
    // Kept now, because the second tile will cover the same place on the screen.
    const std::vector<uint16_t> missing = pixels(10, 10, 96, 46);
    // Over half of the tile's 4416 pixels must be cream and a few text-blue, so the later equality
    // cannot come from two tiles that both drew nothing.
    EXPECT_GT(count(10, 10, 96, 46, 0xFFF0), 96 * 46 / 2);
    EXPECT_GT(count(10, 10, 96, 46, 0x235F), 5);

    show(new UIF::CUIFPanel(10, 10, 96, 46), "N: k2, fill cream, text \"2\" L5/M+ text-blue f3");
    // Pixel for pixel equality is stricter than the counts: the letter must also stand in the same
    // place, so a missing picture may not shift or clip what else the tile shows.
    EXPECT_EQ(pixels(10, 10, 96, 46), missing);
}

} // namespace servicelookstest

// The sewing window's looks: every template of the catalogue with its pictures and text on a bare
// button, dumped state by state and compared with golden text; the catalogue's size; custom looks
// in the notation (the colour replacement, a hidden text); the disabled faces the framework
// derives; and notations the reader refuses.
//
// golden/sewing_look_templates.txt was transcribed from the template catalogue before the looks
// ran, one block per template in catalogue order, headed by the template and the pictures and
// text the test gives it. Per state: the kind, the fill and frame colours as RGB565
// ((r >> 3) << 11 | (g >> 2) << 5 | b >> 3; (128, 255, 255) is shown as (160, 240, 245), 0xA79E;
// blue (145, 205, 229) 0x967C, grey (164, 164, 164) 0xA534, pink (255, 153, 187) 0xFCD7, dark
// grey (128, 128, 128) 0x8410, beige (221, 221, 187) 0xDEF7, (68, 68, 68) 0x4228, text blue
// 0x001F), then the fixed text, model text, fixed bitmap and model bitmap with placement, colour
// and font; pictures keyed white (0xFFFF) except "STORE" (red, 0xF800), "PATTERN_END" (green,
// 0x07E0) and "FEEDDOGUP" (yellow, 0xFFE0); a slot without a picture "none". A state 1 is
// derived from state 0 as it stands after its texts and fixed bitmap: kind 4 made 5, the fill
// switched off ("off"), state 0's texts and fixed bitmap copied (the bitmap greyed), then the
// state's own picture, which keeps the greyed mode only on a copied slot.
#include "ui_sewing_screen/UICKR7/CUIWinSewingLooks.h"

#include "ui_app/UICKR7/CWindowBuilder.h"
#include "ui_app/UICKR7/CWindowDump.h"
#include "ui_app/tests/WindowTestSupport.h"
#include "ui_framework/UIF/CUIFButton.h"
#include "ui_framework/UIF/CUIFDefaultPresentationModel.h"
#include "ui_framework/UIF/CUIFLoadableBitmapProvider.h"
#include "ui_framework/UIF/CUIFPanel.h"
#include "ui_sewing_screen/UICKR7/CUIWinSewingLayout.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

namespace sewinglookstest
{

using UICKR7::CUIWinSewingLooks;
using UICKR7::SLook;

struct SCase
{
    const char* name;
    std::vector<const char*> bitmaps;
    const char* text = nullptr;
};

const SCase Cases[] = {
    {"LookPlain", {}},
    {"LookIcon", {"SECURITY"}},
    {"LookModelIconButton", {"SINGLEMODE", "COMBIMODE"}},
    {"LookBlueModelTextCellButton", {"FORBIDDEN"}},
    {"LookGreyIconButton", {"ESC"}},
    {"LookYellow", {}},
    {"LookSilverTextButton", {}, "45"},
    {"LookSilverModelIconButton", {"DELETE", "DELETE"}},
    {"LookBlueModelIconButton", {"SCROLLUP", "SCROLL_UP_DISABLED", "SCROLLUP"}},
    {"LookPinkModelIconButton", {"SCROLLDOWN", "SCROLL_DOWN_DISABLED", "SCROLLDOWN"}},
    {"LookDarkGrey", {}},
    {"LookBlueModelTextButtonSelectable", {}},
    {"LookBlueModelTextCellButtonBold", {"FORBIDDEN"}},
    {"LookBeigeModelTextButton", {}},
    {"LookBeigeModelTextCellButton", {"FORBIDDEN"}},
    {"LookBeigeModelTextLeftButton", {}},
    {"LookBlueModelTextIconCellButton", {"FOLDER", "FORBIDDEN"}},
    {"LookPressedFrame", {}},
    {"LookFramed", {}},
    {"LookBeigeTextButton", {}, "7"},
    {"LookBeigeTextCellButton", {"FORBIDDEN"}, "3"},
    {"LookTextButton", {}, "80"},
    {"LookIconButton", {"SINGLEMODE", "COMBIMODE"}},
    {"LookSilverIconButton", {"OK"}},
    {"LookModelTextButton", {}},
    {"LookGreyIcon", {"TAV_RESET", "TAV_RESET"}},
    {"LookGreyIconButtonKeepIcon", {"ESC", "ESC"}},
    {"LookIconTopLeft", {"SWGSTITCHLENGTHSCALE"}},
    {"LookModelText", {}},
    {"LookModelIconButtonPressedText", {"STORE", "STORE"}},
    {"LookBeigeButton", {}},
    {"LookIconBottomLeft", {"SWGSTITCHWIDTHSCALE_5"}},
    {"LookModelTextModelIcon", {"SW_KNOB_SL_KNOB"}},
    {"LookIconTop", {"PRESSERFOOT"}},
    {"LookSilverModelIconButtonShrink", {"PATTERN_END", "PATTERN_END"}},
    {"LookModelIcon", {"FEEDDOGUP"}},
};

SLook lookOf(const SCase& c)
{
    switch (c.bitmaps.size())
    {
    case 0:
        return CUIWinSewingLooks::look(c.name, {}, c.text);
    case 1:
        return CUIWinSewingLooks::look(c.name, {c.bitmaps[0]}, c.text);
    case 2:
        return CUIWinSewingLooks::look(c.name, {c.bitmaps[0], c.bitmaps[1]}, c.text);
    default:
        return CUIWinSewingLooks::look(c.name, {c.bitmaps[0], c.bitmaps[1], c.bitmaps[2]}, c.text);
    }
}

void wear(const SLook& look, UIF::CUIFWidget* widget)
{
    UICKR7::CWindowBuilder::applyLook(UICKR7::CUIWinSewingLayout::layout(), look, widget);
}

// The looks of a widget: its dump without the widget's own line.
std::string aspectsOf(UIF::CUIFWidget* widget)
{
    const std::string dump = UICKR7::CWindowDump::dump(widget);
    return dump.substr(dump.find('\n') + 1);
}

TEST(SewingLooks, TheCatalogueHasThirtySixTemplatesForSixHundredFiftySevenLooks)
{
    const auto& templates = CUIWinSewingLooks::getTemplates();
    EXPECT_EQ(templates.size(), 36u);
    int looks = 0;
    for (const auto& entry : templates)
        looks += entry.looks;
    EXPECT_EQ(looks, 657);
    ASSERT_EQ(std::size(Cases), templates.size());
    for (size_t i = 0; i < templates.size(); ++i)
        EXPECT_STREQ(Cases[i].name, templates[i].name);
}

TEST(SewingLooks, EachTemplateOnABareButtonDumpsAsTheCatalogue)
{
    std::string text;
    for (const SCase& c : Cases)
    {
        UIF::CUIFActionButton button(0, 0, 40, 35);
        wear(lookOf(c), &button);
        text += std::string("look ") + c.name;
        for (const char* bitmap : c.bitmaps)
            text += std::string(" ") + bitmap;
        if (c.text)
            text += std::string(" '") + c.text + "'";
        text += "\n" + aspectsOf(&button);
    }
    windowtest::expectGoldenText(text, "sewing_look_templates", "ui_sewing_screen/tests/golden");
}

// A template that shows one literal in two states makes one provider for both; a picture in two
// states gets a provider each.
TEST(SewingLooks, ALiteralHasOneProviderAndEachPictureSlotItsOwn)
{
    UIF::CUIFValueButton button(0, 0, 40, 35);
    wear(CUIWinSewingLooks::look("LookSilverTextButton", {}, "90"), &button);
    UIF::IUIFTextProvider* normal = button.findVisualAspect(0)->findFixedText()->getTextProvider();
    EXPECT_EQ(normal, button.findVisualAspect(2)->findFixedText()->getTextProvider());
    EXPECT_EQ(normal->getRefCount(), 2);

    UIF::CUIFActionButton reset(0, 0, 55, 35);
    wear(CUIWinSewingLooks::look("LookGreyIcon", {"TAV_RESET", "TAV_RESET"}), &reset);
    UIF::IUIFBitmapProvider* first = reset.findVisualAspect(0)->findFixedBitmap()->getProvider();
    UIF::IUIFBitmapProvider* second = reset.findVisualAspect(2)->findFixedBitmap()->getProvider();
    EXPECT_NE(first, second);
    EXPECT_EQ(first->getRefCount(), 1);
}

// Custom looks as the page tables write them: rgb(128,255,255) and rgb(0,255,255) give 0xA79E,
// rgb(127,255,255) is taken as it is, 0x7FFF; a text made with no colour is kept but hidden.
TEST(SewingLooks, CustomLooksReadTheNotation)
{
    const struct
    {
        const char* notation;
        const char* dump;
    } cases[] = {
        {"s0:k4 fill=rgb(128,255,255) | s2:k6 fill=rgb(0,255,255) frame=rgb(127,255,255)",
         "  state 0 kind 4 fill 0xA79E frame -\n"
         "  state 2 kind 6 fill 0xA79E frame 0x7FFF\n"},
        {"s0:k1 FT='Function is not yet implemented!'/(1,0,1,0,1)/c(0,0,0)/font3",
         "  state 0 kind 1 fill - frame -\n"
         "    fixed text \"Function is not yet implemented!\" (1,0,1,0,1) colour 0x0000 font 3\n"},
        {"s0:k2 fill=565:0xffe0 frame=rgb(105,105,105) FT='x'/(0,-1,2,3,0)/c(none)/font2 | "
         "s3:k2 FT='x'/(0,-1,2,3,0)/c(255,0,0)/font3 MB=bmp:MIRRORLEFT-RIGHT(1,0,1,0,0)",
         "  state 0 kind 2 fill 0xFFE0 frame 0x6B4D\n"
         "    fixed text \"x\" (0,-1,2,3,0) colour off font 2\n"
         "  state 3 kind 2 fill - frame -\n"
         "    fixed text \"x\" (0,-1,2,3,0) colour 0xF800 font 3\n"
         "    model bitmap \"MIRRORLEFT-RIGHT\" key 0xFFFF (1,0,1,0,0)\n"},
    };
    for (const auto& c : cases)
    {
        UIF::CUIFPanel panel(0, 0, 10, 10);
        wear(CUIWinSewingLooks::custom(c.notation), &panel);
        EXPECT_EQ(aspectsOf(&panel), c.dump) << c.notation;
    }
}

// A look that sets no state 1 has it derived from the whole state 0, model picture included, the
// first time the widget shows disabled; the derived face of a blue list cell keeps the number
// and shows "FORBIDDEN" drawn plainly, without the model's picture; the icon cell greys it.
TEST(SewingLooks, DisabledFacesAreDerivedFromStateZero)
{
    auto* model = new UIF::CUIFDefaultPresentationModel();
    UIF::CUIFActionButton icon(0, 0, 32, 32, model, 0, 0);
    wear(CUIWinSewingLooks::look("LookModelIconButton", {"MEMORYSEWING", "MEMORYSEWING"}), &icon);
    EXPECT_EQ(icon.findVisualAspect(UIF::eVisualDisabled), nullptr);
    model->setEnabled(false);
    EXPECT_EQ(icon.getVisualState(), UIF::eVisualDisabled);
    UIF::CUIFVisualAspect* derived = icon.getVisualAspect(UIF::eVisualDisabled);
    EXPECT_EQ(aspectsOf(&icon).substr(aspectsOf(&icon).find("  state 1")),
              "  state 1 kind 5 fill off frame -\n"
              "    model bitmap \"MEMORYSEWING\" key 0xFFFF (1,0,1,0,0) greyed\n"
              "  state 2 kind 6 fill 0xA79E frame -\n"
              "    model bitmap \"MEMORYSEWING\" key 0xFFFF (1,0,1,0,0)\n");
    EXPECT_TRUE(derived->getFillColor().isDefined());
    EXPECT_FALSE(derived->getFillColor().isEnabled());

    UIF::CUIFActionButton cell(0, 0, 32, 50);
    wear(CUIWinSewingLooks::look("LookBlueModelTextCellButton", {"FORBIDDEN"}), &cell);
    UIF::CUIFVisualAspect* disabled = cell.findVisualAspect(UIF::eVisualDisabled);
    ASSERT_NE(disabled, nullptr);
    EXPECT_EQ(disabled->getKind(), 5);
    EXPECT_FALSE(disabled->getFillColor().isEnabled());
    EXPECT_NE(disabled->findModelText(), nullptr);
    EXPECT_EQ(disabled->findModelBitmap(), nullptr);
    ASSERT_NE(disabled->findFixedBitmap(), nullptr);
    EXPECT_EQ(disabled->findFixedBitmap()->getDrawMode(), UIF::CUIFBitmapDescriptor::eDrawNormal);

    UIF::CUIFActionButton iconCell(0, 0, 32, 50);
    wear(CUIWinSewingLooks::look("LookBlueModelTextIconCellButton", {"FOLDER", "FORBIDDEN"}),
         &iconCell);
    UIF::CUIFBitmapDescriptor* greyed =
        iconCell.findVisualAspect(UIF::eVisualDisabled)->findFixedBitmap();
    ASSERT_NE(greyed, nullptr);
    EXPECT_EQ(greyed->getDrawMode(), UIF::CUIFBitmapDescriptor::eDrawGreyed);
    auto* forbidden = dynamic_cast<UIF::CUIFLoadableBitmapProvider*>(greyed->getProvider());
    ASSERT_NE(forbidden, nullptr);
    EXPECT_EQ(std::string(forbidden->getName()), "FORBIDDEN");
}

// A look that cannot be read, a picture the window does not have, a template with the wrong
// arguments: each a broken invariant.
TEST(SewingLooksDeathTest, NotationsTheReaderRefusesEndTheProgram)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(CUIWinSewingLooks::custom("s0:k1 fill=hsv(1,2,3)"), "a bad colour");
    EXPECT_DEATH(CUIWinSewingLooks::custom("s0:k1 FB=bmp:NOSUCHPICTURE(1,0,1,0,0)"),
                 "picture the window does not have");
    EXPECT_DEATH(CUIWinSewingLooks::custom("s0:k1 FT='open/(1,0,1,0,1)/c(0,0,0)/font2"),
                 "unexpected character");
    EXPECT_DEATH(CUIWinSewingLooks::look("LookGreyIconButton"), "too few pictures");
    EXPECT_DEATH(CUIWinSewingLooks::look("LookGreyIconButton", {"ESC", "OK"}), "more pictures");
    EXPECT_DEATH(CUIWinSewingLooks::look("LookYellow", {}, "T"), "a text it does not show");
    EXPECT_DEATH(CUIWinSewingLooks::look("LookMauve"), "no sewing look template LookMauve");
}

} // namespace sewinglookstest

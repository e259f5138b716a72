// Card 1 of the setup window's page deck, the display settings: a sub-deck of two sub-cards paged
// by the dialog bar's card keys. Sub-card 0 sets the display brightness (minus, plus, default,
// knob 1 and a bar with the default beneath), the welcome text (edited in the text-entry box) and
// the sewing light (its switch, and while it is on its brightness with knob 2); sub-card 1 lists
// the screen styles of the wallpaper archive, four at a time. The dialog bar's ESC clears the
// temporary settings, its OK saves them, each before the main menu shows.
//
// Each sub-card carries a second ESC, OK, "Color Samples" button and picture at y 196, below its
// 192 pixels: they are clipped away and never show or take a touch, so the colour samples page
// has no way in from here.
//
// Rows, in build order:
//
//     1 page panel (sub-mode 28)   2 sub-deck (keys 50, 51)
//       card 0:  3 sub-card   4-12 brightness box   13-15 welcome text   16-19 clipped row
//                20-32 sewing light (22 the light deck; 28 knob 2)
//       card 1: 33 sub-card   34-37 clipped row   38 style list (items 39-42, keys 43, 44)
//     45 dialog bar: 46 delimiter  47 ESC  48 OK  49 picture  50 previous  51 next
#include "parameters/PARI/EParameterId.h"
#include "ui_app/UICKR7/CWindowFrame.h"
#include "ui_framework/UIF/CUIFClickable.h"
#include "ui_setup_screen/UICKR7/CUIWinSetupLayout.h"
#include "ui_setup_screen/UICKR7/CUIWinSetupLooks.h"
#include "ui_setup_screen/UICKR7/CUIWinSetupPageLogic.h"
#include "ui_utilities/UICI/CUIParamAdapter.h"
#include "ui_utilities/UICUtil/CUIVisualStyleFactory.h"
#include "ui_utilities/UICUtil/IUIWinMsgBox.h"

#include <string>

namespace UICKR7
{

namespace SetupDisplayPage
{

using Looks = CUIWinSetupLooks;

UICUtil::CUIManualIncrementEncoder::CMIEMapAction& knobs(UICI::IUIWinAdapter& window)
{
    UICUtil::CUIManualIncrementEncoder::CMIEMapAction* map =
        SetupPage::setupWin(window).getMIEMapAction();
    TCSI_ASSERT_TEXT(map != nullptr, "setup window logic has no encoder map");
    return *map;
}

// Shown, the knob changes the parameter over the full range 500 without snapping; hidden, the
// knob's mapping goes.
template <int16_t Knob, int Id> UIF::IUIFActionCB* pushKnob(UICI::IUIWinAdapter& window)
{
    return knobs(window).pushParamAction(Knob, window.getParameter(Id), 500.0F, 0.0F);
}
template <int16_t Knob> UIF::IUIFActionCB* popKnob(UICI::IUIWinAdapter& window)
{
    return knobs(window).popAction(Knob);
}

UIF::IUIFActionCB* editWelcomeText(UICI::IUIWinAdapter& window)
{
    UICI::IUIAction* action = SetupPage::setupWin(window).createActionChangeParam();
    TCSI_ASSERT_TEXT(action != nullptr, "setup window logic makes no welcome text edit");
    return action;
}

UIF::CUIFPresentationModel* styles(UICI::IUIWinAdapter&)
{
    return new UICUtil::CUIVisualStyleFactory::CModelStyles();
}

const char* const Box = "s0:k7 frame=rgb(128,128,128)";

SLook plain()
{
    return Looks::look("Plain");
}
SLook icon(const char* name)
{
    return Looks::look("Icon", {name});
}
// Minus and plus show their picture as the model's; reset its picture in both states.
SLook stepLook(const char* picture)
{
    const std::string item = std::string(" MB=bmp:") + picture + "(1,0,1,0,0)";
    return Looks::custom(
        ("s0:k4 fill=565:0xc618" + item + " | s2:k6 fill=rgb(128,255,255)" + item).c_str());
}
SLook resetLook()
{
    return Looks::custom("s0:k4 fill=565:0xc618 FB=bmp:TAV_RESET(1,0,1,0,0) | "
                         "s2:k4 fill=565:0xc618 FB=bmp:TAV_RESET(1,0,1,0,0)");
}
// The grey dialog keys, without their picture while pressed.
SLook dialogKey(const char* picture)
{
    return Looks::custom((std::string("s0:k4 fill=rgb(164,164,164) FB=bmp:") + picture +
                          "(1,0,1,0,0) | s2:k6 fill=rgb(128,255,255)")
                             .c_str());
}

SWidget panel(int number, int parent, int16_t x, int16_t y, uint16_t w, uint16_t h)
{
    return SWidget(number, EWidget::Panel, parent, x, y, w, h);
}
SWidget valueButton(int number, int parent, int16_t x, int16_t y, uint16_t w, uint16_t h, int id)
{
    return SWidget(number, EWidget::ValueButton, parent, x, y, w, h).bind(SModel::parameter(id));
}
SWidget box(int number, int parent, int16_t x, int16_t y, uint16_t w, uint16_t h,
            const char* picture = nullptr)
{
    std::string look = Box;
    if (picture != nullptr)
        look += std::string(" FB=bmp:") + picture + "(0,6,1,0,0)";
    return panel(number, parent, x, y, w, h)
        .styled("_box")
        .asContainer()
        .look(Looks::custom(look.c_str()));
}

// A value and its default as two bars in a frame, at first under parent.
void bars(CUIWinSetupLayout::SPage& page, int first, int parent, int16_t x, int16_t y, int id)
{
    page.push_back(panel(first, parent, x, y, 90, 20).asContainer().look(plain()));
    page.push_back(SWidget(first + 1, EWidget::BarGraph, first, 1, 1, 88, 14)
                       .bind(SModel::parameter(id))
                       .look(Looks::custom("s0:k2 MT=0/(1,0,1,0,1)/c(0,0,0)/font3 | s2:k2 "
                                           "fill=rgb(0,255,255) frame=rgb(0,255,255) "
                                           "MT=0/(1,0,1,0,1)/c(0,0,0)/font2")));
    page.push_back(SWidget(first + 2, EWidget::BarGraph, first, 1, 15, 88, 4)
                       .bind(SModel::parameter(id))
                       .showsDefaultValue()
                       .look(Looks::custom("s0:k2 | s2:k2 fill=rgb(0,255,255) "
                                           "frame=rgb(98,98,98) | s3:k2 fill=rgb(255,128,128) "
                                           "MT=0/(1,0,1,0,1)/c(0,0,0)/font2")));
    page.push_back(panel(first + 3, first, 0, 0, 90, 20).look(Looks::custom(Box)));
}

// The row of a sub-card below its 192 pixels: ESC, OK, "Color Samples" (only with the debug
// word) and the page's picture.
void clippedRow(CUIWinSetupLayout::SPage& page, int first, int card)
{
    page.push_back(SWidget(first, EWidget::ActionButton, card, 273, 196, 40, 35)
                       .onClick(SetupPage::clearSettings)
                       .look(dialogKey("ESC")));
    page.push_back(SWidget(first + 1, EWidget::ActionButton, card, 221, 196, 40, 35)
                       .onClick(SetupPage::applyAndSave)
                       .look(dialogKey("OK")));
    page.push_back(SWidget(first + 2, EWidget::ActionButton, card, 79, 196, 100, 35)
                       .bind(SModel::logic(SetupPage::debugFacilityVisible))
                       .look(Looks::custom(
                           "s0:k4 fill=565:0xc618 FT='Color Samples'/(1,0,1,0,1)/c(0,0,0)/font2 "
                           "MT=0/(1,0,1,0,1)/c(0,0,0)/font2 | s2:k6 fill=rgb(128,255,255) "
                           "FT='Color Samples'/(1,0,1,0,1)/c(0,0,0)/font2 "
                           "MT=0/(1,0,1,0,1)/c(0,0,0)/font2")));
    page.push_back(panel(first + 3, card, 4, 197, 45, 33).look(icon("LCD")));
}

} // namespace SetupDisplayPage

CUIWinSetupLayout::SPage CUIWinSetupPages::displaySettings()
{
    using namespace SetupDisplayPage;
    constexpr int Brightness = PARI::TAV_DISPLAY_BRIGHTNESS;
    constexpr int Light = PARI::TAV_SEWING_LIGHT_IS_ON;
    constexpr int LightBrightness = PARI::TAV_SEWING_LIGHT_BRIGHTNESS;
    constexpr int Repeat = UIF::CUIFClickable::ePressRepeat;

    SPage page{
        cardPanel(1),
        SWidget(2, EWidget::CardDeck, 1, 0, 0, 320, 192)
            .asContainer()
            .look(plain())
            .scrollKeys(50, 51),
        panel(3, 2, 0, 0, 320, 192).asContainer().look(plain()),
        // The display's brightness.
        box(4, 3, 5, 5, 310, 38, "BRIGHTNESS"),
        valueButton(5, 4, 138, 2, 33, 32, Brightness)
            .named("w4763")
            .pressMode(Repeat)
            .wrap(false)
            .step(-1.0F)
            .look(stepLook("MINUS")),
        valueButton(6, 4, 211, 2, 33, 32, Brightness)
            .named("w4764")
            .pressMode(Repeat)
            .wrap(false)
            .look(stepLook("PLUS")),
        valueButton(7, 4, 251, 2, 55, 32, Brightness)
            .named("w4744")
            .styled("reset")
            .mode(2)
            .look(resetLook()),
        panel(8, 4, 176, 2, 29, 34)
            .onShow(pushKnob<1, Brightness>)
            .onHide(popKnob<1>)
            .look(icon("KNOBSTITCHWIDTH")),
    };
    bars(page, 9, 4, 43, 9, Brightness);

    // The welcome text.
    page.push_back(box(13, 3, 5, 96, 310, 57));
    page.push_back(
        SWidget(14, EWidget::ActionButton, 13, 4, 21, 300, 32)
            .bind(SModel::parameter(PARI::TAV_WELCOME_TEXT))
            .named("w4687")
            .styled("list")
            .onClick(editWelcomeText)
            .look(Looks::custom("s0:k4 fill=565:0xc618 MT=0/(0,8,1,0,1)/c(0,0,255)/font3 "
                                "| s2:k6 fill=rgb(128,255,255) "
                                "MT=0/(0,8,1,0,1)/c(0,0,255)/font3")));
    page.push_back(panel(15, 13, 6, 2, 240, 20)
                       .look(Looks::custom("s0:k1 FB=bmp:TAV_WELCOME_TEXT(0,0,1,0,0)")));
    clippedRow(page, 16, 3);

    // The sewing light: its switch, and while it is on its brightness.
    page.push_back(box(20, 3, 5, 48, 310, 42));
    page.push_back(valueButton(21, 20, 3, 2, 33, 38, Light)
                       .named("w4683")
                       .look(Looks::custom("s0:k4 fill=565:0xc618 FB=bmp:LIGHT(1,0,1,0,0) "
                                           "MB=bmp:OFF(1,0,0,6,0) | s2:k6 fill=rgb(128,255,255) "
                                           "FB=bmp:LIGHT(1,0,1,0,1)")));
    page.push_back(SWidget(22, EWidget::CardDeck, 20, 37, 2, 270, 36)
                       .bind(SModel::parameter(Light))
                       .asContainer()
                       .look(plain()));
    page.push_back(panel(23, 22, 0, 0, 270, 36).look(plain()));
    page.push_back(panel(24, 22, 0, 0, 270, 36).asContainer().look(plain()));
    page.push_back(valueButton(25, 24, 214, 1, 55, 32, LightBrightness)
                       .named("w4744")
                       .styled("reset")
                       .mode(2)
                       .look(resetLook()));
    page.push_back(valueButton(26, 24, 174, 1, 33, 32, LightBrightness)
                       .named("w4685")
                       .pressMode(Repeat)
                       .wrap(false)
                       .look(stepLook("PLUS")));
    page.push_back(valueButton(27, 24, 101, 1, 33, 32, LightBrightness)
                       .named("w4684")
                       .pressMode(Repeat)
                       .wrap(false)
                       .step(-1.0F)
                       .look(stepLook("MINUS")));
    page.push_back(panel(28, 24, 139, 1, 30, 34)
                       .onShow(pushKnob<2, LightBrightness>)
                       .onHide(popKnob<2>)
                       .look(icon("KNOBSTITCHLENGTH")));
    bars(page, 29, 24, 6, 8, LightBrightness);

    // Sub-card 1: the screen styles.
    page.push_back(panel(33, 2, 0, 0, 320, 192).asContainer().look(plain()));
    clippedRow(page, 34, 33);
    page.push_back(SWidget(38, EWidget::List, 33, 3, 16, 269, 168)
                       .bind(SModel::logic(styles))
                       .styled("list")
                       .asContainer()
                       .look(plain())
                       .scrollStep(4)
                       .scrollKeys(43, 44));
    const int16_t items[][2] = {{8, 0}, {138, 0}, {8, 83}, {138, 83}};
    for (int item = 0; item < 4; ++item)
        page.push_back(
            SWidget(39 + item, EWidget::ActionButton, 38, items[item][0], items[item][1], 122, 80)
                .look(Looks::custom("s0:k4 fill=565:0xc618 | s2:k6 fill=rgb(0,255,255)")));
    page.push_back(SWidget(43, EWidget::ActionButton, 33, 275, 16, 40, 35)
                       .named(CWindowFrame::SCROLL_UP_NAME)
                       .styled("scroll")
                       .pressMode(Repeat)
                       .look(CWindowFrame::steppingKeyLook("ARROW_UP_ENABLED", "ARROW_UP_DISABLED",
                                                           rgb(255, 153, 187))));
    page.push_back(SWidget(44, EWidget::ActionButton, 33, 275, 61, 40, 35)
                       .named(CWindowFrame::SCROLL_DOWN_NAME)
                       .styled("scroll")
                       .pressMode(Repeat)
                       .look(CWindowFrame::steppingKeyLook(
                           "ARROW_DOWN_ENABLED", "ARROW_DOWN_DISABLED", rgb(255, 153, 187))));

    // The dialog bar.
    page.push_back(CWindowFrame::dialogBar(45, 1));
    page.push_back(CWindowFrame::delimiter(46, 45));
    page.push_back(
        escKey(47, 45).named("w0266").onClick(SetupPage::clearSettings).look(dialogKey("ESC")));
    page.push_back(
        okKey(48, 45).named("w0315").onClick(SetupPage::applyAndSave).look(dialogKey("OK")));
    page.push_back(panel(49, 45, 4, 5, 45, 33).look(icon("LCD")));
    for (int key = 0; key < 2; ++key)
        page.push_back(
            SWidget(50 + key, EWidget::ActionButton, 45, key == 0 ? 105 : 155, 4, 40, 35)
                .named("w4724")
                .styled("scroll")
                .pressMode(Repeat)
                .look(key == 0
                          ? CWindowFrame::steppingKeyLook("PREVIOUS_PAGE_ENABLED",
                                                          "PREVIOUS_PAGE_DISABLED", rgb565(0xC618))
                          : CWindowFrame::steppingKeyLook("NEXT_PAGE_ENABLED", "NEXT_PAGE_DISABLED",
                                                          rgb565(0xC618))));
    return page;
}

} // namespace UICKR7

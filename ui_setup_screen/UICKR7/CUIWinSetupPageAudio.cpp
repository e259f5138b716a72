// Card 6 of the setup window's page deck, messages and audio: a sub-deck of two sub-cards paged
// by the dialog bar's card keys. Sub-card 0 switches the beeps on and off and, while they are on,
// chooses the beep type of three events (each press steps the type, from its maximum back to its
// minimum); the beep-type buttons carry the user value 10, for which no key sound plays. Sub-card
// 1 switches threadless stitching and, while it is off, the three sewing monitors, each with its
// animation (a card every 20 ticks); the upper thread's monitor shows only with the debug word.
// The dialog bar's ESC clears the temporary settings, its OK saves them, each before the main
// menu shows.
//
// Rows, in build order:
//
//     1 page panel (sub-mode 135)   2 sub-deck (keys 38, 39)
//       card 0:  3 sub-card  4 audio deck (card 1: 6, beep boxes 7, 9, 11 with buttons 8, 10, 12)
//                13 beeps switch
//       card 1: 14 sub-card  15 threadless switch  16 monitor deck (card 0: 17, the upper thread
//               18-22, the lower thread 23-27, the thread tension 28-32; card 1: 33)
//     34 dialog bar: 35 delimiter  36 ESC  37 OK  38 previous  39 next  40 pictures
#include "parameters/PARI/EParameterId.h"
#include "ui_app/UICKR7/CWindowFrame.h"
#include "ui_framework/UIF/CUIFClickable.h"
#include "ui_setup_screen/UICKR7/CUIWinSetupLayout.h"
#include "ui_setup_screen/UICKR7/CUIWinSetupLooks.h"
#include "ui_setup_screen/UICKR7/CUIWinSetupPageLogic.h"
#include "ui_subapps/UICSew/CUICSewModelThreadlessStitching.h"

#include <string>

namespace UICKR7
{

namespace SetupAudioPage
{

using Looks = CUIWinSetupLooks;

UIF::CUIFPresentationModel* threadless(UICI::IUIWinAdapter&)
{
    return new UICSew::CUICSewModelThreadlessStitching();
}

SLook plain()
{
    return Looks::look("Plain");
}
SLook icon(const char* name)
{
    return Looks::look("Icon", {name});
}
// A framed box, with its picture 16 from the left.
SLook box(const char* picture = nullptr)
{
    std::string look = "s0:k7 frame=rgb(98,98,98)";
    if (picture != nullptr)
        look += std::string(" MB=bmp:") + picture + "(0,16,1,0,0)";
    return Looks::custom(look.c_str());
}
// A switch that shows off in state 0 and on while highlighted.
SLook switchLook(const char* off, const char* on)
{
    return Looks::custom((std::string("s0:k4 fill=565:0xc618 MB=bmp:") + off +
                          "(1,0,1,0,1) | s2:k6 fill=rgb(128,255,255) MB=bmp:" + on + "(1,0,1,0,1)")
                             .c_str());
}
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

// A beep box with its picture and its beep-type button, at first under the beeps-on card.
void beepBox(CUIWinSetupLayout::SPage& page, int first, int16_t y, const char* name,
             const char* picture, int id)
{
    page.push_back(
        panel(first, 6, 0, y, 230, 50).named(name).styled("_box").asContainer().look(box(picture)));
    page.push_back(SWidget(first + 1, EWidget::ValueButton, first, 176, 5, 48, 40)
                       .bind(SModel::parameter(id))
                       .userValue(10)
                       .look(Looks::custom("s0:k4 fill=565:0xc618 FB=bmp:AUDIO_OFF(1,0,1,0,1) | "
                                           "s2:k6 fill=rgb(128,255,255) "
                                           "MT=0/(1,0,1,0,1)/c(0,0,0)/font2 "
                                           "FB=bmp:AUDIO_ON(0,4,1,0,1)")));
}

// A monitor's switch and its animation of two pictures, at first under its box.
void monitor(CUIWinSetupLayout::SPage& page, int first, int box, const char* name, int id,
             int16_t x, int16_t y, uint16_t w, uint16_t h, const char* picture1,
             const char* picture2)
{
    SWidget eye = SWidget(first, EWidget::ValueButton, box, 89, 6, 48, 40)
                      .bind(SModel::parameter(id))
                      .look(switchLook("EYE_CLOSE", "EYE_OPEN"));
    if (name != nullptr)
        eye.named(name);
    page.push_back(eye);
    page.push_back(SWidget(first + 1, EWidget::CardDeck, box, x, y, w, h)
                       .asContainer()
                       .look(plain())
                       .slideShow(20, true));
    page.push_back(panel(first + 2, first + 1, 0, 0, w, h).look(icon(picture1)));
    page.push_back(panel(first + 3, first + 1, 0, 0, w, h).look(icon(picture2)));
}

} // namespace SetupAudioPage

CUIWinSetupLayout::SPage CUIWinSetupPages::messagesAndAudio()
{
    using namespace SetupAudioPage;
    constexpr int Repeat = UIF::CUIFClickable::ePressRepeat;

    SPage page{
        cardPanel(6),
        SWidget(2, EWidget::CardDeck, 1, 0, 0, 320, 192)
            .asContainer()
            .look(plain())
            .scrollKeys(38, 39),
        // Sub-card 0: the beeps.
        panel(3, 2, 0, 0, 320, 192).asContainer().look(plain()),
        SWidget(4, EWidget::CardDeck, 3, 76, 16, 230, 164)
            .bind(SModel::parameter(PARI::TAV_AUDIO_OUTPUT_IS_ON))
            .asContainer()
            .look(Looks::custom("s0:k1 MT=0/(1,0,1,0,1)/c(0,0,0)/font2")),
        panel(5, 4, 0, 0, 230, 164).look(plain()),
        panel(6, 4, 0, 0, 230, 164).asContainer().look(plain()),
    };
    beepBox(page, 7, 0, "w4698", "SELECT_STITCH", PARI::TAV_AUDIO_SELECT_STITCH_BEEP_TYPE);
    beepBox(page, 9, 56, "w4699", "SELECT_FUNCTION", PARI::TAV_AUDIO_SELECT_FUNCTION_BEEP_TYPE);
    beepBox(page, 11, 112, "w4700", "ZLT_FABRIC_MOVED_TOO_FAST",
            PARI::ZLT_AUDIO_FABRIC_MOVED_TOO_FAST_BEEP_TYPE);
    page.push_back(SWidget(13, EWidget::ValueButton, 3, 13, 16, 55, 163)
                       .bind(SModel::parameter(PARI::TAV_AUDIO_OUTPUT_IS_ON))
                       .named("w4740")
                       .look(switchLook("AUDIO_OFF", "AUDIO_ON")));

    // Sub-card 1: threadless stitching and the monitors.
    page.push_back(panel(14, 2, 0, 0, 320, 192).asContainer().look(plain()));
    page.push_back(SWidget(15, EWidget::ValueButton, 14, 25, 23, 57, 112)
                       .bind(SModel::logic(threadless))
                       .named("w4761")
                       .look(Looks::custom("s0:k4 fill=565:0xc618 FB=bmp:PUNCHING_MODE(1,0,1,0,0) "
                                           "| s2:k6 fill=rgb(128,255,255) "
                                           "FB=bmp:PUNCHING_MODE(1,0,1,0,0)")));
    page.push_back(SWidget(16, EWidget::CardDeck, 14, 87, 21, 148, 170)
                       .bind(SModel::parameter(PARI::TAV_THREADLESS_STITCHING))
                       .asContainer()
                       .look(Looks::custom("s0:k1 frame=rgb(0,0,0)")));
    page.push_back(panel(17, 16, 0, 0, 148, 170).asContainer().look(plain()));
    page.push_back(panel(18, 17, 0, 116, 144, 52)
                       .bind(SModel::logic(SetupPage::debugFacilityVisible))
                       .asContainer()
                       .look(Looks::custom("s0:k7 fill=rgb(255,128,0) frame=rgb(98,98,98) "
                                           "FT='Debug'/(0,2,1,0,1)/c(0,0,0)/font2")));
    monitor(page, 19, 18, nullptr, PARI::TAV_UPPER_THREAD_MONITOR_IS_ON, 38, 6, 48, 40,
            "THREAD_BREAKAGE_1", "THREAD_BREAKAGE_2");
    page.push_back(
        panel(23, 17, 0, 2, 144, 53).named("w4701").styled("_box").asContainer().look(box()));
    monitor(page, 24, 23, "w4701", PARI::TAV_LOWER_THREAD_MONITOR_IS_ON, 17, 3, 60, 47,
            "LOWER_BOBBIN", "LOWER_BOBBIN_EMPTY");
    page.push_back(
        panel(28, 17, 0, 61, 144, 53).named("w4762").styled("_box").asContainer().look(box()));
    monitor(page, 29, 28, "w4762", PARI::TAV_THREAD_TENSION_MONITOR_IS_ON, 9, 3, 72, 47,
            "TAV_THREADTENSION_MONITOR1", "TAV_THREADTENSION_MONITOR2");
    page.push_back(panel(33, 16, 0, 0, 148, 170).look(plain()));

    // The dialog bar.
    page.push_back(CWindowFrame::dialogBar(34, 1));
    page.push_back(CWindowFrame::delimiter(35, 34));
    page.push_back(
        escKey(36, 34).named("w0266").onClick(SetupPage::clearSettings).look(dialogKey("ESC")));
    page.push_back(
        okKey(37, 34).named("w0315").onClick(SetupPage::applyAndSave).look(dialogKey("OK")));
    for (int key = 0; key < 2; ++key)
        page.push_back(
            SWidget(38 + key, EWidget::ActionButton, 34, key == 0 ? 105 : 155, 4, 40, 35)
                .named("w4724")
                .styled("scroll")
                .pressMode(Repeat)
                .look(key == 0
                          ? CWindowFrame::steppingKeyLook("PREVIOUS_PAGE_ENABLED",
                                                          "PREVIOUS_PAGE_DISABLED", rgb565(0xC618))
                          : CWindowFrame::steppingKeyLook("NEXT_PAGE_ENABLED", "NEXT_PAGE_DISABLED",
                                                          rgb565(0xC618))));
    page.push_back(
        panel(40, 34, 4, 3, 76, 37)
            .look(Looks::custom("s0:k1 FB=bmp:AUDIO_ON(0,0,1,0,1) MB=bmp:EYE_OPEN(0,10,1,0,0)")));
    return page;
}

} // namespace UICKR7

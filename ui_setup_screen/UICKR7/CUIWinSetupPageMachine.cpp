// The setup window's machine page, card 4 of the page deck: a machine deck of five cards whose
// arrows walk them in the order 0, 1, 3, 2, 4 and back (the navigation list wires them).
//
//     card 0  the needle: its type (a list of two items, scroll step 2, its arrows at the side)
//             and its size (ten items in two columns, scroll step 5, no arrows)
//     card 1  the language: one item per language archive, the current one highlighted
//     card 2  the machine's information: seven lines of versions, sizes and stitch counters
//     card 3  the dealer's data: four buttons that edit the dealer's texts in the text box
//     card 4  the trace log: the user interface's trace entries, taken afresh whenever the card
//             shows, coloured by level, and the button that writes them to "PC_CARD\log.txt"
//
// The page has no show action of its own and the deck keeps its card while the page is hidden.
// ESC of cards 0 and 1 clears the temporary layer and their OK saves; the other cards' ESC only
// returns to the menu. A list's up arrow is its back key, its down arrow its forward key. Built
// on the window thread.
#include "parameters/PARI/EParameterId.h"
#include "ui_app/UICKR7/CWindowFrame.h"
#include "ui_framework/UIF/CUIFClickable.h"
#include "ui_framework/UIF/IUIFBitmapStreamFactory.h"
#include "ui_setup_screen/UICKR7/CUIWinSetupLayout.h"
#include "ui_setup_screen/UICKR7/CUIWinSetupLooks.h"
#include "ui_setup_screen/UICKR7/CUIWinSetupPageLogic.h"
#include "ui_utilities/UICUtil/CUIActionEditParameter.h"
#include "ui_utilities/UICUtil/CUIModelVectorParam.h"
#include "ui_utilities/UICUtil/CUITraceLog.h"

#include <string>

namespace UICKR7
{

namespace SetupMachinePage
{

using Looks = CUIWinSetupLooks;
using Rows = CUIWinSetupLayout::SPage;

// The first row of each card in the page's table: the needle card's rows are 3 to 28, the
// language card's 29 to 44, then the information, dealer and trace log cards.
constexpr int InformationCard = 45;
constexpr int DealerCard = 60;
constexpr int TraceCard = 72;

UIF::CUIFPresentationModel* needleTypes(UICI::IUIWinAdapter&)
{
    return new UICUtil::CUIModelVectorParam(PARI::TAV_NEEDLE_TYPES, PARI::TAV_NEEDLE_TYPE_CURRENT,
                                            "needle_type_", nullptr);
}

UIF::CUIFPresentationModel* needleSizes(UICI::IUIWinAdapter&)
{
    return new UICUtil::CUIModelVectorParam(PARI::TAV_NEEDLE_TYPE_SIZES,
                                            PARI::TAV_NEEDLE_TYPE_SIZE_CURRENT, nullptr, nullptr);
}

UIF::CUIFPresentationModel* languages(UICI::IUIWinAdapter&)
{
    // Without the picture archives (a window built apart from the machine) the list is empty.
    UIF::IUIFBitmapStreamFactory* factory = UIF::getBitmapStreamFactory();
    UIF::CUIFValueModel* model = factory != nullptr ? factory->createLanguageModel() : nullptr;
    return model != nullptr ? model : new UIF::CUIFValueModel();
}

UICUtil::CUITraceLog& traceLog(UICI::IUIWinAdapter& window)
{
    UICUtil::CUITraceLog* log = SetupPage::setupWin(window).getTraceLog();
    TCSI_ASSERT_TEXT(log != nullptr, "setup window logic has no trace log");
    return *log;
}

UIF::CUIFPresentationModel* traceEntries(UICI::IUIWinAdapter& window)
{
    return &traceLog(window);
}

UIF::IUIFActionCB* takeSnapshot(UICI::IUIWinAdapter& window)
{
    return traceLog(window).getDoSnapshotAction();
}

UIF::IUIFActionCB* writeLog(UICI::IUIWinAdapter& window)
{
    return traceLog(window).getWriteSnapshotAction();
}

template <int Id> UIF::IUIFActionCB* editParameter(UICI::IUIWinAdapter&)
{
    return new UICUtil::CUIActionEditParameter(Id);
}

// The information card's next arrow has a model of its own, which gives no text.
UIF::CUIFPresentationModel* noText(UICI::IUIWinAdapter&)
{
    return new UIF::CUIFDefaultPresentationModel();
}

SLook plain()
{
    return Looks::look("Plain");
}
SLook box()
{
    return Looks::custom("s0:k7 frame=rgb(128,128,128)");
}
SLook stepping(bool previous)
{
    return CWindowFrame::steppingKeyLook(previous ? "PREVIOUS_PAGE_ENABLED" : "NEXT_PAGE_ENABLED",
                                         previous ? "PREVIOUS_PAGE_DISABLED" : "NEXT_PAGE_DISABLED",
                                         rgb565(0xC618));
}
SLook scroll(bool up, SColour fill)
{
    return CWindowFrame::steppingKeyLook(up ? "SCROLLUP" : "SCROLLDOWN",
                                         up ? "SCROLL_UP_DISABLED" : "SCROLL_DOWN_DISABLED", fill);
}
SLook item()
{
    return Looks::custom("s0:k4 MT=0/(1,0,1,0,1)/c(0,0,0)/font3 | "
                         "s2:k6 fill=rgb(128,255,255) MT=0/(1,0,1,0,1)/c(0,0,0)/font3");
}

// A card's dialog bar with its delimiter and ESC at the rows from bar on.
void dialogBar(Rows& rows, int bar, int card)
{
    rows.push_back(CWindowFrame::dialogBar(bar, card));
    rows.push_back(CWindowFrame::delimiter(bar + 1, bar));
    rows.push_back(CUIWinSetupPages::escKey(bar + 2, bar).named("w0266"));
}

SWidget arrow(int number, int bar, bool previous)
{
    return SWidget(number, EWidget::ActionButton, bar, previous ? 105 : 155, 4, 40, 35)
        .styled("scroll")
        .named("w4724")
        .pressMode(UIF::CUIFClickable::ePressRepeat)
        .look(stepping(previous));
}

SWidget scrollKey(int number, int parent, bool up, int16_t x, int16_t y, uint16_t w, uint16_t h,
                  SColour fill)
{
    return SWidget(number, EWidget::ActionButton, parent, x, y, w, h)
        .styled("scroll")
        .named(up ? CWindowFrame::SCROLL_UP_NAME : CWindowFrame::SCROLL_DOWN_NAME)
        .pressMode(UIF::CUIFClickable::ePressRepeat)
        .look(scroll(up, fill));
}

// A line of the machine's information: its label, then the parameter's value.
SWidget information(int number, int parent, int16_t y, int id, const char* label)
{
    std::string notation = "s0:k2 fill=rgb(218,218,218) frame=565:0xc618 FT='";
    notation += label;
    notation += "'/(0,5,1,0,1)/c(0,0,0)/font2 MT=0/(0,10,1,0,1)/c(0,0,0)/font2";
    return SWidget(number, EWidget::Panel, parent, 0, y, 311, 24)
        .styled("_transparent")
        .bind(SModel::parameter(id))
        .look(Looks::custom(notation.c_str()));
}

// A dealer's button: its picture, moving right while pressed, and the parameter's text in blue.
SWidget dealer(int number, int parent, int16_t y, const char* name, int id, ActionFactory edit,
               const char* picture)
{
    std::string notation = "s0:k4 fill=565:0xc618 FB=bmp:";
    notation += picture;
    notation += "(0,5,1,0,1) MT=0/(0,10,1,0,1)/c(0,0,255)/font2 | s2:k6 fill=rgb(128,255,255) "
                "FB=bmp:";
    notation += picture;
    notation += "(0,10,1,0,1) MT=0/(0,10,1,0,1)/c(0,0,255)/font2";
    return SWidget(number, EWidget::ActionButton, parent, 0, y, 311, 40)
        .named(name)
        .bind(SModel::parameter(id))
        .onClick(edit)
        .look(Looks::custom(notation.c_str()));
}

} // namespace SetupMachinePage

CUIWinSetupLayout::SPage CUIWinSetupPages::machine()
{
    using namespace SetupMachinePage;
    const SColour blue = rgb(145, 205, 229);
    const SColour pink = rgb(255, 153, 187);
    Rows rows;

    rows.push_back(cardPanel(4));
    rows.push_back(SWidget(2, EWidget::CardDeck, 1, 0, 0, 320, 234).asContainer().look(plain()));

    // Card 0, the needle.
    rows.push_back(SWidget(3, EWidget::Panel, 2, 0, 0, 320, 234).asContainer().look(plain()));
    dialogBar(rows, 4, 3);
    rows.back().onClick(SetupPage::clearSettings);
    rows.push_back(okKey(7, 4).named("w0315").onClick(SetupPage::applyAndSave));
    rows.push_back(SWidget(8, EWidget::Panel, 4, 4, 3, 32, 36)
                       .look(Looks::custom("s0:k1 FB=bmp:NEEDLE(0,0,1,0,0)")));
    rows.push_back(SWidget(9, EWidget::Panel, 4, 105, 4, 40, 35)
                       .styled("scroll")
                       .named("w4724")
                       .look(Looks::custom(
                           "s0:k7 frame=rgb(98,98,98) FB=bmp:PREVIOUS_PAGE_DISABLED(1,0,1,0,0)")));
    rows.push_back(arrow(10, 4, false));
    rows.push_back(SWidget(11, EWidget::Panel, 3, 3, 3, 216, 185)
                       .named("w4702")
                       .styled("_box")
                       .asContainer()
                       .look(box()));
    rows.push_back(SWidget(12, EWidget::List, 11, 4, 3, 175, 179)
                       .bind(SModel::logic(needleTypes))
                       .named("w4702")
                       .styled("list")
                       .asContainer()
                       .scrollStep(2)
                       .scrollKeys(15, 16)
                       .look(plain()));
    for (int i = 0; i < 2; ++i)
        rows.push_back(
            SWidget(13 + i, EWidget::ActionButton, 12, 0, static_cast<int16_t>(i * 91), 175, 88)
                .named("w4702")
                .look(item()));
    rows.push_back(scrollKey(15, 11, true, 181, 58, 32, 32, blue));
    rows.push_back(scrollKey(16, 11, false, 181, 94, 32, 32, blue));
    rows.push_back(
        SWidget(17, EWidget::Panel, 3, 223, 3, 93, 185).styled("_box").asContainer().look(box()));
    rows.push_back(SWidget(18, EWidget::List, 17, 3, 3, 87, 179)
                       .bind(SModel::logic(needleSizes))
                       .named("w4703")
                       .styled("list")
                       .asContainer()
                       .scrollStep(5)
                       .look(plain()));
    for (int i = 0; i < 10; ++i)
        rows.push_back(SWidget(19 + i, EWidget::ActionButton, 18, i < 5 ? 0 : 45,
                               static_cast<int16_t>(1 + (i % 5) * 36), 40, 32)
                           .named("w4703")
                           .look(item()));

    // Card 1, the language.
    rows.push_back(SWidget(29, EWidget::Panel, 2, 0, 0, 320, 234).asContainer().look(plain()));
    rows.push_back(SWidget(30, EWidget::List, 29, 3, 9, 260, 174)
                       .bind(SModel::logic(languages))
                       .named("w4704")
                       .styled("list")
                       .asContainer()
                       .scrollStep(5)
                       .scrollKeys(36, 37)
                       .look(plain()));
    for (int i = 0; i < 5; ++i)
        rows.push_back(
            SWidget(31 + i, EWidget::ActionButton, 30, 0, static_cast<int16_t>(i * 34), 260, 32)
                .look(Looks::custom("s0:k4 fill=565:0xc618 MB=bmp:null(0,3,1,0,1) "
                                    "MT=0/(1,0,1,0,0)/c(0,0,0)/font3 | "
                                    "s2:k6 fill=rgb(0,255,255) MB=bmp:null(0,3,1,0,1) "
                                    "MT=0/(1,0,1,0,0)/c(0,0,255)/font3")));
    rows.push_back(scrollKey(36, 29, true, 273, 62, 33, 32, pink));
    rows.push_back(scrollKey(37, 29, false, 273, 97, 33, 32, pink));
    dialogBar(rows, 38, 29);
    rows.back().onClick(SetupPage::clearSettings);
    rows.push_back(okKey(41, 38).named("w0315").onClick(SetupPage::applyAndSave));
    rows.push_back(SWidget(42, EWidget::Panel, 38, 3, 5, 99, 33)
                       .look(Looks::custom("s0:k1 FB=bmp:LANGUAGES(0,0,1,0,0)")));
    rows.push_back(arrow(43, 38, false));
    rows.push_back(arrow(44, 38, true));

    // Card 2, the machine's information.
    const int info = InformationCard;
    rows.push_back(SWidget(info, EWidget::Panel, 2, 0, 0, 320, 234).asContainer().look(plain()));
    dialogBar(rows, info + 1, info);
    rows.push_back(arrow(info + 4, info + 1, true));
    SWidget next = arrow(info + 5, info + 1, false).bind(SModel::logic(noText));
    next.looks[0].modelText(centredShrink(), black(), 2);
    next.looks[2].modelText(centredShrink(), black(), 3);
    rows.push_back(next);
    rows.push_back(SWidget(info + 6, EWidget::Panel, info + 1, 3, 1, 55, 40)
                       .look(Looks::custom("s0:k1 FB=bmp:AS1-B(0,0,1,0,0)")));
    rows.push_back(
        SWidget(info + 7, EWidget::Panel, info, 4, 4, 311, 184).asContainer().look(plain()));
    const struct
    {
        int id;
        const char* label;
    } lines[] = {
        {PARI::TAV_SW_VERSION_TEXT, "Version Software:"},
        {PARI::TAV_BOOTLOADER_VERSION, "Version Bootloader:"},
        {PARI::TAV_RAM_SIZE_KB, "Memory KB:"},
        {PARI::TAV_FLASH_SIZE_KB, "Flash KB:"},
        {PARI::ZLT_APPLICATIONVERSION, "ZLT Application Version:"},
        {PARI::TAV_STITCHES_TOTAL, "Total Number of Stitches:"},
        {PARI::TAV_STITCHES_SINCE_LAST_MAINTENANCE,
         "Total Number of Stitches since last Maintenance:"},
    };
    int line = 0;
    for (const auto& l : lines)
    {
        const int16_t y = line == 0 ? 1 : static_cast<int16_t>(1 + line * 26);
        rows.push_back(information(info + 8 + line, info + 7, y, l.id, l.label));
        ++line;
    }

    // Card 3, the dealer's data.
    const int dealerCard = DealerCard;
    rows.push_back(
        SWidget(dealerCard, EWidget::Panel, 2, 0, 0, 320, 234).asContainer().look(plain()));
    dialogBar(rows, dealerCard + 1, dealerCard);
    rows.push_back(arrow(dealerCard + 4, dealerCard + 1, true));
    rows.push_back(arrow(dealerCard + 5, dealerCard + 1, false));
    rows.push_back(SWidget(dealerCard + 6, EWidget::Panel, dealerCard + 1, 3, 2, 95, 40)
                       .look(Looks::custom("s0:k1 FB=bmp:DEALERDATA(0,0,1,0,0)")));
    rows.push_back(SWidget(dealerCard + 7, EWidget::Panel, dealerCard, 4, 4, 311, 177)
                       .asContainer()
                       .look(plain()));
    const int area = dealerCard + 7;
    rows.push_back(dealer(area + 1, area, 0, "w4705", PARI::TAV_DEALER_DATA_1,
                          editParameter<PARI::TAV_DEALER_DATA_1>, "DEALERFIRSTNAME"));
    rows.push_back(dealer(area + 2, area, 44, "w4706", PARI::TAV_DEALER_DATA_2,
                          editParameter<PARI::TAV_DEALER_DATA_2>, "DEALERLASTNAME"));
    rows.push_back(dealer(area + 3, area, 88, "w4707", PARI::TAV_DEALER_DATA_3,
                          editParameter<PARI::TAV_DEALER_DATA_3>, "DEALERTELEPHONENUMBER"));
    rows.push_back(dealer(area + 4, area, 133, "w4708", PARI::TAV_DEALER_DATA_4,
                          editParameter<PARI::TAV_DEALER_DATA_4>, "DEALERMOBILENUMBER"));

    // Card 4, the trace log.
    const int trace = TraceCard;
    rows.push_back(SWidget(trace, EWidget::Panel, 2, 0, 0, 320, 234)
                       .asContainer()
                       .look(plain())
                       .onShow(takeSnapshot));
    rows.push_back(SWidget(trace + 1, EWidget::List, trace, 3, 3, 314, 187)
                       .bind(SModel::logic(traceEntries))
                       .styled("list")
                       .asContainer()
                       .scrollStep(5)
                       .scrollKeys(trace + 11, trace + 12)
                       .look(plain()));
    for (int i = 0; i < 5; ++i)
        rows.push_back(SWidget(trace + 2 + i, EWidget::ActionButton, trace + 1, 0,
                               static_cast<int16_t>(i * 37), 314, 36)
                           .look(Looks::custom("s0:k2 fill=565:0xc618 frame=rgb(0,0,0) "
                                               "MT=0/(0,2,1,0,1)/c(0,0,0)/font2 | "
                                               "s2:k2 fill=rgb(255,128,0) frame=rgb(0,0,0) "
                                               "MT=0/(0,2,1,0,1)/c(0,0,0)/font2 | "
                                               "s3:k2 fill=rgb(255,0,0) frame=rgb(0,0,0) "
                                               "MT=0/(0,2,1,0,1)/c(0,0,0)/font2")));
    dialogBar(rows, trace + 7, trace);
    rows.push_back(arrow(trace + 10, trace + 7, true));
    const SColour silver = rgb565(0xC618);
    rows.push_back(scrollKey(trace + 11, trace + 7, true, 176, 4, 40, 35, silver));
    rows.push_back(scrollKey(trace + 12, trace + 7, false, 222, 4, 40, 35, silver));
    rows.push_back(SWidget(trace + 13, EWidget::ActionButton, trace + 7, 4, 4, 94, 35)
                       .named("w4724")
                       .onClick(writeLog)
                       .look(Looks::custom("s0:k4 fill=565:0xc618 FB=bmp:MEMORYSTICK(0,4,1,0,1) "
                                           "FT='LOG'/(1,0,1,0,1)/c(0,0,0)/font3 | "
                                           "s2:k6 fill=rgb(128,255,255) "
                                           "FB=bmp:MEMORYSTICK(0,4,1,0,1) "
                                           "FT='LOG'/(1,0,1,0,1)/c(0,0,0)/font3")));
    return rows;
}

} // namespace UICKR7

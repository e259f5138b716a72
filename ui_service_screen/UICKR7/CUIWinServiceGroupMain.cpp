// The pages of the service window that belong to no test group: the main menu "Service -
// Program" with its group tiles, the check-out and the two lists of the technician's scripts
// ("servicescripts.zip"): card 6 runs a script when its row is touched, card 7 chooses one on
// its list card and runs it from the start/stop key of its script card. Beside them the
// placeholder of the tiles whose pages do not exist, the bright and dark screens of the display
// test and the page shown while a stitch program loads for user sewing.
//
// Each page is its table: row 1 its panel, then its widgets numbered from 2 in build order. Which
// menu card a tile opens, and the cards of card 7's own deck, are the navigation list's
// (CUIWinServiceNavigation.cpp).
#include "ui_service_screen/UICKR7/CUIWinService.h"
#include "ui_service_screen/UICKR7/CUIWinServiceLayout.h"
#include "ui_service_screen/UICKR7/CUIWinServiceLooks.h"
#include "ui_service_screen/UICKR7/CUIWinServicePageLogic.h"

#include "parameters/PARI/EParameterId.h"
#include "ui_utilities/UICUtil/CUIModelFileContainer.h"

namespace UICKR7
{

// Named, as the other sources of the window are built in one unit with this one.
namespace ServiceMain
{

using Layout = CUIWinServiceLayout;

// The check-out: the shipped drive tests one after another, each verdict on the log.
constexpr const char* CheckOutScript = "servicescriptsstandard.zip|checkouttests.xml";

// Card 6's list, read when the window is built: a touched row runs its script, or stops it.
UIF::CUIFPresentationModel* runningScriptList(UICI::IUIWinAdapter& window)
{
    auto* service = dynamic_cast<CUIWinService*>(&window);
    TCSI_ASSERT_TEXT(service != nullptr, "service script list built for another window");
    UICUtil::CUIModelFileContainer* list =
        UICSrc::CUICSrcWinService::createFileListModel(UICSrc::CUICSrcWinService::kScriptContainer);
    list->setRunOnSelect();
    service->keepUntilClosed(list);
    return list;
}

// Card 7: the window logic's one list, which only chooses; the chosen script and its switch.
UIF::CUIFPresentationModel* sharedScriptList(UICI::IUIWinAdapter& window)
{
    return SrcPage::srcWin(window).getScriptFileList();
}
UIF::CUIFPresentationModel* chosenScript(UICI::IUIWinAdapter& window)
{
    return SrcPage::srcWin(window).getScriptFileList()->getSelectedFile(true);
}
UIF::CUIFPresentationModel* chosenScriptStartStop(UICI::IUIWinAdapter& window)
{
    return SrcPage::srcWin(window).getScriptFileList()->getStartStopModel();
}

SWidget widget(int number, EWidget type, int parent, int16_t x, int16_t y, uint16_t width,
               uint16_t height, const char* name, const char* look)
{
    return SWidget(number, type, parent, x, y, width, height)
        .look(CUIWinServiceLooks::look(name, look));
}

SWidget page(const char* name, const char* look)
{
    return widget(1, EWidget::Panel, 0, 0, 0, 320, 234, name, look).asContainer();
}

// A yellow tile of the main menu with its number and picture.
SWidget tile(int number, int16_t x, int16_t y, const char* look)
{
    return widget(number, EWidget::ActionButton, 1, x, y, 96, 46, "main menu, tile", look);
}

constexpr const char* BlankTile = "N: k4, fill yellow; P: k6, frame mid-grey";

enum EPicture
{
    ePicture,
    eModelPicture,
};

// A tile of the main menu with its text and, where it has one, its picture centred: normal, the
// text in blue at the left beside the picture (centred without one); pressed, the text centred in
// black. withModelText: the model's text too, centred in black.
SWidget groupTile(int number, int16_t x, int16_t y, const char* text, const char* picture,
                  EPicture form = ePicture, bool withModelText = false)
{
    std::string normal = "N: k4, fill yellow";
    if (picture != nullptr)
        normal += std::string(form == eModelPicture ? ", model bitmap `" : ", bitmap `") + picture +
                  "` C/M";
    normal += std::string(", text \"") + text + (picture != nullptr ? "\" L5/M+" : "\" C/M+") +
              " text-blue f3";
    std::string pressed =
        std::string("; P: k6, frame mid-grey, text \"") + text + "\" C/M+ black f2";
    if (withModelText)
    {
        normal += ", model text C/M+ black f2";
        pressed += ", model text C/M+ black f2";
    }
    return tile(number, x, y, (normal + pressed).c_str());
}

// The rows of a script list from its list on: the list (row list), its four rows, its up and
// down keys at y keysY and its label, on the parent.
void addScriptList(Layout::SPage& rows, int list, int parent, UICKR7::ModelFactory model,
                   int16_t keysY, int16_t labelX, uint16_t labelWidth, const char* label)
{
    rows.push_back(widget(list, EWidget::List, parent, 3, 2, 313, 190, "script list", "plain")
                       .bind(SModel::logic(model))
                       .asContainer()
                       .scrollStep(4));
    for (int row = 0; row < 4; ++row)
        rows.push_back(widget(list + 1 + row, EWidget::ActionButton, list, 0,
                              static_cast<int16_t>(2 + 46 * row), 312, 44, "script list, row",
                              "N: k4, fill silver, model bitmap none L3/M+, model text L5/M+ black "
                              "f3; P: k6, fill cyan, model bitmap none L3/M+, model text L5/M+ "
                              "blue f3; S: k4, fill green, model bitmap none L3/M+, model text "
                              "L5/M+ black f3"));
    rows.push_back(widget(list + 5, EWidget::ActionButton, parent, 170, keysY, 40, 35,
                          "script list, up",
                          "N: k4, fill pink, model bitmap `SCROLLUP` C/T12; D: k5, model bitmap "
                          "`SCROLL_UP_DISABLED` C/T12; P: k6, fill pale-cyan, model bitmap "
                          "`SCROLLUP` C/T12")
                       .named("w0326")
                       .pressMode(1));
    rows.push_back(widget(list + 6, EWidget::ActionButton, parent, 218, keysY, 40, 35,
                          "script list, down",
                          "N: k4, fill pink, model bitmap `SCROLLDOWN` C/B12; D: k5, model bitmap "
                          "`SCROLL_DOWN_DISABLED` C/B12; P: k6, fill pale-cyan, model bitmap "
                          "`SCROLLDOWN` C/B12")
                       .named("w0219")
                       .pressMode(1));
    rows.push_back(widget(list + 7, EWidget::Panel, parent, labelX, 195, labelWidth, 32,
                          "script list, label",
                          (std::string("N: k1, text \"") + label + "\" L/M+ black f3").c_str()));
}

constexpr const char* ListEsc = "N: k4, fill light-grey, bitmap `ESC` C/M; P: k6, fill pale-cyan";

Layout::SPage mainMenu()
{
    return {
        page("main menu", "plain")
            .onShow(SrcPage::subMode<1>)
            .onShow(SrcPage::setParameter<PARI::TAV_UPPER_THREAD_MONITOR_IS_ON, 1>),
        // Under "7": shows where the embroidery module is missing.
        tile(2, 12, 132, BlankTile),
        widget(3, EWidget::Panel, 1, 10, 3, 300, 24, "main menu, title",
               R"(title bar "Service - Program")"),
        groupTile(4, 112, 36, "2", "AS0-2"),
        groupTile(5, 212, 36, "3", "AS0-3"),
        groupTile(6, 112, 84, "5", "AS0-4"),
        groupTile(7, 212, 84, "6", "AS0-5"),
        groupTile(8, 12, 132, "7", "AS0-6", ePicture, true)
            .bind(SModel::logic(SrcPage::subSystemPresent<SrcPage::EMC>)),
        groupTile(9, 212, 180, "Service Scripts", nullptr, ePicture, true)
            .bind(SModel::logic(SrcPage::debugState)),
        groupTile(10, 112, 180, "11 Check-Out", nullptr)
            .onClick(SrcPage::runScript, CheckOutScript),
        tile(11, 212, 132, BlankTile),
        tile(12, 12, 180, BlankTile),
        groupTile(13, 12, 36, "1", "AS0-1", eModelPicture),
        groupTile(14, 12, 84, "4", "SRC_SIGNALS"),
        groupTile(15, 112, 132, "8", "FOOTCONTROLWIRELESS", ePicture, true)
            .bind(SModel::logic(SrcPage::subSystemPresent<SrcPage::WFC>)),
    };
}

// Card 6: 1 page, 2 ESC, 3 list, 4 to 7 its rows, 8 up, 9 down, 10 label.
Layout::SPage runningList()
{
    Layout::SPage rows{
        page("script list", "N: k1, fill yellow").onShow(SrcPage::subMode<1>),
        widget(2, EWidget::ActionButton, 1, 273, 196, 40, 35, "script list, ESC", ListEsc),
    };
    addScriptList(rows, 3, 1, runningScriptList, 196, 7, 124, "servicescripts.zip");
    return rows;
}

// Card 7: 1 page, 2 its deck; 3 the list card: 4 ESC, 5 list, 6 to 9 its rows, 10 up, 11 down,
// 12 label; 13 the script card: 14 ESC, 15 the chosen script, 16 its start/stop key.
Layout::SPage choosingList()
{
    Layout::SPage rows{
        page("second script list", "N: k1, fill yellow").onShow(SrcPage::subMode<1>),
        widget(2, EWidget::CardDeck, 1, 0, 0, 320, 234, "script deck", "plain").asContainer(),
        widget(3, EWidget::Panel, 2, 0, 0, 320, 234, "list card", "N: k1, fill yellow")
            .asContainer()
            .onShow(SrcPage::subMode<1>),
        widget(4, EWidget::ActionButton, 3, 273, 195, 40, 35, "list card, ESC", ListEsc),
    };
    // The label names the other archive, though the list shows "servicescripts.zip".
    addScriptList(rows, 5, 3, sharedScriptList, 195, 3, 164, "servicescriptsstandard.zip");
    rows.push_back(
        widget(13, EWidget::Panel, 2, 0, 0, 320, 234, "script card", "N: k1, fill yellow")
            .asContainer());
    rows.push_back(
        widget(14, EWidget::ActionButton, 13, 273, 195, 40, 35, "script card, ESC", ListEsc));
    rows.push_back(widget(15, EWidget::Panel, 13, 10, 104, 303, 68, "script card, script",
                          "N: k2, fill silver, frame black, model bitmap none L3/M+, model text "
                          "C/M+ black f3")
                       .bind(SModel::logic(chosenScript)));
    rows.push_back(widget(16, EWidget::ValueButton, 13, 132, 22, 50, 50, "script card, start",
                          "N: k4, fill silver, bitmap none C/M; P: k6, fill pale-cyan, bitmap "
                          "none C/M")
                       .bind(SModel::logic(chosenScriptStartStop)));
    return rows;
}

// The bright and dark screens: the page's frame colour around the whole window area, OK and ESC.
Layout::SPage plainScreen(const char* look)
{
    return {
        page("plain screen", look),
        widget(2, EWidget::ActionButton, 1, 223, 196, 40, 35, "plain screen, OK",
               "bitmap button `OK`")
            .onClick(SrcPage::confirmOK),
        widget(3, EWidget::ActionButton, 1, 273, 196, 40, 35, "plain screen, ESC",
               "bitmap button `ESC`")
            .onClick(SrcPage::confirmCancel),
    };
}

} // namespace ServiceMain

CUIWinServiceGroups::SGroup CUIWinServiceGroups::main()
{
    using namespace ServiceMain;
    return {
        {Layout::menuPage(0), mainMenu()},
        {Layout::menuPage(6), runningList()},
        {Layout::menuPage(7), choosingList()},
        {Layout::menuPage(10),
         {page("placeholder", R"(N: k1, fill silver, text "Not Yet Implemented!" C/M+ red f3)"),
          widget(2, EWidget::ActionButton, 1, 273, 196, 40, 35, "placeholder, ESC",
                 "bitmap toggle `ESC`")}},
        // AVBrightscreen
        {Layout::testPage(29), plainScreen("N: k2, fill white, frame red")},
        // AVDarkscreen
        {Layout::testPage(30), plainScreen("N: k2, fill black, frame white")},
        // UserSewing: shown only until the sewing sub-application takes the screen over.
        {Layout::testPage(88),
         {page("user sewing", "plain"),
          widget(2, EWidget::ActionButton, 1, 273, 196, 40, 35, "user sewing, ESC",
                 "model bitmap button `ESC`")
              .bind(SModel::logic(SrcPage::cancelConfirmationModel))
              .onClick(SrcPage::confirmCancel),
          widget(3, EWidget::Panel, 1, 14, 71, 294, 50, "user sewing, message",
                 R"(N: k2, fill cream, text "Loading stitch program..." C/M+ black f3)")}},
    };
}

} // namespace UICKR7

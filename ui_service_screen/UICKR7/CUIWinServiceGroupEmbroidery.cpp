// The embroidery group (7): its menu and the embroidery module's pages.
//
// Menu card 1 holds the group deck with three cards: 0 the group menu, 1 page 7k (the hoop row,
// shown only while the module reports no recognised hoop) and 2 page 7b (the module's version,
// purchase date and operation times, two cards paged by arrows). Tiles "b" and "k" only turn the
// group deck; the other tiles ask for their sub-mode, whose test page the window then shows.
// "i" and "j" ask for sub-modes the embroidery screens serve: the service window has no page for
// them. The group menu asks for Idle whenever it shows.
//
// The test pages: 7a (the interface test, OK and ESC by the confirmation models), 7c and 7d (an
// axis sensor's lamp on the hoop model's sensor flag), 7e to 7g (the motor tests with a status
// panel), 7h (the reference point jogged in steps of 5 with eight keys, kept by OK, discarded by
// ESC; the jog pad only for the large oval hoop) and 7l to 7o (the standard test page).
//
// The hoop model belongs to the embroidery user interface. A window built while there is none
// binds a stand-in that reports no hoop, so the lamps stay off and neither the hoop row nor the
// jog pad shows; a window built later takes the hoop model then.
//
// Each page is its table: row 1 its panel, then its widgets numbered from 2 in build order. The
// group menu's ESC goes back to the main menu through the navigation list.
#include "parameters/PARI/EParameterId.h"
#include "ui_service_screen/UICKR7/CUIWinServiceHoopModels.h"
#include "ui_service_screen/UICKR7/CUIWinServiceLayout.h"
#include "ui_service_screen/UICKR7/CUIWinServiceLooks.h"
#include "ui_service_screen/UICKR7/CUIWinServicePageLogic.h"
#include "ui_service_screen/UICKR7/CUIWinServiceTestPage.h"
#include "ui_utilities/UICUtil/CUIActionAlterParameterFactory.h"
#include "ui_utilities/UICUtil/CUIActionEditParameter.h"
#include "ui_utilities/UICUtil/CUIActionParamApplyAndSave.h"
#include "ui_utilities/UICUtil/CUIActionParamClearSettings.h"

#include <string>

namespace UICKR7
{

// Named, as the other sources of the window are built in one unit with this one.
namespace ServiceEmbroidery
{

using Layout = CUIWinServiceLayout;

SLook look(const char* column)
{
    return CUIWinServiceLooks::look("embroidery page", column);
}

// ---- models and actions

// The hoop model's bindings, null-safe (CUIWinServiceHoopModels).
UICEby::CUICEbyModelHoop* handedOutHoop()
{
    return UICSrc::CUICSrcWinService::getModelHoop();
}
UIF::CUIFPresentationModel* hoopModel(UICI::IUIWinAdapter&)
{
    return CUIWinServiceHoopModels::selectedHoop(handedOutHoop());
}
UIF::CUIFPresentationModel* hoopRecognised(UICI::IUIWinAdapter&)
{
    return CUIWinServiceHoopModels::hoopRecognised(handedOutHoop());
}
UIF::CUIFPresentationModel* xSensor(UICI::IUIWinAdapter&)
{
    return CUIWinServiceHoopModels::xSensor(handedOutHoop());
}
UIF::CUIFPresentationModel* ySensor(UICI::IUIWinAdapter&)
{
    return CUIWinServiceHoopModels::ySensor(handedOutHoop());
}

UIF::IUIFActionCB* editPurchaseDate(UICI::IUIWinAdapter&)
{
    return new UICUtil::CUIActionEditParameter(PARI::EBY_MODULE_PURCHASE_DATE);
}

UIF::IUIFActionCB* applyAndSave(UICI::IUIWinAdapter& window)
{
    return SrcPage::handedOut(SrcPage::srcWin(window).getActionParamApplyAndSave(),
                              "apply-and-save action");
}
UIF::IUIFActionCB* clearSettings(UICI::IUIWinAdapter& window)
{
    return SrcPage::handedOut(SrcPage::srcWin(window).getActionParamClearSettings(),
                              "clear-settings action");
}

// A jog key: the change requests of the last published values plus the deltas (an id of -1 is
// left out).
template <int IdA, int DeltaA, int IdB, int DeltaB>
UIF::IUIFActionCB* jog(UICI::IUIWinAdapter& window)
{
    UICUtil::CUIActionAlterParameterFactory* factory = SrcPage::handedOut(
        SrcPage::srcWin(window).getAlterParameterFactory(), "alter-parameter factory");
    return factory->createIncrementAction(IdA, static_cast<float>(DeltaA), IdB,
                                          static_cast<float>(DeltaB));
}

// ---- menu card 1

constexpr int GroupDeck = 2;
constexpr int InfoDeck = 59;
constexpr int HoopRowDeck = 23;
constexpr int HoopCardDeck = 24;

SWidget tile(int number, int16_t x, int16_t y, const char* family, const char* letter,
             const char* picture)
{
    const std::string column = std::string(family) + " \"" + letter + "\" `" + picture + "`";
    return SWidget(number, EWidget::ActionButton, 3, x, y, 55, 50).look(look(column.c_str()));
}

SWidget titleBar(int number, int parent, int16_t y, uint16_t height, const char* title)
{
    const std::string column = std::string("title bar \"") + title + "\"";
    return SWidget(number, EWidget::Panel, parent, 10, y, 300, height).look(look(column.c_str()));
}

SWidget escKey(int number, int parent)
{
    return SWidget(number, EWidget::ActionButton, parent, 273, 196, 40, 35)
        .look(look("bitmap button `ESC`"));
}

void groupMenu(Layout::SPage& t)
{
    using SrcPage::subMode;
    const char* const selectable = "selectable menu tile";
    const char* const plain = "menu tile";
    t.push_back(SWidget(3, EWidget::Panel, GroupDeck, 0, 0, 320, 234)
                    .asContainer()
                    .look(look("N: k1; P: k2, fill yellow, frame black; S: k2, fill red, frame "
                               "black"))
                    .onShow(subMode<1>));
    t.push_back(tile(4, 252, 85, selectable, "j", "USEREMBROIDERY").onClick(subMode<124>));
    t.push_back(tile(5, 12, 138, selectable, "k", "SRC_DETECTHOOP").selectsPage(GroupDeck, 1));
    t.push_back(tile(6, 73, 138, selectable, "l", "SRC_EBYPOSITIONTESTY").onClick(subMode<128>));
    t.push_back(tile(7, 252, 138, selectable, "o", "SRC_BELTX").onClick(subMode<125>));
    // ESC: the main menu, through the navigation list.
    t.push_back(escKey(8, 3));
    t.push_back(tile(9, 132, 32, plain, "c", "AS6-C").onClick(subMode<115>));
    t.push_back(tile(10, 192, 32, plain, "d", "AS6-D").onClick(subMode<116>));
    t.push_back(tile(11, 252, 32, plain, "e", "AS6-E").onClick(subMode<117>));
    t.push_back(tile(12, 12, 85, plain, "f", "AS6-F").onClick(subMode<118>));
    t.push_back(tile(13, 73, 85, plain, "g", "AS6-G").onClick(subMode<119>));
    t.push_back(tile(14, 132, 85, plain, "h", "AS6-H").onClick(subMode<120>));
    t.push_back(tile(15, 73, 32, plain, "b", "AS6-A").selectsPage(GroupDeck, 2));
    t.push_back(tile(16, 192, 85, plain, "i", "AS6-I").onClick(subMode<123>));
    t.push_back(tile(17, 12, 32, plain, "a", "AS5-L").onClick(subMode<53>));
    t.push_back(tile(18, 192, 138, selectable, "n", "SRC_BELTY").onClick(subMode<126>));
    t.push_back(titleBar(19, 3, 3, 24, "7 Embroidery"));
    t.push_back(tile(20, 132, 138, selectable, "m", "SRC_EBYPOSITIONTESTX").onClick(subMode<127>));
}

// Page 7k: the hoop-row deck (card 0 the hoop-card deck, card 1 empty) over whether a hoop is
// recognised, the hoop-card deck over the selected hoop, one card per hoop with its picture green.
void hoopPage(Layout::SPage& t)
{
    static const char* const Pictures[] = {"SMALLHOOP_INFO", "MIDDLEHOOP_INFO", "OVALHOOP_INFO",
                                           "VASTOHOOP_INFO", "KOLOSHOOP_INFO"};
    static const int16_t Places[] = {10, 69, 129, 189, 249};
    t.push_back(
        SWidget(21, EWidget::Panel, GroupDeck, 0, 0, 320, 234).asContainer().look(look("plain")));
    t.push_back(escKey(22, 21).selectsPage(GroupDeck, 0));
    t.push_back(SWidget(HoopRowDeck, EWidget::CardDeck, 21, 5, 100, 310, 70)
                    .asContainer()
                    .look(look("plain"))
                    .bind(SModel::logic(hoopRecognised)));
    t.push_back(SWidget(HoopCardDeck, EWidget::CardDeck, HoopRowDeck, 0, 0, 310, 70)
                    .asContainer()
                    .look(look("plain"))
                    .bind(SModel::logic(hoopModel)));
    int number = HoopCardDeck + 1;
    for (int card = 0; card < 5; ++card)
    {
        const int panel = number++;
        t.push_back(SWidget(panel, EWidget::Panel, HoopCardDeck, 0, 0, 310, 70)
                        .asContainer()
                        .look(look("plain")));
        for (int hoop = 0; hoop < 5; ++hoop)
        {
            const std::string column =
                hoop == card ? std::string("N: k7, fill green, bitmap `") + Pictures[hoop] + "` C/M"
                             : std::string("lamp `") + Pictures[hoop] + "`";
            t.push_back(SWidget(number++, EWidget::Panel, panel, Places[hoop], 2, 55, 65)
                            .look(look(column.c_str())));
        }
    }
    t.push_back(SWidget(55, EWidget::Panel, HoopRowDeck, 0, 0, 310, 70).look(look("plain")));
    t.push_back(SWidget(56, EWidget::Panel, 21, 135, 35, 55, 50)
                    .look(look(R"(N: k2, fill yellow, bitmap `SRC_DETECTHOOP` C/M, text "k" L5/T+ )"
                               R"(text-blue f3; S: k4, text "k" C/M+ black f2)")));
    t.push_back(titleBar(57, 21, 3, 24, "7k Hoop Recognition"));
}

SWidget valueField(int number, int parent, int16_t y, const char* text, int id)
{
    const std::string column = std::string("value field \"") + text + "\"";
    return SWidget(number, EWidget::Panel, parent, 4, y, 311, 24)
        .look(look(column.c_str()))
        .bind(SModel::parameter(id));
}

// Page 7b: the module-information deck, "Version" and "Operation Times", with its arrows.
void modulePage(Layout::SPage& t)
{
    t.push_back(
        SWidget(58, EWidget::Panel, GroupDeck, 0, 0, 321, 234).asContainer().look(look("plain")));
    t.push_back(SWidget(InfoDeck, EWidget::CardDeck, 58, 0, 0, 320, 195)
                    .asContainer()
                    .look(look("plain"))
                    .scrollKeys(69, 70));
    t.push_back(
        SWidget(60, EWidget::Panel, InfoDeck, 0, 0, 320, 195).asContainer().look(look("plain")));
    t.push_back(titleBar(61, 60, 4, 18, "7b) Version"));
    t.push_back(
        valueField(62, 60, 54, "EMB Application Version:", PARI::EBY_MODULE_APPLICATIONVERSION));
    t.push_back(SWidget(63, EWidget::ActionButton, 60, 4, 86, 311, 40)
                    .look(look(R"(N: k4, fill yellow, text "Purchase Date [MMDDYYYY]" L10/M+ )"
                               R"(black f2, model text L10/M+ blue f2; P: k6, fill pale-cyan, )"
                               R"(text "Purchase Date [MMDDYYYY]" L10/M+ black f2, model text )"
                               R"(L10/M+ blue f2)"))
                    .bind(SModel::parameter(PARI::EBY_MODULE_PURCHASE_DATE))
                    .onClick(editPurchaseDate)
                    .named("w4706"));
    t.push_back(
        SWidget(64, EWidget::Panel, InfoDeck, 0, 0, 320, 195).asContainer().look(look("plain")));
    t.push_back(titleBar(65, 64, 4, 18, "7b) Operation Times (Attach Module)"));
    t.push_back(valueField(66, 64, 46, "Time Power On:", PARI::EBY_MODULE_TIME_POWER_ON));
    t.push_back(valueField(67, 64, 75, "Time Standby:", PARI::EBY_MODULE_TIME_STANDBY));
    t.push_back(valueField(68, 64, 104, "Time Working:", PARI::EBY_MODULE_TIME_WORKING));
    t.push_back(SWidget(69, EWidget::ActionButton, 58, 108, 196, 40, 35)
                    .look(look("model bitmap key `PREVIOUS_PAGE_ENABLED` (disabled "
                               "`PREVIOUS_PAGE_DISABLED`)"))
                    .pressMode(1));
    t.push_back(SWidget(70, EWidget::ActionButton, 58, 168, 196, 40, 35)
                    .look(look("model bitmap key `NEXT_PAGE_ENABLED` (disabled "
                               "`NEXT_PAGE_DISABLED`)"))
                    .pressMode(1));
    t.push_back(escKey(71, 58).selectsPage(GroupDeck, 0));
}

Layout::SPage embroideryMenu()
{
    Layout::SPage t{
        SWidget(1, EWidget::Panel, 0, 0, 0, 320, 234).asContainer().look(look("N: k2")),
        SWidget(GroupDeck, EWidget::CardDeck, 1, 0, 0, 320, 234)
            .asContainer()
            .look(look("N: k1; S: k2, fill red, frame black")),
    };
    groupMenu(t);
    hoopPage(t);
    modulePage(t);
    return t;
}

// ---- the test pages

// The parts of the test pages, each row with its number and parent.
SWidget pageTitle(int number, const char* title, int16_t y = 8)
{
    return titleBar(number, 1, y, 30, title);
}
SWidget startKey(int number, const char* tileLook, int16_t x = 132, int16_t y = 41)
{
    return SWidget(number, EWidget::ValueButton, 1, x, y, 55, 50)
        .bind(SModel::logic(SrcPage::startStopModel))
        .look(look(tileLook));
}
SWidget statusLine(int number)
{
    return SWidget(number, EWidget::Panel, 1, 0, 194, 218, 40)
        .bind(SModel::logic(SrcPage::scriptRunner))
        .look(look("model text"));
}
// OK and ESC always shown.
SWidget okKey(int number)
{
    return SWidget(number, EWidget::ActionButton, 1, 223, 196, 40, 35)
        .look(look("bitmap button `OK`"))
        .onClick(SrcPage::confirmOK);
}
SWidget cancelKey(int number)
{
    return SWidget(number, EWidget::ActionButton, 1, 273, 196, 40, 35)
        .look(look("bitmap button `ESC`"))
        .onClick(SrcPage::confirmCancel);
}

Layout::SPage interfacePage()
{
    return {
        Layout::card(),
        pageTitle(2, "7a Embroidery Interface"),
        SWidget(3, EWidget::ActionButton, 1, 223, 196, 40, 35)
            .bind(SModel::logic(SrcPage::okConfirmationModel))
            .look(look("model bitmap button `OK`"))
            .onClick(SrcPage::confirmOK),
        SWidget(4, EWidget::ActionButton, 1, 273, 196, 40, 35)
            .bind(SModel::logic(SrcPage::cancelConfirmationModel))
            .look(look("model bitmap button `ESC`"))
            .onClick(SrcPage::confirmCancel),
        startKey(5, R"(lit menu tile "a" `AS5-L`)"),
        statusLine(6),
    };
}

// The lamp of an axis sensor: cream with OFF, green with ON while the module reports it OK.
SWidget sensorLamp(int number, const char* text, ModelFactory sensor)
{
    const std::string t = std::string("text \"") + text + "\" C/M+ black ";
    const std::string column = "N: k7, fill cream, model bitmap `OFF` L4/M+, " + t +
                               "f3, model text C/M+ black f2; P: k7, fill green, frame mid-grey, "
                               "model bitmap `ON` L4/M+, " +
                               t + "f2, model text C/M+ black f2";
    return SWidget(number, EWidget::Panel, 1, 12, 112, 294, 50)
        .bind(SModel::logic(sensor))
        .look(look(column.c_str()));
}

Layout::SPage xAxisPage()
{
    return {
        Layout::card(),
        pageTitle(2, "7c Check Embroidery X-Axis"),
        okKey(3),
        cancelKey(4),
        startKey(5, R"(lit menu tile "c" `AS6-C`)"),
        sensorLamp(6, "X-Axis Sensor OK", xSensor),
        statusLine(7),
    };
}

// Its title and start key sit higher than on the other pages, the key further right.
Layout::SPage yAxisPage()
{
    return {
        Layout::card(),
        pageTitle(2, "7d Check Embroidery y-Axis", 4),
        okKey(3),
        cancelKey(4),
        statusLine(5),
        startKey(6, R"(lit menu tile "d" `AS6-D`)", 134, 37),
        sensorLamp(7, "Y-Axis Sensor OK", ySensor),
    };
}

// 7e, 7f and 7g: the script's text in a cream status panel, no status line.
Layout::SPage motorPage(const char* title, const char* tileLook)
{
    return {
        Layout::card(),
        pageTitle(2, title),
        okKey(3),
        cancelKey(4),
        SWidget(5, EWidget::Panel, 1, 12, 112, 295, 50)
            .bind(SModel::logic(SrcPage::scriptRunner))
            .look(look("N: k7, fill cream, model text C/M+ black f3")),
        startKey(6, tileLook),
    };
}

// 7h: OK keeps the jogged offsets (saved), ESC drops them; the jog pad shows only while the large
// oval hoop is selected.
Layout::SPage referencePointPage()
{
    using PARI::EBY_MODULE_CORRECTION_OFFSET_X;
    using PARI::EBY_MODULE_CORRECTION_OFFSET_Y;
    constexpr int X = EBY_MODULE_CORRECTION_OFFSET_X;
    constexpr int Y = EBY_MODULE_CORRECTION_OFFSET_Y;
    auto key = [](int number, int16_t x, int16_t y, const char* picture, ActionFactory action) {
        const std::string column =
            std::string("N: k4, fill yellow, model bitmap `") + picture + "` C/M; P: k6, fill cyan";
        return SWidget(number, EWidget::ActionButton, 9, x, y, 40, 40)
            .look(look(column.c_str()))
            .onClick(action)
            .pressMode(1);
    };
    return {
        Layout::card(),
        pageTitle(2, "7h Calibrate Embroidery Reference Point"),
        okKey(3).onClick(applyAndSave),
        cancelKey(4).onClick(clearSettings),
        SWidget(5, EWidget::Panel, 1, 0, 41, 320, 150).asContainer().look(look("plain")),
        SWidget(6, EWidget::Panel, 5, 0, 54, 320, 23)
            .look(look(R"(N: k1, text "Please Attach The Oval Hoop And The Template Var. 00 )"
                       R"((Blue)." C/M+ black f3)")),
        SWidget(7, EWidget::Panel, 5, 132, 2, 55, 50)
            .look(look("N: k2, fill yellow, bitmap `AS6-H` C/M")),
        SWidget(8, EWidget::CardDeck, 5, 0, 0, 320, 150)
            .asContainer()
            .look(look("N: k1, fill silver, model text C/M+ black f2"))
            .bind(SModel::logic(hoopModel))
            .selectMode(1),
        SWidget(9, EWidget::Panel, 8, 0, 0, 320, 150)
            .asContainer()
            .look(look("plain"))
            .userValue(2.0f),
        key(10, 92, 4, "AS6-H2", jog<Y, 5, X, -5>),
        key(11, 139, 4, "AS6-H3", jog<Y, 5, -1, 0>),
        key(12, 186, 4, "AS6-H4", jog<Y, 5, X, 5>),
        key(13, 92, 50, "AS6-H5", jog<X, -5, -1, 0>),
        key(14, 186, 50, "AS6-H7", jog<X, 5, -1, 0>),
        key(15, 92, 96, "AS6-H8", jog<Y, -5, X, -5>),
        key(16, 139, 96, "AS6-H9", jog<Y, -5, -1, 0>),
        key(17, 186, 96, "AS6-H10", jog<Y, -5, X, 5>),
        SWidget(18, EWidget::Panel, 9, 138, 49, 42, 42).look(look("N: k2, bitmap `AS6-H` C/M")),
    };
}

} // namespace ServiceEmbroidery

CUIWinServiceGroups::SGroup CUIWinServiceGroups::embroidery()
{
    using Layout = CUIWinServiceLayout;
    using Page = CUIWinServiceTestPage;
    using namespace ServiceEmbroidery;
    return {
        // "7 Embroidery", "7k Hoop Recognition", "7b) Version"
        {Layout::menuPage(1), embroideryMenu()},
        // InterfaceEmbroidery
        {Layout::testPage(53), interfacePage()},
        // SensorEbyXAxis
        {Layout::testPage(115), xAxisPage()},
        // SensorEbyYAxis
        {Layout::testPage(116), yAxisPage()},
        // TestEbyStepperMotors
        {Layout::testPage(117),
         motorPage("7e Test Embroidery Motors", R"(lit menu tile "e" `AS6-E`)")},
        // TestEbyStepperMotorX
        {Layout::testPage(118),
         motorPage("7f Test Embroidery Motor X", R"(lit menu tile "f" `AS6-F`)")},
        // TestEbyStepperMotorY
        {Layout::testPage(119),
         motorPage("7g Test Embroidery Motor Y", R"(lit menu tile "g" `AS6-G`)")},
        // CalibrateEbyReferencePoint
        {Layout::testPage(120), referencePointPage()},
        // EbyAdjustBeltXTension
        {Layout::testPage(125),
         Page::page({"7o Belt Tension", R"(lit menu tile "o" `SRC_BELTX`)", "Belt-X Tension"})},
        // EbyAdjustBeltYTension
        {Layout::testPage(126),
         Page::page({"7n Belt Tension", R"(lit menu tile "n" `SRC_BELTY`)", "Belt-Y Tension"})},
        // EbyPositionTestX
        {Layout::testPage(127),
         Page::page({"7m Position Test X", R"(lit menu tile "m" `SRC_EBYPOSITIONTESTX`)",
                     "Position Test X"})},
        // EbyPositionTestY
        {Layout::testPage(128),
         Page::page({"7l Position Test Y", R"(lit menu tile "l" `SRC_EBYPOSITIONTESTY`)",
                     "Position Test Y"})},
    };
}

} // namespace UICKR7

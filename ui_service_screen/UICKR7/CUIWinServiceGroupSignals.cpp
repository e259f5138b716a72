// The signals group (4): its menu and the pages of the operator inputs (the knobs, the keys, the
// start-stop unit, the foot control) and of the signal paths beyond them (upper thread, ZLT sensor,
// main-crank signals, speaker, USB host, basting magnet, presser-foot interface); the optical foot
// sensor page has a file of its own.
//
// The menu card (3) holds its title and a one-card group deck whose card asks for sub-mode Idle
// whenever it shows; that card holds ESC, the one-card tile deck with its two page arrows (both
// disabled) and the thirteen tiles. Page 4a lets each knob fill a bar while it shows (a value
// mapping pushed onto the knob's stack when shown, popped when hidden); 4b shows one indicator per
// virtual function, lit while the function's first key is held; 4c and 4d start their script when
// shown; 4g's "g" starts and then steps its test, with a status deck on the test state; 4i turns
// the test sound on and off with its two-card speaker deck; 4j and 4k start and stop their script
// with their tile; 4j, 4k and 4m show OK and ESC by the confirmation models.
//
// Each page is its table: row 1 its panel, then its widgets numbered from 2 in build order. The
// menu's ESC, its arrows and the speaker deck's buttons go through the navigation list.
#include "parameters/PARI/EParameterId.h"
#include "ui_framework/UIF/CUIFBarGraph.h"
#include "ui_framework/UIF/CUIFDefaultValueModel.h"
#include "ui_service_screen/UICKR7/CUIWinServiceLayout.h"
#include "ui_service_screen/UICKR7/CUIWinServiceLooks.h"
#include "ui_service_screen/UICKR7/CUIWinServicePageLogic.h"
#include "ui_utilities/UICUtil/CUIAudioOutputDevice.h"
#include "ui_utilities/UICUtil/CUIManualIncrementEncoder.h"
#include "ui_utilities/UICUtil/CUIModelKeyState.h"

#include <string>

namespace UICKR7
{

// Named, as the other sources of the window are built in one unit with this one.
namespace ServiceSignals
{

using Layout = CUIWinServiceLayout;

SLook look(const char* column)
{
    return CUIWinServiceLooks::look("signals page", column);
}

// ---- models and actions of the pages

// Show: the start/stop model set to 1, which asks for "eStart" of the page's test.
UIF::IUIFActionCB* startTest(UICI::IUIWinAdapter& window)
{
    return new UIF::CUIFActionSelectValue(SrcPage::srcWin(window).getModelStartStop(), 1.0F);
}

// A deck with one card: its own selector whose maximum is its minimum.
UIF::CUIFPresentationModel* oneCardSelector(UICI::IUIWinAdapter&)
{
    auto* model = new UIF::CUIFDefaultValueModel();
    model->setMaximum(model->getMinimum());
    return model;
}

// The key-state model of a virtual function: enabled while a key is mapped to it, highlighted
// while that key is held.
template <int Function> UIF::CUIFPresentationModel* keyState(UICI::IUIWinAdapter& window)
{
    return SrcPage::handedOut(SrcPage::srcWin(window).createModelKeyStateByFunction(Function),
                              "key-state model");
}

UIF::CUIFPresentationModel* footControlPosition(UICI::IUIWinAdapter& window)
{
    return SrcPage::handedOut(SrcPage::srcWin(window).getModelFootControlPosition(),
                              "foot-control position model");
}
UIF::CUIFPresentationModel* footControlKickBack(UICI::IUIWinAdapter& window)
{
    return SrcPage::handedOut(SrcPage::srcWin(window).getModelFootControlKickBack(),
                              "foot-control kick-back model");
}
UIF::CUIFPresentationModel* zltDirection(UICI::IUIWinAdapter& window)
{
    return SrcPage::handedOut(SrcPage::srcWin(window).getModelZLTDirection(),
                              "ZLT direction model");
}
UIF::CUIFPresentationModel* startStepModel(UICI::IUIWinAdapter& window)
{
    return SrcPage::handedOut(SrcPage::srcWin(window).getModelStartStep(), "start/step model");
}
UIF::CUIFPresentationModel* testStateModel(UICI::IUIWinAdapter& window)
{
    return SrcPage::handedOut(SrcPage::srcWin(window).getModelState(), "test-state model");
}

// The bar's own model: show sets it to 0, then pushes a value mapping of the knob onto it (160
// degrees sweep the bar, no grid); hide pops it. Without an encoder map nothing is attached.
UIF::CUIFValueModel* barModel(UIF::CUIFWidget* widget)
{
    auto* bar = dynamic_cast<UIF::CUIFBarGraph*>(widget);
    TCSI_ASSERT_TEXT(bar != nullptr, "a knob's mapping given to a widget that is no bar");
    return bar->getValueModel();
}
UIF::IUIFActionCB* emptyBar(UICI::IUIWinAdapter&, UIF::CUIFWidget* widget)
{
    return new UIF::CUIFActionSelectValue(barModel(widget), 0.0F);
}
template <int Knob>
UIF::IUIFActionCB* pushKnob(UICI::IUIWinAdapter& window, UIF::CUIFWidget* widget)
{
    UICUtil::CUIManualIncrementEncoder::CMIEMapAction* map =
        SrcPage::srcWin(window).getMIEMapAction();
    return map != nullptr ? map->pushValueAction(Knob, barModel(widget), 160.0F, 0.0F) : nullptr;
}
template <int Knob> UIF::IUIFActionCB* popKnob(UICI::IUIWinAdapter& window, UIF::CUIFWidget*)
{
    UICUtil::CUIManualIncrementEncoder::CMIEMapAction* map =
        SrcPage::srcWin(window).getMIEMapAction();
    return map != nullptr ? map->popAction(Knob) : nullptr;
}

// The test sound on (10) or off (11); none without an audio output device.
template <int Sound> UIF::IUIFActionCB* sound(UICI::IUIWinAdapter&, UIF::CUIFWidget*)
{
    return UICUtil::CUIAudioOutputDevice::createPlaySoundAction(Sound);
}
// Show of the speaker deck: its first card, the start button.
UIF::IUIFActionCB* firstCard(UICI::IUIWinAdapter&, UIF::CUIFWidget* widget)
{
    auto* deck = dynamic_cast<UIF::CUIFCardDeck*>(widget);
    TCSI_ASSERT_TEXT(deck != nullptr, "the speaker deck's show action given to no deck");
    return new UIF::CUIFActionSelectValue(deck->getValueModel(),
                                          deck->getValueModel()->getMinimum());
}

// ---- rows the pages share

SWidget pagePanel()
{
    return Layout::card();
}
SWidget titleBar(int number, const char* title, int16_t y = 8, uint16_t height = 30)
{
    const std::string column = std::string("title bar \"") + title + "\"";
    return SWidget(number, EWidget::Panel, 1, 10, y, 300, height).look(look(column.c_str()));
}
SWidget tileLabel(int number, const char* letter, const char* picture)
{
    const std::string column = std::string("tile label \"") + letter + "\" `" + picture + "`";
    return SWidget(number, EWidget::Panel, 1, 132, 41, 55, 50).look(look(column.c_str()));
}
// OK and ESC always shown (their own models) or shown by the confirmation models.
SWidget okButton(int number, bool byModel = false)
{
    SWidget row = SWidget(number, EWidget::ActionButton, 1, 223, 196, 40, 35)
                      .look(look(byModel ? "model bitmap button `OK`" : "bitmap button `OK`"))
                      .onClick(SrcPage::confirmOK);
    if (byModel)
        row.bind(SModel::logic(SrcPage::okConfirmationModel));
    return row;
}
SWidget escButton(int number, bool byModel = false)
{
    SWidget row = SWidget(number, EWidget::ActionButton, 1, 273, 196, 40, 35)
                      .look(look(byModel ? "model bitmap button `ESC`" : "bitmap button `ESC`"))
                      .onClick(SrcPage::confirmCancel);
    if (byModel)
        row.bind(SModel::logic(SrcPage::cancelConfirmationModel));
    return row;
}
// The lamp of a bool parameter: cream with OFF at the left, green with ON.
SWidget lamp(int number, int16_t x, int16_t y, int id, const char* text, const char* pressedFont)
{
    const std::string t = std::string("text \"") + text + "\" C/M+ black ";
    const std::string column = "N: k7, fill cream, model bitmap `OFF` L4/M+, " + t +
                               "f3; P: k7, fill green, model bitmap `ON` L4/M+, " + t + pressedFont;
    return SWidget(number, EWidget::Panel, 1, x, y, 294, 50)
        .bind(SModel::parameter(id))
        .look(look(column.c_str()));
}
// The lit tile of a page: a value button on a test model, cyan while the test runs.
SWidget litTile(int number, const char* letter, const char* picture, ModelFactory model)
{
    const std::string l = std::string("\"") + letter + "\"";
    const std::string b = std::string("`") + picture + "`";
    const std::string column = "N: k4, fill yellow, bitmap " + b + " C/M, text " + l +
                               " L5/T+ text-blue f3; P: k6, fill cyan, bitmap " + b +
                               " C/M, text " + l + " L5/T+ text-blue f3; S: k4, text " + l +
                               " C/M+ black f2, model text C/M+ black f2";
    return SWidget(number, EWidget::ValueButton, 1, 132, 41, 55, 50)
        .bind(SModel::logic(model))
        .look(look(column.c_str()));
}
SWidget statusLine(int number)
{
    return SWidget(number, EWidget::Panel, 1, 0, 194, 218, 40)
        .bind(SModel::logic(SrcPage::scriptRunner))
        .look(look("model text"));
}

// ---- the menu

SWidget menuTile(int number, int16_t x, int16_t y, const char* letter, const char* picture,
                 UIF::IUIFActionCB* (*subMode)(UICI::IUIWinAdapter&))
{
    const std::string column = std::string("menu tile \"") + letter + "\" `" + picture + "`";
    return SWidget(number, EWidget::ActionButton, 6, x, y, 55, 50)
        .look(look(column.c_str()))
        .onClick(subMode);
}
// A tile of the menu whose face is written out: its letter at the top left beside its picture.
SWidget ownTile(int number, int16_t x, int16_t y, const char* letter, const char* picture,
                UIF::IUIFActionCB* (*subMode)(UICI::IUIWinAdapter&))
{
    const std::string l = std::string("\"") + letter + "\"";
    std::string column = "N: k4, fill yellow, ";
    if (picture != nullptr)
        column += std::string("bitmap `") + picture + "` C/M, text " + l + " L2/T+ text-blue f3";
    else
        column += "text " + l + " L5/T+ text-blue f3";
    column += "; P: k6, frame mid-grey, text " + l + " C/M+ black f2";
    SWidget row =
        SWidget(number, EWidget::ActionButton, 6, x, y, 55, 50).look(look(column.c_str()));
    if (subMode != nullptr)
        row.onClick(subMode);
    return row;
}

Layout::SPage signalsMenu()
{
    using SrcPage::subMode;
    return {
        SWidget(1, EWidget::Panel, 0, 0, 0, 320, 234).asContainer().look(look("plain")),
        SWidget(2, EWidget::CardDeck, 1, 0, 30, 320, 204)
            .bind(SModel::logic(oneCardSelector))
            .look(look("plain")),
        SWidget(3, EWidget::Panel, 2, 0, 0, 320, 204).look(look("plain")).onShow(subMode<1>),
        SWidget(4, EWidget::ActionButton, 3, 273, 166, 40, 35).look(look("bitmap toggle `ESC`")),
        SWidget(5, EWidget::CardDeck, 3, 0, 0, 320, 164)
            .bind(SModel::logic(oneCardSelector))
            .look(look("plain")),
        SWidget(6, EWidget::Panel, 5, 0, 0, 320, 164).look(look("plain")),
        menuTile(7, 12, 2, "a", "SRC_3B", subMode<36>),
        menuTile(8, 72, 2, "b", "SRC_3C", subMode<37>),
        menuTile(9, 191, 2, "d", "AS3-D", subMode<39>),
        ownTile(10, 132, 55, "h", "AS3-E", subMode<49>),
        menuTile(11, 72, 55, "g", "SRC_4T", subMode<47>),
        menuTile(12, 132, 2, "c", "SRC_3D", subMode<38>),
        menuTile(13, 12, 55, "f", "AS4-H", subMode<46>),
        ownTile(14, 191, 55, "i", "AUDIO_ON", subMode<32>),
        // "e": a face and a pressed look, and nothing to do.
        ownTile(15, 251, 2, "e", nullptr, nullptr),
        menuTile(16, 251, 55, "j", "AS5-J", subMode<51>),
        menuTile(17, 12, 108, "k", "AS4-I", subMode<82>),
        menuTile(18, 132, 108, "m", "AS3U", subMode<55>),
        menuTile(19, 72, 108, "l", "OPTIC", subMode<48>),
        SWidget(20, EWidget::ActionButton, 3, 107, 166, 40, 35)
            .pressMode(1)
            .look(look("model bitmap key `PREVIOUS_PAGE_ENABLED` (disabled "
                       "`PREVIOUS_PAGE_DISABLED`)")),
        SWidget(21, EWidget::ActionButton, 3, 168, 166, 40, 35)
            .pressMode(1)
            .look(look("model bitmap key `NEXT_PAGE_ENABLED` (disabled `NEXT_PAGE_DISABLED`)")),
        SWidget(22, EWidget::Panel, 1, 9, 3, 300, 24).look(look(R"(title bar "4 Signals")")),
    };
}

// ---- the operator inputs

Layout::SPage knobsPage()
{
    constexpr const char* Bar = "N: k2, frame black; P: k2, fill cyan, frame cyan";
    return {
        pagePanel(),
        titleBar(2, "4a Signals"),
        tileLabel(3, "a", "SRC_3B"),
        okButton(4),
        escButton(5),
        SWidget(6, EWidget::BarGraph, 1, 48, 93, 25, 138)
            .look(look(Bar))
            .onEventOf(SAction::eHide, popKnob<2>)
            .onEventOf(SAction::eShow, emptyBar)
            .onEventOf(SAction::eShow, pushKnob<2>),
        SWidget(7, EWidget::Panel, 1, 45, 61, 32, 32).look(look("picture `KNOBSTITCHLENGTH`")),
        SWidget(8, EWidget::BarGraph, 1, 85, 93, 144, 25)
            .look(look(Bar))
            .onEventOf(SAction::eHide, popKnob<1>)
            .onEventOf(SAction::eShow, emptyBar)
            .onEventOf(SAction::eShow, pushKnob<1>),
        SWidget(9, EWidget::Panel, 1, 232, 86, 32, 35).look(look("picture `KNOBSTITCHWIDTH`")),
    };
}

Layout::SPage keysPage()
{
    Layout::SPage rows{
        pagePanel(),
        titleBar(2, "4b Buttons"),
        okButton(3),
        escButton(4),
        SWidget(5, EWidget::Panel, 1, 0, 39, 320, 153).asContainer().look(look("plain")),
        SWidget(6, EWidget::Panel, 5, 132, 2, 55, 50).look(look(R"(tile label "b" `SRC_3C`)")),
    };
    const struct
    {
        int16_t x, y;
        const char* picture;
        ModelFactory model;
    } indicators[] = {
        {230, 85, "SRC_3C1", keyState<6>},        {273, 85, "SRC_3C2", keyState<7>},
        {20, 75, "SRC_3C3", keyState<30>},        {149, 75, "SRC_3C6", keyState<13>},
        {71, 75, "SRC_3C7", keyState<12>},        {62, 36, "SECURINGFUNCTION", keyState<42>},
        {80, 115, "SRC_3C9", keyState<35>},       {149, 115, "SRC_3C10", keyState<2>},
        {11, 36, "THREAD_NEEDLE1", keyState<43>}, {29, 115, "PRESSERFOOT_BIG", keyState<44>},
    };
    int number = 7;
    for (const auto& indicator : indicators)
    {
        const std::string b = std::string("bitmap `") + indicator.picture + "` C/M";
        const std::string column = "N: k8, fill yellow, " + b +
                                   "; D: k8, bitmap `OFF` L/T greyed; P: k8, fill green, frame "
                                   "black, " +
                                   b + ", model text C/M+ black f2";
        rows.push_back(SWidget(number++, EWidget::Panel, 5, indicator.x, indicator.y, 35, 35)
                           .bind(SModel::logic(indicator.model))
                           .look(look(column.c_str())));
    }
    return rows;
}

// A position bar: its value's text centred on it.
constexpr const char* PositionBar = "N: k2, frame black, model text C/M+ black f3; P: k2, fill "
                                    "cream, frame cream, model text C/M+ black f2";

Layout::SPage startStopUnitPage()
{
    return {
        pagePanel().onShow(startTest),
        titleBar(2, "4c Start-Stop Unit"),
        tileLabel(3, "c", "SRC_3D"),
        okButton(4),
        escButton(5),
        SWidget(6, EWidget::BarGraph, 1, 12, 110, 294, 50)
            .bind(SModel::parameter(PARI::TAV_SSU_SLIDER_POS))
            .look(look(PositionBar)),
    };
}

Layout::SPage footControlPage()
{
    return {
        pagePanel().onShow(startTest),
        titleBar(2, "4d Foot Control"),
        tileLabel(3, "d", "AS3-D"),
        okButton(4),
        escButton(5),
        SWidget(6, EWidget::BarGraph, 1, 12, 101, 294, 50)
            .bind(SModel::logic(footControlPosition))
            .look(look(PositionBar)),
        SWidget(7, EWidget::Panel, 1, 132, 158, 55, 50)
            .bind(SModel::logic(footControlKickBack))
            .look(look("N: k2, fill cream, bitmap `AS3-D1` C/M, model text C/M+ black f2; P: k2, "
                       "fill cyan, bitmap `AS3-D1` C/M, model text C/M+ black f2; S: k4, model "
                       "text C/M+ black f2")),
    };
}

// ---- the signal paths

Layout::SPage upperThreadPage()
{
    return {
        pagePanel().onShow(startTest),
        titleBar(2, "4f Upper Thread"),
        tileLabel(3, "f", "AS4-H"),
        okButton(4),
        escButton(5),
        lamp(6, 12, 110, PARI::SRC_UPPER_THREAD_DETECTED, "Upper Thread Detection", "f2"),
    };
}

Layout::SPage zltSensorPage()
{
    auto field = [](int number, int16_t x, int16_t y, int id, const char* text) {
        const std::string column = std::string("N: k2, fill cream, text \"") + text +
                                   "\" C/T6+ black f2, model text C/B4+ blue f3";
        return SWidget(number, EWidget::Panel, 1, x, y, 60, 46)
            .bind(SModel::parameter(id))
            .look(look(column.c_str()));
    };
    auto statusCard = [](int number, const char* column) {
        return SWidget(number, EWidget::Panel, 11, 0, 0, 218, 40).look(look(column));
    };
    return {
        pagePanel(),
        titleBar(2, "4g ZLT Sensor"),
        okButton(3),
        escButton(4),
        litTile(5, "g", "SRC_4T", startStepModel),
        field(6, 52, 96, PARI::ZLT_X_POSITION, "X-Pos"),
        field(7, 119, 96, PARI::ZLT_Y_POSITION, "Y-Pos"),
        field(8, 52, 144, PARI::ZLT_SURFACE, "Surface"),
        // The direction as a number: the panel leaves out the needle the model also offers.
        SWidget(9, EWidget::TextPanel, 1, 184, 96, 127, 96)
            .bind(SModel::logic(zltDirection))
            .look(look("N: k2, fill cream, text \"Direction\" L2/T2 black f2, model text L5/T20+ "
                       "blue f3")),
        // Over the Surface field, which the page never shows.
        SWidget(10, EWidget::Panel, 1, 47, 143, 70, 50).look(look("N: k1, fill silver")),
        SWidget(11, EWidget::CardDeck, 1, 0, 194, 218, 40)
            .bind(SModel::logic(testStateModel))
            .look(look("N: k1, model text C/M+ black f2")),
        statusCard(12, "plain"),
        statusCard(13, R"(N: k1, text "Move fabric" R10/M+ black f3)"),
        statusCard(14, R"(N: k1, text "Move fabric" R10/M+ black f3)"),
        statusCard(15, R"(N: k1, text "Test successful" R10/M+ dark-green f3)"),
        statusCard(16, R"(N: k1, text "Test failed!" R10/M+ red f3)"),
    };
}

Layout::SPage crankSignalsPage()
{
    auto signal = [](int number, int16_t x, int16_t y, int id, const char* text) {
        const std::string t = std::string("text \"") + text + "\" L3/M+ black ";
        const std::string column = "N: k7, fill cream, " + t +
                                   "f3; P: k2, fill green, frame mid-grey, model bitmap `ON` "
                                   "R4/M+, " +
                                   t + "f2";
        return SWidget(number, EWidget::Panel, 1, x, y, 90, 25)
            .bind(SModel::parameter(id))
            .look(look(column.c_str()));
    };
    return {
        pagePanel(),
        signal(2, 35, 62, PARI::SRC_PPRINT_1, "Signal 1"),
        signal(3, 35, 92, PARI::SRC_PPRINT_2, "Signal 2"),
        signal(4, 35, 122, PARI::SRC_PPRINT_3, "Signal 3"),
        signal(5, 177, 92, PARI::SRC_PPRINT_4, "Signal 4"),
        signal(6, 177, 122, PARI::SRC_PPRINT_5, "Signal 5"),
        SWidget(7, EWidget::Panel, 1, 177, 62, 121, 25)
            .bind(SModel::parameter(PARI::SRC_PPRINT_POSITION))
            .look(look("N: k7, fill cream, text \"Position:\" L2/M+ black f3, model text R4/M+ "
                       "blue f3")),
        titleBar(8, "4h Signals / Sensors", 4, 23),
        SWidget(9, EWidget::Panel, 1, 125, 195, 55, 35)
            .look(look("N: k2, fill yellow, bitmap `AS3-E` R5/M, text \"h\" L2/T+ text-blue f3")),
        okButton(10),
        escButton(11),
    };
}

Layout::SPage speakerPage()
{
    return {
        pagePanel(),
        titleBar(2, "4i Speaker"),
        tileLabel(3, "i", "AUDIO_ON"),
        okButton(4),
        escButton(5),
        SWidget(6, EWidget::CardDeck, 1, 57, 110, 200, 40)
            .look(look("plain"))
            .onEventOf(SAction::eShow, firstCard),
        SWidget(7, EWidget::Panel, 6, 0, 0, 200, 40).look(look("plain")),
        // Click: the test sound on, then card 1 (through the navigation list).
        SWidget(8, EWidget::ActionButton, 7, 0, 0, 200, 40)
            .look(look("N: k4, fill yellow, text \"Start Speaker Test\" C/M+ black f3; P: k6, "
                       "fill green, text \"Start Speaker Test\" C/M+ black f2"))
            .onEventOf(SAction::eClick, sound<10>),
        SWidget(9, EWidget::Panel, 6, 0, 0, 200, 40).look(look("plain")),
        // Hidden (card 0 again, or the page left): the test sound off.
        SWidget(10, EWidget::ActionButton, 9, 0, 0, 200, 40)
            .look(look("N: k6, fill pale-cyan, text \"Stop Speaker Test\" C/M+ black f3; P: k6, "
                       "fill green, text \"Stop Speaker Test\" C/M+ black f2"))
            .onEventOf(SAction::eHide, sound<11>),
    };
}

Layout::SPage usbHostPage()
{
    return {
        pagePanel(),
        titleBar(2, "4j USB Host Interface"),
        okButton(3, true),
        escButton(4, true),
        litTile(5, "j", "AS5-J", SrcPage::startStopModel),
        statusLine(6),
    };
}

Layout::SPage magnetPage()
{
    return {
        pagePanel(),
        litTile(2, "k", "AS4-I", SrcPage::startStopModel),
        SWidget(3, EWidget::Panel, 1, 12, 113, 294, 50)
            .look(look(R"(note "Toggle Basting Solenoid")")),
        titleBar(4, "4k Magnet"),
        okButton(5, true),
        escButton(6, true),
        statusLine(7),
    };
}

Layout::SPage presserFootInterfacePage()
{
    return {
        pagePanel(),
        lamp(2, 12, 115, PARI::ZLT_PRESSER_FOOT_INSTALLED, "ZLT Presser Foot Interface", "f3"),
        SWidget(3, EWidget::Panel, 1, 132, 41, 55, 50)
            .look(look("N: k2, fill yellow, bitmap `AS3U` C/M, text \"m\" L5/T+ text-blue f3; S: "
                       "k4, text \"m\" C/M+ black f2")),
        titleBar(4, "4m Presser Foot Interface"),
        escButton(5, true),
        okButton(6, true),
    };
}

} // namespace ServiceSignals

CUIWinServiceGroups::SGroup CUIWinServiceGroups::signals()
{
    using Layout = CUIWinServiceLayout;
    using namespace ServiceSignals;
    return {
        {Layout::menuPage(3), signalsMenu()},
        // AVSpeaker
        {Layout::testPage(32), speakerPage()},
        // SensorKnobs
        {Layout::testPage(36), knobsPage()},
        // SensorKeyboard
        {Layout::testPage(37), keysPage()},
        // SensorStartStopUnit
        {Layout::testPage(38), startStopUnitPage()},
        // SensorFootControl
        {Layout::testPage(39), footControlPage()},
        // SensorUpperThread
        {Layout::testPage(46), upperThreadPage()},
        // SensorZLT
        {Layout::testPage(47), zltSensorPage()},
        // SensorMainCrankPosition
        {Layout::testPage(49), crankSignalsPage()},
        // InterfaceUSBHost
        {Layout::testPage(51), usbHostPage()},
        // InterfacePresserFoot
        {Layout::testPage(55), presserFootInterfacePage()},
        // TestBastingSolenoid
        {Layout::testPage(82), magnetPage()},
    };
}

} // namespace UICKR7

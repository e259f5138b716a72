// The calibration pages of the adjustments group and the stitch-regulator foot's firmware
// update. Each calibration runs the service script of its sub-mode, which writes what it finds as
// change requests (the TEMP layer): OK applies and saves them, ESC confirms the cancel and then
// drops every TEMP value, so that a cancelled calibration leaves nothing that a later OK on
// another page would make permanent. The height page's OK leads on to the pressure page; the
// presser foot counts as calibrated (SRC_CALIBRATION_PFP_DONE) only once the pressure page's OK,
// shown after a pass, sets it.
//
// Page 6j chooses the thread whose tension steps it adjusts from a one-row list over the thread
// list parameter; its arrows copy the list's value less or plus one into the list's model, which
// takes only an index of the list. Page 100 shows the update's progress as a card per test
// response.
//
// Each page is its table: row 1 its panel, then its widgets numbered from 2 in build order.
#include "parameters/PARI/EParameterId.h"
#include "ui_service_screen/UICKR7/CUIWinServiceLayout.h"
#include "ui_service_screen/UICKR7/CUIWinServiceLooks.h"
#include "ui_service_screen/UICKR7/CUIWinServicePageLogic.h"
#include "ui_service_screen/UICKR7/CUIWinServiceTestPage.h"
#include "ui_utilities/UICUtil/CUIActionChangeParameter.h"
#include "ui_utilities/UICUtil/CUIActionParamApplyAndSave.h"
#include "ui_utilities/UICUtil/CUIActionParamClearSettings.h"
#include "ui_utilities/UICUtil/CUIModelVectorParam.h"

#include <string>

namespace UICKR7
{

// Named, as the other sources of the window are built in one unit with this one.
namespace ServiceCalibration
{

using Layout = CUIWinServiceLayout;

// The order number of the pressure gauge the pressure calibration presses against.
inline constexpr const char* GaugeNote = R"(note "Attach Special Gauge 2293-104")";

UIF::IUIFActionCB* applyAndSave(UICI::IUIWinAdapter& window)
{
    return SrcPage::handedOut(SrcPage::srcWin(window).getActionParamApplyAndSave(),
                              "apply-and-save action");
}

// The TEMP layer dropped.
UIF::IUIFActionCB* clearSettings(UICI::IUIWinAdapter& window)
{
    return SrcPage::handedOut(SrcPage::srcWin(window).getActionParamClearSettings(),
                              "clear-settings action");
}

// Click: a change request that sets the bool parameter.
template <int Id> UIF::IUIFActionCB* setFlag(UICI::IUIWinAdapter&)
{
    return new UICUtil::CUIActionChangeParameter(Id, 1.0f);
}

// Show: the start/stop model set to 1, which starts the test (or, while it runs, stops it).
UIF::IUIFActionCB* startTest(UICI::IUIWinAdapter& window)
{
    return new UIF::CUIFActionSelectValue(
        SrcPage::handedOut(SrcPage::srcWin(window).getModelStartStop(), "start/stop model"), 1.0f);
}

// The last service-test response, 0 to 4.
UIF::CUIFPresentationModel* responseModel(UICI::IUIWinAdapter& window)
{
    return SrcPage::handedOut(SrcPage::srcWin(window).getModelState(), "test response model");
}

UICUtil::CUIModelVectorParam* threads()
{
    return new UICUtil::CUIModelVectorParam(PARI::TAV_TTA_AVAILABLE_THREADS,
                                            PARI::TAV_TTA_CURRENT_THREAD, nullptr, nullptr);
}

UIF::CUIFPresentationModel* threadList(UICI::IUIWinAdapter&)
{
    return threads();
}

// Click: the thread list's value moved by Step; the list's model refuses a value outside it.
template <int Step> UIF::IUIFActionCB* moveThread(UICI::IUIWinAdapter&)
{
    return new UIF::CUIFActionSelectValueFromModel(
        threads(), new UIF::CUIFIncrementedValueModel(threads(), static_cast<float>(Step)));
}

SLook look(const char* column)
{
    return CUIWinServiceLooks::look("calibration page", column);
}

SWidget title(int number, int parent, const char* text)
{
    return SWidget(number, EWidget::Panel, parent, 10, 8, 300, 30)
        .look(look((std::string("title bar \"") + text + "\"").c_str()));
}

SWidget ok(int number, int parent)
{
    return SWidget(number, EWidget::ActionButton, parent, 223, 196, 40, 35)
        .bind(SModel::logic(SrcPage::okConfirmationModel))
        .look(look("model bitmap button `OK`"));
}

// ESC: the cancel confirmation, then the calibration's unsaved values dropped.
SWidget esc(int number, int parent)
{
    return SWidget(number, EWidget::ActionButton, parent, 273, 196, 40, 35)
        .bind(SModel::logic(SrcPage::cancelConfirmationModel))
        .look(look("model bitmap button `ESC`"))
        .onClick(SrcPage::confirmCancel)
        .onClick(clearSettings);
}

SWidget tile(int number, int parent, const char* column, int16_t y = 41)
{
    return SWidget(number, EWidget::ValueButton, parent, 132, y, 55, 50)
        .bind(SModel::logic(SrcPage::startStopModel))
        .look(look(column));
}

SWidget status(int number, int parent)
{
    return SWidget(number, EWidget::Panel, parent, 0, 194, 218, 40)
        .bind(SModel::logic(SrcPage::scriptRunner))
        .look(look("model text"));
}

// A parameter's value beside its label.
SWidget value(int number, int parent, int16_t x, int16_t y, uint16_t width, uint16_t height, int id,
              const char* column)
{
    return SWidget(number, EWidget::Panel, parent, x, y, width, height)
        .bind(SModel::parameter(id))
        .look(look(column));
}

Layout::SPage presserFootHeight()
{
    return {
        Layout::card(),
        title(2, 1, "6e Calibrate Presser Foot Height"),
        // On to the pressure calibration, which sets the done flag once it has passed.
        ok(3, 1).onClick(applyAndSave).onClick(SrcPage::subMode<93>),
        esc(4, 1),
        tile(5, 1, R"(lit menu tile "e" `SRC_3G`)"),
        status(6, 1),
        SWidget(7, EWidget::Panel, 1, 13, 101, 294, 50)
            .look(look(R"(note "Attach Standard Foot Q7J")"))
            .userValue(1),
    };
}

Layout::SPage presserFootPressure()
{
    return {
        Layout::card(),
        title(2, 1, "6e Calibrate Presser Foot Pressure"),
        ok(3, 1)
            .onClick(SrcPage::confirmOK)
            .onClick(setFlag<PARI::SRC_CALIBRATION_PFP_DONE>)
            .onClick(applyAndSave),
        esc(4, 1),
        tile(5, 1, R"(lit menu tile "e" `SRC_3G`)"),
        status(6, 1),
        SWidget(7, EWidget::Panel, 1, 13, 101, 294, 50).look(look(GaugeNote)).userValue(1),
        value(8, 1, 13, 158, 184, 25, PARI::TAV_PFP_SPRING_RATE,
              R"(N: k1, text "Spring Rate:" L/M+ black f2, model text L10/M+ blue f2)"),
    };
}

Layout::SPage threadTensionRange()
{
    return {
        Layout::card(),
        tile(2, 1, R"(lit menu tile "h" `CALIBRATETTA`)"),
        esc(3, 1),
        ok(4, 1).onClick(SrcPage::confirmOK).onClick(applyAndSave),
        title(5, 1, "6h Calibrate TTA"),
        status(6, 1),
        value(7, 1, 68, 103, 185, 30, PARI::SRC_TTA_DEVICE_UNIT_RANGE_MAX,
              R"(N: k2, fill cream, text "Upper Bound" L5/M+ black f3, model text R5/M+ blue f3)"),
        value(8, 1, 68, 138, 185, 30, PARI::SRC_TTA_DEVICE_UNIT_RANGE_MIN,
              R"(N: k2, fill cream, text "Lower Bound" L5/M+ black f3, model text R5/M+ blue f3)"),
    };
}

Layout::SPage startStopUnit()
{
    return {
        Layout::card().onShow(startTest),
        title(2, 1, "6l Calibrate Start-Stop Unit"),
        ok(3, 1)
            .onClick(SrcPage::confirmOK)
            .onClick(setFlag<PARI::SRC_CALIBRATION_SSU_DONE>)
            .onClick(applyAndSave),
        esc(4, 1),
        SWidget(5, EWidget::Panel, 1, 132, 41, 55, 50).look(look(R"(tile label "l" `SRC_4I`)")),
        SWidget(6, EWidget::Panel, 1, 9, 109, 302, 57)
            .bind(SModel::logic(SrcPage::scriptRunner))
            .look(look("N: k7, fill cream, model text C/M+ black f3")),
    };
}

Layout::SPage consoleStepper()
{
    return {
        Layout::card(),
        title(2, 1, "6o Calibrate CNS"),
        ok(3, 1).onClick(SrcPage::confirmOK),
        esc(4, 1),
        status(5, 1),
        tile(6, 1, R"(lit menu tile "o" `CNS-CALIB`)"),
    };
}

Layout::SPage threadTensionSteps()
{
    return {
        Layout::card(),
        SWidget(2, EWidget::Panel, 1, 0, 0, 320, 234)
            .bind(SModel::parameter(PARI::SRC_TTA_LOWER_HIGHER_TENSION_STEPS_DONE))
            .asContainer()
            .look(look("N: k1, fill silver")),
        title(3, 2, "6j Adjust Thread Tension"),
        ok(4, 2)
            .onClick(SrcPage::confirmOK)
            .onClick(setFlag<PARI::SRC_TTA_LOWER_HIGHER_TENSION_STEPS_DONE>)
            .onClick(applyAndSave),
        esc(5, 2),
        tile(6, 2, R"(lit menu tile "j" `THREADTENSIONOFFSET`)"),
        status(7, 2),
        value(8, 2, 10, 140, 184, 25, PARI::SRC_TTA_LOWER_TENSION_STEPS,
              R"(N: k1, text "Steps Lower Tension:" L/M+ black f2, model text L10/M+ blue f2)"),
        value(9, 2, 10, 165, 184, 25, PARI::SRC_TTA_HIGHER_TENSION_STEPS,
              R"(N: k1, text "Steps Higher Tension:" L/M+ black f2, model text L10/M+ blue f2)"),
        SWidget(10, EWidget::List, 2, 9, 94, 258, 40)
            .bind(SModel::logic(threadList))
            .asContainer()
            .look(look("plain"))
            .scrollStep(1),
        SWidget(11, EWidget::ActionButton, 10, 0, 0, 258, 40)
            .look(look("N: k4, fill cream, model text C/M+ black f3; "
                       "P: k6, fill pale-cyan, model text C/M+ black f3")),
        SWidget(12, EWidget::ActionButton, 2, 273, 76, 40, 35)
            .look(look("N: k4, fill cream, model bitmap `SCROLLUP` C/M; D: k5, model bitmap "
                       "`SCROLL_UP_DISABLED` C/M; P: k6, fill pale-cyan, model bitmap "
                       "`SCROLLUP` C/M"))
            .onClick(moveThread<-1>)
            .styled("scroll")
            .pressMode(1),
        SWidget(13, EWidget::ActionButton, 2, 273, 118, 40, 35)
            .look(look("N: k4, fill cream, model bitmap `SCROLLDOWN` C/M; D: k5, model bitmap "
                       "`SCROLL_DOWN_DISABLED` C/M; P: k6, fill pale-cyan, model bitmap "
                       "`SCROLLDOWN` C/M"))
            .onClick(moveThread<1>)
            .styled("scroll")
            .pressMode(1),
    };
}

// The progress deck's card of a response: its text in its colour.
SWidget progressCard(int number, const char* column)
{
    return SWidget(number, EWidget::Panel, 3, 0, 0, 265, 40).look(look(column));
}

Layout::SPage firmwareUpdate()
{
    return {
        Layout::card(),
        SWidget(2, EWidget::ActionButton, 1, 273, 196, 40, 35)
            .bind(SModel::logic(SrcPage::cancelConfirmationModel))
            .look(look("model bitmap button `ESC`"))
            .onClick(SrcPage::confirmCancel),
        SWidget(3, EWidget::CardDeck, 1, 0, 194, 265, 40)
            .bind(SModel::logic(responseModel))
            .asContainer()
            .look(look("N: k1, model text C/M+ black f2")),
        progressCard(4, "plain"),
        progressCard(5, R"(N: k1, text "Updating..." C/M+ black f3)"),
        progressCard(6, R"(N: k1, text "Stepping..." C/M+ black f3)"),
        progressCard(7, R"(N: k1, text "Updated successfully" C/M+ dark-green f3)"),
        progressCard(8, R"(N: k1, text "Update failed!" C/M+ red f3)"),
        tile(9, 1, R"(lit menu tile "o" `ZLT_UPDA`)", 59),
        SWidget(10, EWidget::Panel, 1, 5, 121, 310, 64)
            .asContainer()
            .look(look("N: k2, fill cream")),
        SWidget(11, EWidget::Panel, 10, 4, 4, 301, 17)
            .look(look(R"(N: k1, text "1) Attach the ZLT Presser Foot" L/M+ black f2)")),
        SWidget(12, EWidget::Panel, 10, 4, 24, 301, 17)
            .look(look(R"(N: k1, text "2) Plug the USB stick containing the update Files" )"
                       R"(L/M+ black f2)")),
        SWidget(13, EWidget::Panel, 10, 4, 44, 301, 17)
            .look(look(R"(N: k1, text "3) Press Button to update the ZLT Foot Firmware" )"
                       R"(L/M+ black f2)")),
        title(14, 1, "6o ZLT Firmware Update"),
    };
}

} // namespace ServiceCalibration

CUIWinServiceGroups::SGroup CUIWinServiceGroups::calibration()
{
    using Layout = CUIWinServiceLayout;
    using namespace ServiceCalibration;
    return {
        {Layout::testPage(78), startStopUnit()},
        {Layout::testPage(87), consoleStepper()},
        {Layout::testPage(93), presserFootPressure()},
        {Layout::testPage(94), presserFootHeight()},
        {Layout::testPage(100), firmwareUpdate()},
        {Layout::testPage(102), threadTensionSteps()},
        {Layout::testPage(104), threadTensionRange()},
    };
}

} // namespace UICKR7

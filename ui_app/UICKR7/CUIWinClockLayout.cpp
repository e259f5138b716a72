// The clock window's table and the models and actions its widgets take from the logic half: the
// dialog bar with the current time, the time box with the hour, minute and 12/24-hour keys, and
// the alarm box with its switch and the alarm page that shows while the alarm is on.
#include "ui_app/UICKR7/CUIWinClock.h"

#include "parameters/PARI/EParameterId.h"
#include "ui_app/UICKR7/CWindowBuilder.h"
#include "ui_app/UICKR7/CWindowFrame.h"
#include "ui_framework/UIF/CUIFClickable.h"
#include "ui_framework/UIF/CUIFDefaultPresentationModel.h"
#include "ui_framework/UIF/CUIFVisualLook.h"
#include "ui_utilities/UICI/CUIParameters.h"
#include "ui_utilities/UICI/UICIClockRegistry.h"

namespace UICKR7
{

// Named, not anonymous: the unity build joins this file with the other windows' tables.
namespace clocklayout
{

// An unchecked cast, valid because createLayout passes its own CUIWinClock along with this table.
// The model factories and knob actions below depend on it.
CUIWinClock& clock(UICI::IUIWinAdapter& window)
{
    return static_cast<CUIWinClock&>(window);
}

UIF::CUIFPresentationModel* hourModel(UICI::IUIWinAdapter& window)
{
    // Three rows ask for this model: the hour field and its plus and minus keys. They must receive
    // the same object, or a key press would not show in the field.
    return clock(window).getHourModel();
}

UIF::CUIFPresentationModel* minuteModel(UICI::IUIWinAdapter& window)
{
    return clock(window).getMinuteModel();
}

UIF::CUIFPresentationModel* alarmHourModel(UICI::IUIWinAdapter& window)
{
    // Separate from the hour of the clock, so turning the knob or pressing keys on the alarm page
    // leaves the time above unchanged.
    return clock(window).getAlarmHourModel();
}

UIF::CUIFPresentationModel* alarmMinuteModel(UICI::IUIWinAdapter& window)
{
    return clock(window).getAlarmMinuteModel();
}

UIF::CUIFPresentationModel* hourSuffixModel(UICI::IUIWinAdapter& window)
{
    // The text beside the hour and minute, in row 16. It has a model of its own, so the hour field
    // needs to show only the number.
    return clock(window).getHourSuffixModel();
}

UIF::CUIFPresentationModel* alarmHourSuffixModel(UICI::IUIWinAdapter& window)
{
    return clock(window).getAlarmHourSuffixModel();
}

// The time of the user interface's clock; an empty text while there is none.
UIF::CUIFPresentationModel* clockModel(UICI::IUIWinAdapter&)
{
    // Looked up when the tree is built, so a clock that appears later is picked up at the next
    // opening of the window.
    if (UIF::CUIFPresentationModel* model = UICI::getUIClock())
        return model;
    return new UIF::CUIFDefaultPresentationModel();
}

UIF::IUIFActionCB* setTime(UICI::IUIWinAdapter& window)
{
    // The "ok" key lists this action ahead of its close action, so the time is applied while the
    // window is still open.
    return clock(window).getSetTimeAction();
}

UIF::IUIFActionCB* clearSettings(UICI::IUIWinAdapter& window)
{
    // Used by the cancel key next to its close action; it comes from the window's parameters and
    // not from the clock models.
    return window.getParameters()->getClearSettingsAction();
}

UIF::IUIFActionCB* editAlarmText(UICI::IUIWinAdapter&)
{
    // A static function makes the action, so the window argument is not needed.
    return CUIWinClock::createAlarmTextAction();
}

// The knobs turn the alarm time while the alarm page shows; one turn is 32 units.
UIF::IUIFActionCB* pushAlarmHourKnob(UICI::IUIWinAdapter& window)
{
    // Belongs to row 39, the width-knob picture, which lies inside the alarm page and so shows and
    // hides with it. The encoder map given to the constructor must be present by then, as it is
    // used without a check.
    return clock(window).getEncoderMap()->pushValueAction(1, clock(window).getAlarmHourModel(),
                                                          0.0f, 0.0f);
}

UIF::IUIFActionCB* pushAlarmMinuteKnob(UICI::IUIWinAdapter& window)
{
    // The same pattern on knob 2, through row 40. The two knobs are pushed and popped separately,
    // so each push needs the pop with its own number.
    return clock(window).getEncoderMap()->pushValueAction(2, clock(window).getAlarmMinuteModel(),
                                                          0.0f, 0.0f);
}

UIF::IUIFActionCB* popWidthKnob(UICI::IUIWinAdapter& window)
{
    // Number 1 matches pushAlarmHourKnob; without this pop the knob would go on turning the alarm
    // hour after the page is hidden.
    return clock(window).getEncoderMap()->popAction(1);
}

UIF::IUIFActionCB* popLengthKnob(UICI::IUIWinAdapter& window)
{
    return clock(window).getEncoderMap()->popAction(2);
}

constexpr int kNormal = UIF::eVisualNormal;
constexpr int kPressed = UIF::eVisualHighlighted;
constexpr int kFill = UIF::eAspectFill;
constexpr int kButton = UIF::eAspectButton;
constexpr int kButtonPressed = UIF::eAspectButtonOther;
constexpr int kRepeat = UIF::CUIFClickable::ePressRepeat;

SWidget panel(int number, int parent, int16_t x, int16_t y, uint16_t width, uint16_t height)
{
    return SWidget(number, EWidget::Panel, parent, x, y, width, height);
}

SLook plain()
{
    return {SAspect(kNormal, kFill)};
}

SLook picture(const char* name)
{
    return {SAspect(kNormal, kFill).bitmap(name, centred())};
}

SLook timeField()
{
    // The text comes from the bound model, in blue and shrunk to fit, so this look is of use only
    // on a row that also has a model.
    return {SAspect(kNormal, UIF::eAspectChamfered)
                .frame(rgb(128, 128, 128))
                .modelText(centredShrink(), rgb(0, 0, 255), 3)};
}

SLook suffix()
{
    return {SAspect(kNormal, kFill).modelText(centredShrink(), rgb(0, 0, 255), 3)};
}

SLook colon()
{
    // Fixed text between the hour and minute fields; it needs no model.
    return {SAspect(kNormal, kFill).text(":", centredShrink(), black(), 3)};
}

SLook stepLook(const char* name)
{
    // One picture serves both faces; a press shows in the fill, which goes from grey to light
    // cyan, and in the button aspect.
    return {
        SAspect(kNormal, kButton).fill(rgb565(0xC618)).modelBitmap(name, centred()),
        SAspect(kPressed, kButtonPressed).fill(rgb(128, 255, 255)).modelBitmap(name, centred())};
}

// A step key of a time model: +1 or -1 per click, repeated while held, wrapping at the ends.
SWidget stepKey(int number, int parent, int16_t x, bool up, ModelFactory model)
{
    // Position y 25 puts the key just below its field, which ends at 23. With the minute field at
    // x 121 and 80 wide, minus takes 120 to 160 and plus 161 to 201, so the pair ends level with
    // the field.
    SWidget row = SWidget(number, EWidget::ValueButton, parent, x, 25, 40, 35)
                      .bind(SModel::logic(model))
                      .look(stepLook(up ? "PLUS" : "MINUS"))
                      .pressMode(kRepeat);
    // Only the minus key sets a step; the plus key relies on the default step of a value button.
    if (!up)
        row.step(-1.0f);
    return row;
}

SWidget field(int number, int parent, int16_t x, ModelFactory model)
{
    // The size is fixed at 80 by 23, and the step keys are placed to suit it. The alarm page
    // repeats the x positions of the time box, 1 for the hour and 121 for the minute.
    return panel(number, parent, x, 0, 80, 23).bind(SModel::logic(model)).look(timeField());
}

} // namespace clocklayout

const CWindowLayout& CUIWinClock::layout()
{
    using namespace clocklayout;
    // The order of cards matters. Key 19 and decks 20 and 26 share the alarm-active parameter: off
    // shows the first child, row 21 or the empty row 27, and on shows the second, row 22 or the
    // alarm page in row 28. Swapping two cards would show the page while the alarm is off.
    // Positions count from the parent: the minute's plus key lies at x 10 + 55 + 161 = 226 and y 5
    // + 6 + 25 = 36 within the root.
    static const CWindowLayout table{
        {{"ESC"},
         {"OK"},
         {"WATCH_SMALL"},
         {"CLOCK"},
         {"PLUS"},
         {"MINUS"},
         {"PM-AM_24"},
         {"CLOCK_ALARM0"},
         {"CLOCK_ALARM1"},
         {"CLOCK_ALARM2"},
         {"KNOBSTITCHWIDTH"},
         {"KNOBSTITCHLENGTH"}},
        {
            CWindowFrame::root(1, kFill),
            CWindowFrame::dialogBar(2, 1),
            CWindowFrame::delimiter(3, 2),
            CWindowFrame::escKey(4, 2).onClickClose().onClick(&clearSettings),
            CWindowFrame::okKey(5, 2).onClick(&setTime).onClickClose(),
            panel(6, 2, 4, 8, 65, 30)
                .bind(SModel::logic(&clockModel))
                .look({SAspect(kNormal, kFill)
                           .text(" ", place(2, 0, 2, 0, true), black(), 3)
                           .modelText(place(1, 0, 2, 0, true), black(), 3)
                           .bitmap("WATCH_SMALL", place(1, 0, 0, 0, false))}),
            CWindowFrame::box(7, 1, 10, 5, 304, 71)
                .asContainer()
                .look({SAspect(kNormal, UIF::eAspectChamfered)
                           .frame(rgb(128, 128, 128))
                           .bitmap("CLOCK", place(0, 6, 1, 0, false))}),
            panel(8, 7, 55, 6, 245, 61).asContainer().styled("default").look(plain()),
            field(9, 8, 121, &minuteModel),
            stepKey(10, 8, 161, true, &minuteModel),
            stepKey(11, 8, 120, false, &minuteModel),
            panel(12, 8, 94, 0, 14, 23).look(colon()),
            field(13, 8, 1, &hourModel),
            stepKey(14, 8, 41, true, &hourModel),
            stepKey(15, 8, 0, false, &hourModel),
            panel(16, 8, 205, 0, 27, 23).bind(SModel::logic(&hourSuffixModel)).look(suffix()),
            SWidget(17, EWidget::ValueButton, 8, 205, 25, 40, 35)
                .bind(SModel::parameter(PARI::TAV_CLOCK_DISPLAY_FORMAT))
                .named("w4726")
                .look({SAspect(kNormal, kButton).fill(rgb565(0xC618)).bitmap("PM-AM_24", centred()),
                       SAspect(kPressed, kButtonPressed)
                           .fill(rgb(128, 255, 255))
                           .bitmap("PM-AM_24", centred())}),
            CWindowFrame::box(18, 1, 9, 81, 304, 106).asContainer(),
            SWidget(19, EWidget::ValueButton, 18, 6, 30, 40, 38)
                .bind(SModel::parameter(PARI::TAV_CLOCK_ALARM_ACTIVE))
                .asContainer()
                .named("w4727")
                .look({SAspect(kNormal, kButton),
                       SAspect(kPressed, kButtonPressed).fill(rgb(128, 255, 255))}),
            SWidget(20, EWidget::CardDeck, 19, 3, 2, 34, 34)
                .bind(SModel::parameter(PARI::TAV_CLOCK_ALARM_ACTIVE))
                .asContainer()
                .look(plain()),
            panel(21, 20, 0, 0, 34, 34).look(picture("CLOCK_ALARM0")),
            panel(22, 20, 0, 0, 34, 34).asContainer().look(plain()),
            SWidget(23, EWidget::CardDeck, 22, 0, 0, 34, 34)
                .asContainer()
                .look(plain())
                .slideShow(5, true),
            panel(24, 23, 0, 0, 34, 34).look(picture("CLOCK_ALARM1")),
            panel(25, 23, 0, 0, 34, 34).look(picture("CLOCK_ALARM2")),
            SWidget(26, EWidget::CardDeck, 18, 55, 3, 239, 100)
                .bind(SModel::parameter(PARI::TAV_CLOCK_ALARM_ACTIVE))
                .asContainer()
                .look(plain()),
            panel(27, 26, 0, 0, 239, 100).look(plain()),
            panel(28, 26, 0, 0, 239, 100).asContainer().styled("default").look(plain()),
            panel(29, 28, 1, 1, 237, 99).asContainer().look(plain()),
            field(30, 29, 121, &alarmMinuteModel),
            stepKey(31, 29, 161, true, &alarmMinuteModel),
            stepKey(32, 29, 120, false, &alarmMinuteModel),
            panel(33, 29, 94, 0, 14, 23).look(colon()),
            field(34, 29, 1, &alarmHourModel),
            stepKey(35, 29, 41, true, &alarmHourModel),
            stepKey(36, 29, 0, false, &alarmHourModel),
            panel(37, 29, 205, 0, 27, 23).bind(SModel::logic(&alarmHourSuffixModel)).look(suffix()),
            SWidget(38, EWidget::ActionButton, 29, 0, 63, 235, 35)
                .bind(SModel::parameter(PARI::TAV_CLOCK_ALARM_TEXT))
                .styled("list")
                .look({SAspect(kNormal, kButton)
                           .fill(rgb565(0xC618))
                           .modelText(place(0, 8, 1, 0, true), rgb(0, 0, 255), 3),
                       SAspect(kPressed, kButtonPressed)
                           .fill(rgb(128, 255, 255))
                           .modelText(place(0, 8, 1, 0, true), rgb(0, 0, 255), 3)})
                .onClick(&editAlarmText),
            panel(39, 29, 83, 27, 32, 32)
                .look(picture("KNOBSTITCHWIDTH"))
                .onShow(&pushAlarmHourKnob)
                .onHide(&popWidthKnob),
            panel(40, 29, 203, 27, 32, 32)
                .look(picture("KNOBSTITCHLENGTH"))
                .onShow(&pushAlarmMinuteKnob)
                .onHide(&popLengthKnob),
        }};
    // One table serves all openings; what differs between them comes from the factories, which are
    // given the window.
    return table;
}

UIF::CUIFWidget* CUIWinClock::createLayout()
{
    // The builder gets this window so that the rows can fetch its models, actions and encoder map.
    return CWindowBuilder::build(layout(), *this);
}

} // namespace UICKR7

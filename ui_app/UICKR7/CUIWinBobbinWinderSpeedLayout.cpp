// The bobbin-winder speed window's table and the actions its widgets take from the logic half:
// the dialog bar with cancel and start/stop, the winder's picture, and a box with the fill-level
// group over the speed group.
#include "ui_app/UICKR7/CUIWinBobbinWinderSpeed.h"

#include "parameters/PARI/EParameterId.h"
#include "ui_app/UICKR7/CWindowBuilder.h"
#include "ui_app/UICKR7/CWindowFrame.h"
#include "ui_framework/UIF/CUIFClickable.h"
#include "ui_framework/UIF/CUIFVisualLook.h"
#include "ui_utilities/UICI/CUIParamAdapter.h"
#include "ui_utilities/UICUtil/CUIActionSendMsg.h"

namespace UICKR7
{

// Named, not anonymous: the unity build joins this file with the other windows' tables.
namespace bobbinwinderlayout
{

// Short names for the table: the first three are the visual states a look can describe, the others
// the aspects that say how a face is drawn.
constexpr int kNormal = UIF::eVisualNormal;
constexpr int kPressed = UIF::eVisualHighlighted;
constexpr int kSelected = UIF::eVisualSelected;
constexpr int kFill = UIF::eAspectFill;
constexpr int kFrame = UIF::eAspectFrame;
constexpr int kButton = UIF::eAspectButton;
constexpr int kButtonPressed = UIF::eAspectButtonOther;
constexpr int kChamfered = UIF::eAspectChamfered;

// The cast is unchecked. It holds because createLayout hands its own window to the builder
// together with this table; the factories below must not be put in another window's table.
CUIWinBobbinWinderSpeed& winder(UICI::IUIWinAdapter& window)
{
    return static_cast<CUIWinBobbinWinderSpeed&>(window);
}

// Needs nothing from the window, since the request travels as a message. The key that uses it, row
// 5, has no close action of its own, unlike the cancel key in row 4.
UIF::IUIFActionCB* startStop(UICI::IUIWinAdapter&)
{
    return new UICUtil::CUIActionSendMsg("CMsgUICInput", "<Text>\"StartStopBobbinWinder\"</Text>");
}

// Knob 1 sweeps the whole speed range in one turn while the speed group shows.
UIF::IUIFActionCB* pushSpeedOnKnob(UICI::IUIWinAdapter& window)
{
    // The 360 is the turn in degrees over which the range is spread. Row 21, the knob picture in
    // the speed group, pushes this when it shows and pops it when it hides, so the knob is taken
    // only for that time.
    return winder(window).getMIEMapAction()->pushValueAction(
        1, window.getParameter(PARI::TAV_BOBBIN_WINDER_SPEED), 360.0f, 0.0f);
}

UIF::IUIFActionCB* popKnob(UICI::IUIWinAdapter& window)
{
    // Has to name the same knob as the push above, or the speed binding would stay on knob 1 after
    // the group is hidden.
    return winder(window).getMIEMapAction()->popAction(1);
}

SWidget panel(int number, int parent, int16_t x, int16_t y, uint16_t width, uint16_t height)
{
    return SWidget(number, EWidget::Panel, parent, x, y, width, height);
}

// Ties a button to a parameter and leaves its effect to the row. The fill-level buttons add mode 1
// with a fixed value of 25, 50 or 100 and step 0; the speed buttons add a step of -10 or 10; the
// reset button uses mode 2.
SWidget valueButton(int number, int parent, int16_t x, int16_t y, uint16_t width, uint16_t height,
                    int parameter)
{
    return SWidget(number, EWidget::ValueButton, parent, x, y, width, height)
        .bind(SModel::parameter(parameter));
}

// Each group stacks two of these: a bar 14 high at y 1 and one 4 high at y 15, directly below it
// since 1 + 14 = 15. In the fill-level group the upper bar shows the sensor's value and the lower
// one the chosen level.
SWidget bar(int number, int parent, int16_t x, int16_t y, uint16_t width, uint16_t height,
            int parameter)
{
    return SWidget(number, EWidget::BarGraph, parent, x, y, width, height)
        .bind(SModel::parameter(parameter));
}

// Both faces carry the same text, and only the fill and the button aspect change on a press. The
// 16-bit colour 0xC618 splits into red 24 of 31, green 48 of 63 and blue 24 of 31, a light grey.
SLook percentButton(const char* text)
{
    return {SAspect(kNormal, kButton).fill(rgb565(0xC618)).text(text, centredShrink(), black(), 2),
            SAspect(kPressed, kButtonPressed)
                .fill(rgb(128, 255, 255))
                .text(text, centredShrink(), black(), 2)};
}

SLook stepButton(const char* picture)
{
    return {
        SAspect(kNormal, kButton).fill(rgb565(0xC618)).modelBitmap(picture, centred()),
        SAspect(kPressed, kButtonPressed).fill(rgb(128, 255, 255)).modelBitmap(picture, centred())};
}

// A bar with its value and "%" at the right; its bar drawn with the pressed face.
SLook valueBar(int16_t percentOffset)
{
    // The offset of the "%" is a parameter because the bars differ in width: the fill-level bar,
    // 140 wide, passes 50 and the speed bar, 104 wide, passes 40. The number itself keeps a fixed
    // offset of 1.
    return {SAspect(kNormal, kFrame)
                .text("%", place(2, percentOffset, 1, 0, true), black(), 3)
                .modelText(place(2, 1, 1, 0, false), black(), 3),
            SAspect(kPressed, kFrame)
                .fill(rgb(0, 255, 255))
                .frame(rgb(0, 255, 255))
                .text("%", centredShrink(), black(), 2)
                .modelText(centredShrink(), black(), 2)};
}

SLook barFrame()
{
    // Has a frame colour but sets no fill. Rows 16 and 25 use it at the full size of their
    // container and come after the bars they surround.
    return {SAspect(kNormal, kChamfered).frame(rgb(128, 128, 128))};
}

SLook picture(const char* name)
{
    return {SAspect(kNormal, kFill).bitmap(name, centred())};
}

SLook plain()
{
    return {SAspect(kNormal, kFill)};
}

} // namespace bobbinwinderlayout

const CWindowLayout& CUIWinBobbinWinderSpeed::layout()
{
    using namespace bobbinwinderlayout;
    // Built once, on the first call, and shared by later openings, so it may hold constants and
    // factory functions but nothing that belongs to one window. The first list names the pictures
    // that the looks refer to by string; a picture used in a new row belongs there too. A row
    // gives its number, kind, parent, position and size, and each parent stands before its
    // children.
    static const CWindowLayout table{
        {{"ESC"},
         {"BOBBIN_WINDING"},
         CWindowLayout::unkeyed("ANIMATION_22"),
         {"GAUGH"},
         {"MINUS"},
         {"PLUS"},
         {"TAV_RESET"},
         {"KNOBSTITCHWIDTH"}},
        {
            CWindowFrame::root(1, kFrame),
            CWindowFrame::dialogBar(2, 1),
            CWindowFrame::delimiter(3, 2),
            CWindowFrame::escKey(4, 2).onClickClose(),
            SWidget(5, EWidget::ActionButton, 2, 223, 4, 40, 35)
                .styled("ok")
                .look(CWindowFrame::keyLook("BOBBIN_WINDING", {rgb565(0xC618)}))
                .onClick(startStop),
            panel(6, 2, 4, 5, 34, 34).look(picture("BOBBIN_WINDING")),
            panel(7, 1, 155, 12, 163, 169).look(picture("ANIMATION_22")),
            CWindowFrame::box(8, 1, 4, 6, 150, 177).asContainer(),
            panel(9, 8, 3, 8, 144, 62).asContainer().styled("default").look(plain()),
            valueButton(10, 9, 0, 0, 45, 32, PARI::TAV_BOBBIN_WINDER_FILL_LEVEL)
                .look(percentButton("25%"))
                .mode(1)
                .fixedValue(25)
                .wrap(false)
                .step(0),
            valueButton(11, 9, 49, 0, 45, 32, PARI::TAV_BOBBIN_WINDER_FILL_LEVEL)
                .look(percentButton("50%"))
                .mode(1)
                .fixedValue(50)
                .wrap(false)
                .step(0),
            valueButton(12, 9, 98, 0, 45, 32, PARI::TAV_BOBBIN_WINDER_FILL_LEVEL)
                .look(percentButton("100%"))
                .mode(1)
                .fixedValue(100)
                .wrap(false)
                .step(0),
            panel(13, 9, 0, 36, 142, 20).asContainer().look(plain()),
            bar(14, 13, 1, 1, 140, 14, PARI::TAV_BOBBIN_WINDER_FILL_LEVEL_SENSOR)
                .look(valueBar(50)),
            bar(15, 13, 1, 15, 140, 4, PARI::TAV_BOBBIN_WINDER_FILL_LEVEL)
                .look({SAspect(kNormal, kFrame),
                       SAspect(kPressed, kFrame)
                           .fill(rgb(0, 255, 255))
                           .frame(rgb(0, 255, 255))
                           .modelText(centredShrink(), black(), 2),
                       SAspect(kSelected, kFrame)
                           .fill(rgb(255, 128, 128))
                           .modelText(centredShrink(), black(), 2)}),
            panel(16, 13, 0, 0, 142, 20).look(barFrame()),
            panel(17, 8, 5, 80, 143, 91)
                .asContainer()
                .styled("default")
                .look({SAspect(kNormal, kFill).bitmap("GAUGH", place(0, 3, 1, 0, false))}),
            valueButton(18, 17, 35, 0, 33, 32, PARI::TAV_BOBBIN_WINDER_SPEED)
                .look(stepButton("MINUS"))
                .pressMode(UIF::CUIFClickable::ePressRepeat)
                .wrap(false)
                .step(-10),
            valueButton(19, 17, 108, 0, 33, 32, PARI::TAV_BOBBIN_WINDER_SPEED)
                .look(stepButton("PLUS"))
                .pressMode(UIF::CUIFClickable::ePressRepeat)
                .wrap(false)
                .step(10),
            valueButton(20, 17, 35, 58, 55, 32, PARI::TAV_BOBBIN_WINDER_SPEED)
                .styled("reset")
                .look(
                    {SAspect(kNormal, kButton).fill(rgb565(0xC618)).bitmap("TAV_RESET", centred()),
                     SAspect(kPressed, kButton)
                         .fill(rgb565(0xC618))
                         .bitmap("TAV_RESET", centred())})
                .mode(2),
            panel(21, 17, 72, 0, 33, 32)
                .look(picture("KNOBSTITCHWIDTH"))
                .onShow(pushSpeedOnKnob)
                .onHide(popKnob),
            panel(22, 17, 35, 36, 106, 20).asContainer().look(plain()),
            bar(23, 22, 1, 1, 104, 14, PARI::TAV_BOBBIN_WINDER_SPEED).look(valueBar(40)),
            bar(24, 22, 1, 15, 104, 4, PARI::TAV_BOBBIN_WINDER_SPEED)
                .look({SAspect(kNormal, kFrame),
                       SAspect(kPressed, kFrame).fill(rgb(0, 255, 255)).frame(rgb(98, 98, 98)),
                       SAspect(kSelected, kFrame)
                           .fill(rgb(255, 128, 128))
                           .modelText(centredShrink(), black(), 2)})
                .showsDefaultValue(),
            panel(25, 22, 0, 0, 106, 20).look(barFrame()),
        }};
    // The reference stays valid after the call because the table is static.
    return table;
}

UIF::CUIFWidget* CUIWinBobbinWinderSpeed::createLayout()
{
    // Passing this window lets the factories in the rows reach its encoder map and parameters; the
    // const table itself is only read.
    return CWindowBuilder::build(layout(), *this);
}

} // namespace UICKR7

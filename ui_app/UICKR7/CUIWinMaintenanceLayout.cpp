// The maintenance window's table and the models and actions its widgets take from the logic
// half: a page deck on the maintenance model with the lubrication page (user value 1) and the
// service page (user value 2).
#include "ui_app/UICKR7/CUIWinMaintenance.h"

#include "parameters/PARI/EParameterId.h"
#include "ui_app/UICKR7/CWindowBuilder.h"
#include "ui_app/UICKR7/CWindowFrame.h"
#include "ui_framework/UIF/CUIFVisualLook.h"

namespace UICKR7
{

// Named, not anonymous: the unity build joins this file with the other windows' tables.
namespace maintenancelayout
{

constexpr int kNormal = UIF::eVisualNormal;
constexpr int kPressed = UIF::eVisualHighlighted;
constexpr int kFill = UIF::eAspectFill;
constexpr int kButton = UIF::eAspectButton;
constexpr int kButtonPressed = UIF::eAspectButtonOther;

CUIWinMaintenance& maintenance(UICI::IUIWinAdapter& window)
{
    return static_cast<CUIWinMaintenance&>(window);
}

UIF::CUIFPresentationModel* stateModel(UICI::IUIWinAdapter& window)
{
    return maintenance(window).getModel();
}

UIF::IUIFActionCB* confirmAction(UICI::IUIWinAdapter& window)
{
    return maintenance(window).getModel()->getConfirmAction();
}

SWidget panel(int number, int parent, int16_t x, int16_t y, uint16_t width, uint16_t height)
{
    return SWidget(number, EWidget::Panel, parent, x, y, width, height);
}

SWidget deck(int number, int parent, int16_t x, int16_t y, uint16_t width, uint16_t height)
{
    return SWidget(number, EWidget::CardDeck, parent, x, y, width, height)
        .asContainer()
        .look({SAspect(kNormal, kFill)});
}

SLook plain()
{
    return {SAspect(kNormal, kFill)};
}

SLook picture(const char* name)
{
    return {SAspect(kNormal, kFill).bitmap(name, centred())};
}

SWidget cancel(int number, int parent, int16_t x)
{
    return SWidget(number, EWidget::ActionButton, parent, x, 196, 40, 35)
        .look(CWindowFrame::keyLook("ESC", {rgb565(0xC618)}))
        .onClickClose();
}

SWidget dealerLine(int number, int16_t y, const char* name, int parameter, const char* picture)
{
    return SWidget(number, EWidget::ActionButton, 17, 0, y, 311, 32)
        .named(name)
        .bind(SModel::parameter(parameter))
        .look({SAspect(kNormal, kButton)
                   .fill(rgb565(0xC618))
                   .bitmap(picture, place(0, 5, 1, 0, true))
                   .modelText(place(0, 10, 1, 0, true), rgb(0, 0, 255), 2),
               SAspect(kPressed, kButtonPressed)
                   .fill(rgb(128, 255, 255))
                   .bitmap(picture, place(0, 10, 1, 0, true))
                   .modelText(place(0, 10, 1, 0, true), rgb(0, 0, 255), 2)});
}

} // namespace maintenancelayout

const CWindowLayout& CUIWinMaintenance::layout()
{
    using namespace maintenancelayout;
    static const CWindowLayout table{
        {{"ESC"},
         {"MAINTENANCE_LUBRICATION"},
         {"AS1-E"},
         {"OK"},
         {"EXCLAMATION"},
         {"SERVICE"},
         {"MAINTENANCE_SERVICE"},
         {"DEALERDATA"},
         {"DEALERFIRSTNAME"},
         {"DEALERLASTNAME"},
         {"DEALERTELEPHONENUMBER"},
         {"DEALERMOBILENUMBER"}},
        {
            panel(1, 0, 0, 0, 320, 234)
                .asContainer()
                .look({SAspect(kNormal, kFill).fill(rgb(255, 255, 255))}),
            deck(2, 1, 0, 0, 320, 234).bind(SModel::logic(stateModel)).selectMode(1),
            panel(3, 2, 0, 0, 320, 234)
                .asContainer()
                .look({SAspect(kNormal, kFill).fill(rgb565(0xFFE0))})
                .userValue(1),
            cancel(4, 3, 273),
            panel(5, 3, 0, 0, 320, 194)
                .asContainer()
                .look({SAspect(kNormal, kFill)
                           .fill(rgb(255, 255, 255))
                           .bitmap("MAINTENANCE_LUBRICATION", centred())}),
            SWidget(6, EWidget::ActionButton, 5, 49, 120, 72, 46)
                .look({SAspect(kNormal, kButton)
                           .fill(rgb565(0xFFE0))
                           .bitmap("AS1-E", place(0, 5, 1, 0, true))
                           .modelBitmap("OK", centredShrink()),
                       SAspect(kPressed, kButtonPressed)
                           .fill(rgb(128, 255, 255))
                           .bitmap("AS1-E", place(0, 5, 1, 0, true))
                           .modelBitmap("OK", centredShrink())})
                .onClick(confirmAction)
                .onClickClose(),
            deck(7, 5, 9, 126, 38, 38).slideShow(20, true),
            panel(8, 7, 0, 0, 38, 38).look(picture("EXCLAMATION")),
            panel(9, 7, 0, 0, 38, 38).look(plain()),
            panel(10, 2, 0, 0, 320, 234)
                .asContainer()
                .look({SAspect(kNormal, kFill).fill(rgb565(0xFFE0))})
                .userValue(2),
            cancel(11, 10, 275),
            deck(12, 10, 6, 196, 31, 31).slideShow(18, true),
            panel(13, 12, 0, 0, 31, 31).look(picture("SERVICE")),
            panel(14, 12, 0, 0, 31, 31).look(plain()),
            panel(15, 10, 0, 0, 320, 58).look(picture("MAINTENANCE_SERVICE")),
            panel(16, 10, 39, 192, 56, 40).look(picture("DEALERDATA")),
            panel(17, 10, 4, 58, 311, 133).asContainer().look(plain()),
            dealerLine(18, 0, "w4705", PARI::TAV_DEALER_DATA_1, "DEALERFIRSTNAME"),
            dealerLine(19, 33, "w4706", PARI::TAV_DEALER_DATA_2, "DEALERLASTNAME"),
            dealerLine(20, 66, "w4707", PARI::TAV_DEALER_DATA_3, "DEALERTELEPHONENUMBER"),
            dealerLine(21, 99, "w4708", PARI::TAV_DEALER_DATA_4, "DEALERMOBILENUMBER"),
        }};
    return table;
}

UIF::CUIFWidget* CUIWinMaintenance::createLayout()
{
    return CWindowBuilder::build(layout(), *this);
}

} // namespace UICKR7

// The sample window's table, written as a window's own layout file is.
#include "SampleWindow.h"

#include "ui_app/UICKR7/CWindowFrame.h"
#include "ui_framework/UIF/CUIFVisualLook.h"

namespace samplewindow
{

using namespace UICKR7;

// Supplies a small window for tests in two halves: an object holding the models and an action log,
// and a constant table describing the widgets. The table stores pointers to the static methods
// here; each is handed a window and casts it back to reach that window's own model or log. One
// table can therefore serve several windows without sharing their state.
CSampleWindow::CSampleWindow()
    : pages(new UIF::CUIFDefaultValueModel()), rows(new UIF::CUIFDefaultValueModel())
{
    // The window holds its own reference to each model from here until the destructor releases it,
    // so the raw pointers stay usable for its whole life.
    pages->addRef();
    // The lower limit goes in before the value, so 5 is already the bottom of the range when it is
    // set.
    pages->setMinimum(5);
    pages->setValue(5);
    rows->addRef();
    // Only the upper limit is set; the lower limit and the starting value are the model's
    // defaults.
    rows->setMaximum(9);
}

CSampleWindow::~CSampleWindow()
{
    pages->release();
    rows->release();
}

// The cast is unchecked, so the layout may only be used with a CSampleWindow. The pointer is
// handed out without an added reference.
UIF::CUIFPresentationModel* CSampleWindow::pageModel(UICI::IUIWinAdapter& window)
{
    return static_cast<CSampleWindow&>(window).pages;
}

UIF::CUIFPresentationModel* CSampleWindow::rowsModel(UICI::IUIWinAdapter& window)
{
    return static_cast<CSampleWindow&>(window).rows;
}

// Every call allocates a new action that keeps a reference to this window's log, so the action
// must not run after the window is gone.
UIF::IUIFActionCB* CSampleWindow::okAction(UICI::IUIWinAdapter& window)
{
    return new CLogAction(static_cast<CSampleWindow&>(window).log, "ok");
}

UIF::IUIFActionCB* CSampleWindow::shownAction(UICI::IUIWinAdapter& window)
{
    return new CLogAction(static_cast<CSampleWindow&>(window).log, "shown");
}

namespace
{

// Shared by row buttons 6 and 7. Both states draw the model text alike; only the highlighted one
// adds a green fill.
SLook rowLook()
{
    return {SAspect(UIF::eVisualNormal, UIF::eAspectFill)
                .modelText(place(0, 4, 1, 0, true), black(), 2),
            SAspect(UIF::eVisualHighlighted, UIF::eAspectFill)
                .fill(rgb(0, 255, 0))
                .modelText(place(0, 4, 1, 0, true), black(), 2)};
}

} // namespace

// Built on the first call; later calls return the same object.
const CWindowLayout& sampleLayout()
{
    // Widgets name their parent by id, and parents come first: list 5 sits in box 4, on page 3 of
    // deck 2, under root 1. Renumbering must also follow the ids in scrollKeys(8, 9) and
    // selectsPage(2, ...).
    static const CWindowLayout layout{
        {{"ESC"},
         {"OK"},
         {"SCROLLUP"},
         {"SCROLLDOWN"},
         {"SCROLL_UP_DISABLED"},
         {"SCROLL_DOWN_DISABLED"},
         {"PREVIOUS_PAGE_ENABLED"},
         {"PREVIOUS_PAGE_DISABLED"},
         {"NEXT_PAGE_ENABLED"},
         {"NEXT_PAGE_DISABLED"},
         CWindowLayout::unkeyed("hourglass_small")},
        {
            CWindowFrame::root(1, UIF::eAspectFrame),
            CWindowFrame::pageDeck(2, 1, &CSampleWindow::pageModel),
            CWindowFrame::page(3, 2, true),
            CWindowFrame::box(4, 3, 10, 10, 200, 170, rgb(92, 92, 92)).asContainer(),
            SWidget(5, EWidget::List, 4, 4, 4, 150, 160)
                .bind(SModel::logic(&CSampleWindow::rowsModel))
                .asContainer()
                .styled("list")
                .look({SAspect(UIF::eVisualNormal, UIF::eAspectFill)})
                .scrollStep(2)
                .scrollKeys(8, 9),
            SWidget(6, EWidget::ActionButton, 5, 0, 0, 150, 30).look(rowLook()),
            SWidget(7, EWidget::ActionButton, 5, 0, 32, 150, 30).look(rowLook()),
            CWindowFrame::scrollKey(8, 4, true, 164, 4),
            CWindowFrame::scrollKey(9, 4, false, 164, 135),
            CWindowFrame::page(10, 2, false, "hourglass_small"),
            CWindowFrame::page(11, 2, true).userValue(3).onShow(&CSampleWindow::shownAction),
            SWidget(12, EWidget::ValueButton, 11, 40, 40, 40, 35)
                .bind(SModel::parameter(SPEED_ID))
                .look({SAspect(UIF::eVisualNormal, UIF::eAspectButton)
                           .fill(rgb565(0xC618))
                           .text("+", centredShrink(), black(), 3),
                       SAspect(UIF::eVisualHighlighted, UIF::eAspectButtonOther)
                           .fill(rgb(128, 255, 255))
                           .text("+", centredShrink(), black(), 3)})
                .pressMode(1)
                .step(10)
                .wrap(false),
            SWidget(13, EWidget::BarGraph, 11, 90, 45, 140, 20)
                .bind(SModel::parameter(SPEED_ID))
                .look({SAspect(UIF::eVisualNormal, UIF::eAspectFrame)
                           .frame(rgb(95, 95, 95))
                           .modelText(place(2, 1, 1, 0, false), black(), 3),
                       SAspect(UIF::eVisualHighlighted, UIF::eAspectFrame).fill(rgb(0, 255, 255))}),
            CWindowFrame::dialogBar(14, 1),
            CWindowFrame::delimiter(15, 14),
            CWindowFrame::pageKey(16, 14, true, 4, 6).selectsPage(2, 0),
            CWindowFrame::pageKey(17, 14, false, 48, 6).selectsPage(2, 2),
            CWindowFrame::okKey(18, 14).onClick(&CSampleWindow::okAction),
            CWindowFrame::escKey(19, 14, {rgb565(0xC618), rgb(0, 255, 255), false})
                .onClickClose()
                .onClickClose(),
        }};
    return layout;
}

} // namespace samplewindow

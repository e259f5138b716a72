// The fabric advisor dialog's table: the widgets in build order with their looks, and what the
// build attaches afterwards (the help page's history keys and its knobs). Looks: kinds 1 fill
// without frame, 2 rectangle with frame, 4 and 6 the normal and the pressed button face;
// placements (h, dx, v, dy, cut out); fonts 2 regular, 3 bold. The dialog shows no literal text:
// labels and values come from the advisor's models, the rest from the help page.
#include "ui_sewing_screen/UICKR7/CUICSewWinFabrisor.h"

#include "parameters/PARI/EParameterId.h"
#include "serialisation/TCSI/CTraceZone.h"
#include "ui_app/UICKR7/CWindowBuilder.h"
#include "ui_app/UICKR7/CWindowDump.h"
#include "ui_app/UICKR7/CWindowFrame.h"
#include "ui_framework/UIF/CUIFClickable.h"
#include "ui_framework/UIF/CUIFHTMLPanel.h"
#include "ui_framework/UIF/CUIFVisualLook.h"
#include "ui_subapps/UICSew/CUICSewFabrisor.h"
#include "ui_utilities/UICUtil/CUIBitmapStreamFactory.h"

namespace UICKR7
{

// Named, not anonymous: the unity build joins this file with the other windows' tables.
namespace fabrisorlayout
{

TCSI::CTraceZone s_zone("UICD5", TCSI::eWarning);

constexpr int kNormal = UIF::eVisualNormal;
constexpr int kDisabled = UIF::eVisualDisabled;
constexpr int kPressed = UIF::eVisualHighlighted;
constexpr int kSelected = UIF::eVisualSelected;
constexpr int kFill = UIF::eAspectFill;
constexpr int kFrame = UIF::eAspectFrame;
constexpr int kButton = UIF::eAspectButton;
constexpr int kButtonPressed = UIF::eAspectButtonOther;
constexpr int kRepeat = UIF::CUIFClickable::ePressRepeat;
// Number of the page deck's row. The three pages take it as their parent and the back keys as the
// deck they switch, so it must stay equal to the deck's place in rows().
constexpr int kDeckRow = 2;

// The cast is unchecked, so the table may only be built for a window that derives from
// IUICSewWinFabrisor. createLayout meets this by passing its own dialog to the builder.
UICSew::CUICSewFabrisor& fabrisor(UICI::IUIWinAdapter& window)
{
    return *static_cast<UICSew::IUICSewWinFabrisor&>(window).getFabrisor();
}

// The table is made once and serves every opening, so it holds functions like this one instead of
// model pointers. The window passed in leads to the advisor of the dialog being built.
UIF::CUIFPresentationModel* pageModel(UICI::IUIWinAdapter& window)
{
    return fabrisor(window).getPageModel();
}

UIF::CUIFPresentationModel* fabricsModel(UICI::IUIWinAdapter& window)
{
    return fabrisor(window).getFabricsModel();
}

UIF::CUIFPresentationModel* techniquesModel(UICI::IUIWinAdapter& window)
{
    return fabrisor(window).getTechniquesModel();
}

// The id is a template argument, not a parameter, so that every instance has the same one-argument
// signature as the other model functions and can stand in a row's bind.
template <int Id> UIF::CUIFPresentationModel* parameterModel(UICI::IUIWinAdapter& window)
{
    return fabrisor(window).getParameterModel(Id);
}

// The recommended foot's picture "presser_foot_<name>", or its name when there is none.
UIF::CUIFPresentationModel* footModel(UICI::IUIWinAdapter& window)
{
    // Each call allocates a new adapter around the advisor's parameter model, and nothing here
    // keeps the pointer.
    return new UICUtil::CUIBitmapStreamFactory::CModelParamToBitmap(
        fabrisor(window).getParameterModel(PARI::TAV_PRESSER_FOOT_RECOMMENDATION), "presser_foot_");
}

// Calling this only creates the action. The settings are applied when the action runs, on a click
// of the OK key in row 44.
UIF::IUIFActionCB* applySettings(UICI::IUIWinAdapter& window)
{
    return fabrisor(window).createActionApplySettings();
}

SColour cyan()
{
    return rgb(128, 255, 255);
}

// Given directly as a 16-bit value: 0xC618 splits into 24, 48 and 24 in 5, 6 and 5 bits, which is
// about (192, 192, 192).
SColour silver()
{
    return rgb565(0xC618);
}

SColour blue()
{
    return rgb(0, 0, 255);
}

SLook plain()
{
    return {SAspect(kNormal, kFill)};
}

// For a picture fixed by the table. Looks whose picture follows the model's state use modelBitmap
// instead.
SLook picture(const char* name)
{
    return {SAspect(kNormal, kFill).bitmap(name, centred())};
}

// D: a fabric or technique button with its model's label.
SLook listButton()
{
    // The label comes from the bound model, so both aspects must ask for modelText; without it in
    // the pressed aspect the button would have no label of its own while held.
    return {SAspect(kNormal, kButton).fill(silver()).modelText(centredShrink(), black(), 2),
            SAspect(kPressed, kButtonPressed).fill(cyan()).modelText(centredShrink(), black(), 2)};
}

// E and F: the list's scroll keys, the arrow at the top or at the bottom.
SLook scrollLook(bool up)
{
    const char* arrow = up ? "SCROLLUP" : "SCROLLDOWN";
    // All three aspects share this placement, so the arrow stays put when the state changes. The
    // up key gets vertical code 0 and the down key 2, each with the same offset of 12.
    const UIF::CUIFPlacement at = place(1, 0, up ? 0 : 2, 12, false);
    return {SAspect(kNormal, kButton).fill(rgb(255, 153, 187)).modelBitmap(arrow, at),
            SAspect(kDisabled).modelBitmap(up ? "SCROLL_UP_DISABLED" : "SCROLL_DOWN_DISABLED", at),
            SAspect(kPressed, kButtonPressed).fill(cyan()).modelBitmap(arrow, at)};
}

// K, M and N: the page keys, the back keys with the advisor's sign at their left.
SLook pageLook(const char* enabled, const char* disabled, bool sign)
{
    // The normal aspect is built in steps because the sign is optional. The sign takes the fixed
    // bitmap slot and the arrow the model bitmap slot, so one aspect can carry both. The disabled
    // and pressed aspects are given the arrow alone.
    SAspect normal(kNormal, kButton);
    normal.fill(silver());
    if (sign)
        normal.bitmap("FABRISOR", place(0, 2, 1, 0, true));
    normal.modelBitmap(enabled, centred());
    return {normal, SAspect(kDisabled).modelBitmap(disabled, centred()),
            SAspect(kPressed, kButtonPressed).fill(cyan()).modelBitmap(enabled, centred())};
}

// Q: a value in bold blue at the left.
SAspect valueText(int state, int16_t vertical)
{
    // Returns a single aspect, not a whole look, so that rows 52 and 56 can add a pressed aspect
    // beside it. The vertical code is 1 for the stitch number and the needle, and 0 for the
    // alternative feet.
    return SAspect(state, kFill).modelText(place(0, 0, vertical, 0, true), blue(), 3);
}

// The number is the row's own place in the table and parent is the number of another row. The
// position counts from the parent's corner: row 54 at 0, 0 with its parent's size fills row 53.
SWidget panel(int number, int parent, int16_t x, int16_t y, uint16_t width, uint16_t height)
{
    return SWidget(number, EWidget::Panel, parent, x, y, width, height);
}

SWidget key(int number, int parent, int16_t x, int16_t y, uint16_t width, uint16_t height)
{
    return SWidget(number, EWidget::ActionButton, parent, x, y, width, height);
}

// The nine buttons of a list, three per row, named by names when given.
void addListButtons(std::vector<SWidget>& rows, int first, int list, const char* const* names)
{
    // The column is i % 3 and the row i / 3: i = 5 gives x = 1 + 92 * 2 = 185 and y = 50. The
    // steps of 92 and 50 leave 2 between buttons of 90 by 48. The columns start at 1, 93 and 185,
    // as the heading panels of page 0 do, and the last one ends at 275, the list's width. Nine
    // buttons also match the lists' scroll step of 9.
    for (int i = 0; i < 9; ++i)
    {
        SWidget row = key(first + i, list, static_cast<int16_t>(1 + 92 * (i % 3)),
                          static_cast<int16_t>(50 * (i / 3)), 90, 48)
                          .look(listButton());
        // The names go by button position, so an array passed here needs nine entries. The fabric
        // list passes null and its buttons stay unnamed.
        if (names)
            row.named(names[i]);
        rows.push_back(row);
    }
}

// The x of 277 puts the key just right of the lists, which are 275 wide. Callers choose only the
// height.
SWidget scrollKey(int number, int parent, bool up, int16_t y)
{
    return key(number, parent, 277, y, 40, 35)
        .styled("scroll")
        .named(up ? CWindowFrame::SCROLL_UP_NAME : CWindowFrame::SCROLL_DOWN_NAME)
        .pressMode(kRepeat)
        .look(scrollLook(up));
}

// Only a close is attached here, with no apply action, which is why leaving by this key applies
// nothing on any page.
SWidget escKey(int number, int parent)
{
    return CWindowFrame::escKey(number, parent).named("w0266").onClickClose();
}

// The click does no more than select a page of the deck. The chosen fabric and technique live in
// the advisor's models, which this row does not touch.
SWidget backKey(int number, int parent, int page)
{
    return key(number, parent, 4, 4, 64, 35)
        .styled("scroll")
        .pressMode(kRepeat)
        .look(pageLook("PREVIOUS_PAGE_ENABLED", "PREVIOUS_PAGE_DISABLED", true))
        .selectsPage(kDeckRow, page);
}

// The numbers must run from 1 without a gap and in the order of the vector, because createLayout
// finds the widget of row n at index n - 1. A row put in the middle shifts all later ones: their
// numbers, the parents and scroll keys that refer to them, and the three row constants in the
// header must then change too.
std::vector<SWidget> rows()
{
    static const char* const techniqueNames[9] = {"w4715", "w4716", "w4717", "w4718", "w4719",
                                                  "w4720", "w4721", "w4722", "w4723"};
    // Rows 1 to 4 only, since the list's buttons come from a loop and have to follow their list.
    // The list already names its scroll keys 14 and 15, which are added further down.
    std::vector<SWidget> rows{
        CWindowFrame::root(1, kFrame),
        CWindowFrame::pageDeck(kDeckRow, 1, pageModel),
        // Page 0: the fabrics.
        CWindowFrame::page(3, kDeckRow, true),
        SWidget(4, EWidget::List, 3, 0, 39, 275, 150)
            .bind(SModel::logic(fabricsModel))
            .asContainer()
            .styled("list")
            .scrollStep(9)
            .scrollKeys(14, 15)
            .look({SAspect(kNormal, kFrame)}),
    };
    // Adds rows 5 to 13, so the next block has to begin at 14.
    addListButtons(rows, 5, 4, nullptr);
    rows.insert(rows.end(), {
                                scrollKey(14, 3, true, 72),
                                scrollKey(15, 3, false, 121),
                                CWindowFrame::dialogBar(16, 3),
                                CWindowFrame::delimiter(17, 16),
                                escKey(18, 16),
                                panel(19, 16, 6, 3, 35, 35).look(picture("FABRISOR")),
                                panel(20, 3, 1, 2, 90, 35).look(picture("FB_LIGHT_FABRICS")),
                                panel(21, 3, 93, 2, 90, 35).look(picture("FB_MEDIUM_FABRICS")),
                                panel(22, 3, 185, 2, 90, 35).look(picture("FB_HEAVY_FABRICS")),
                                // Page 1: the chosen fabric's techniques.
                                CWindowFrame::page(23, kDeckRow, true),
                                SWidget(24, EWidget::List, 23, 0, 21, 275, 151)
                                    .bind(SModel::logic(techniquesModel))
                                    .asContainer()
                                    .styled("list")
                                    .scrollStep(9)
                                    .scrollKeys(34, 35)
                                    .look({SAspect(kNormal, kFrame)}),
                            });
    // Adds rows 25 to 33 as children of list 24; w4715 goes to row 25 and w4723 to row 33.
    addListButtons(rows, 25, 24, techniqueNames);
    // Rows 46 and 47 get no click action here; createLayout hands them to the help page as its
    // history keys. The knob picture in row 48 is bound to the same parameter as the help page in
    // row 54. Row 55 draws the foot's picture in its normal aspect and, in its selected aspect,
    // the model's text with a fixed foot picture.
    rows.insert(
        rows.end(),
        {
            scrollKey(34, 23, true, 53),
            scrollKey(35, 23, false, 103),
            CWindowFrame::dialogBar(36, 23),
            CWindowFrame::delimiter(37, 36),
            escKey(38, 36),
            backKey(39, 36, 0),
            // Page 2: the recommendation.
            CWindowFrame::page(40, kDeckRow, true),
            CWindowFrame::dialogBar(41, 40),
            CWindowFrame::delimiter(42, 41),
            escKey(43, 41),
            CWindowFrame::okKey(44, 41).named("w0315").onClick(applySettings).onClickClose(),
            backKey(45, 41, 1),
            key(46, 41, 145, 4, 40, 35)
                .styled("scroll")
                .pressMode(kRepeat)
                .look(pageLook("NEXT_PAGE_ENABLED", "NEXT_PAGE_DISABLED", false)),
            key(47, 41, 102, 4, 40, 35)
                .styled("scroll")
                .pressMode(kRepeat)
                .look(pageLook("PREVIOUS_PAGE_ENABLED", "PREVIOUS_PAGE_DISABLED", false)),
            panel(48, 41, 186, 4, 37, 35)
                .bind(SModel::logic(parameterModel<PARI::SEW_FABRISOR_HTML_URL>))
                .look(picture("SW_KNOB_SL_KNOB")),
            panel(49, 40, 4, 6, 32, 32)
                .bind(SModel::logic(parameterModel<PARI::SEW_COMBINATION_NUMBER>))
                .look(picture("STITCHCATEGORY_PRACTICAL")),
            panel(50, 40, 34, 6, 58, 32)
                .bind(SModel::logic(parameterModel<PARI::SEW_COMBINATION_NUMBER>))
                .look({valueText(kNormal, 1)}),
            panel(51, 40, 4, 46, 32, 39)
                .bind(SModel::logic(parameterModel<PARI::TAV_NEEDLE_RECOMMENDATION>))
                .look(picture("STANDARDNEEDLE")),
            panel(52, 40, 34, 39, 65, 52)
                .named("w0228")
                .bind(SModel::logic(parameterModel<PARI::TAV_NEEDLE_RECOMMENDATION>))
                .look({valueText(kNormal, 1),
                       SAspect(kPressed, kFill).modelBitmap("NEEDLEUP_SMALL", centred())}),
            panel(53, 40, 101, 4, 214, 183).asContainer().look(plain()),
            SWidget(CUICSewWinFabrisor::HELP_PAGE_ROW, EWidget::HTMLPanel, 53, 0, 0, 214, 183)
                .bind(SModel::logic(parameterModel<PARI::SEW_FABRISOR_HTML_URL>))
                .look(plain()),
            panel(55, 40, 4, 87, 64, 64)
                .bind(SModel::logic(footModel))
                .look({SAspect(kNormal, kFill).modelBitmap(nullptr, centred()),
                       SAspect(kSelected, kFill)
                           .modelText(place(2, 0, 0, 0, true), black(), 2)
                           .bitmap("PRESSERFOOT", place(2, 0, 0, 0, false))}),
            panel(56, 40, 7, 150, 89, 39)
                .named("w0228")
                .bind(SModel::logic(parameterModel<PARI::TAV_PRESSER_FOOT_ALTERNATIVES>))
                .look({valueText(kNormal, 0),
                       SAspect(kPressed, kFill).modelBitmap("NEEDLEUP_SMALL", centred())}),
        });
    return rows;
}

} // namespace fabrisorlayout

const CWindowLayout& CUICSewWinFabrisor::layout()
{
    using namespace fabrisorlayout;
    // The list repeats the picture names written out in the looks above and adds ESC and OK, which
    // no look here names. The presser foot pictures are absent because footModel forms their names
    // from a parameter. A picture newly used in a look belongs here as well.
    static const CWindowLayout table{{{"SCROLLUP"},
                                      {"SCROLL_UP_DISABLED"},
                                      {"SCROLLDOWN"},
                                      {"SCROLL_DOWN_DISABLED"},
                                      {"ESC"},
                                      {"FABRISOR"},
                                      {"FB_LIGHT_FABRICS"},
                                      {"FB_MEDIUM_FABRICS"},
                                      {"FB_HEAVY_FABRICS"},
                                      {"PREVIOUS_PAGE_ENABLED"},
                                      {"PREVIOUS_PAGE_DISABLED"},
                                      {"OK"},
                                      {"NEXT_PAGE_ENABLED"},
                                      {"NEXT_PAGE_DISABLED"},
                                      {"SW_KNOB_SL_KNOB"},
                                      {"STITCHCATEGORY_PRACTICAL"},
                                      {"STANDARDNEEDLE"},
                                      {"NEEDLEUP_SMALL"},
                                      {"PRESSERFOOT"}},
                                     rows(),
                                     CWindowLayout::EDisabledDerivation::eBeforeModelBitmap};
    return table;
}

UIF::CUIFWidget* CUICSewWinFabrisor::createLayout()
{
    UIF::CUIFWidget* root = CWindowBuilder::build(layout(), *this);
    // The widgets come in build order, which is the order of the table's rows, so the help page of
    // row 54 is at index 53.
    const std::vector<UIF::CUIFWidget*> widgets = CWindowDump::widgets(root);
    auto* page = dynamic_cast<UIF::CUIFHTMLPanel*>(widgets.at(HELP_PAGE_ROW - 1));
    // Stops the build if row 54 is no longer the help page, for example after rows were inserted
    // without adjusting HELP_PAGE_ROW.
    TCSI_ASSERT(page != nullptr);
    page->setHistoryForwardItem(widgets.at(HELP_FORWARD_ROW - 1));
    page->setHistoryBackItem(widgets.at(HELP_BACK_ROW - 1));
    // The knobs are optional: without an action map the page is built all the same, just with no
    // knob bound to its scrolling.
    if (UICUtil::CUIManualIncrementEncoder::CMIEMapAction* knobs = getFabrisor()->getMIEMapAction())
    {
        UIF::CUIFValueModel* scroll = page->getScrollModel();
        // Both knobs drive the one scroll model, so either can move the page. Each push on show
        // needs its pop on hide for the same knob; otherwise the knob would keep this binding
        // after the help page is hidden.
        page->addShowAction(knobs->pushValueAction(KNOB_1, scroll, KNOB_ROTATION, 0.0F));
        page->addShowAction(knobs->pushValueAction(KNOB_2, scroll, KNOB_ROTATION, 0.0F));
        page->addHideAction(knobs->popAction(KNOB_1));
        page->addHideAction(knobs->popAction(KNOB_2));
    }
    return root;
}

void CUICSewWinFabrisor::CFactory::executeDialog(UICSew::CUICSewFabrisor* fabrisor)
{
    // The advisor is only passed through, and the models that the rows use are fetched from it,
    // not from the dialog.
    CUICSewWinFabrisor dialog(fabrisor);
    dialog.open();
}

} // namespace UICKR7

// Card 2 of the sewing window's page stack, the combination overview page: the whole combination
// as a tall strip that both knobs scroll (knob 2 twice as fast as knob 1) beside an overview fitted
// into a narrow column, the combination's patterns as a grid of 4 x 3 cells that pages by 12, and
// the buttons that remove all patterns, insert a subdivision (utility pattern 32), mirror the
// combination and switch back stepping. Touching a cell, remove all and subdivision return to the
// main page after their own action (rows of the navigation list). While the pattern selection is
// locked (type 5) the combination's buttons and cells are disabled; ESC, scrolling and back
// stepping stay.
//
// Rows: 1 panel, 2 remove all, 3 ESC, 4 strip, 5 overview, 6 knob icon, 7 back stepping,
// 8 subdivision, 9 mirror, 10 pattern list, 11 to 22 its cells, 23 popup icon, 24 scroll up,
// 25 scroll down.
#include "serialisation/TCSI/assertionFailed.h"
#include "ui_app/UICKR7/CWindowBuilder.h"
#include "ui_framework/UIF/CUIFPanel.h"
#include "ui_sewing_screen/UICKR7/CUIWinSewingLayout.h"
#include "ui_sewing_screen/UICKR7/CUIWinSewingLooks.h"
#include "ui_sewing_screen/UICKR7/CUIWinSewingPageLogic.h"
#include "ui_subapps/UICSew/CUIActionSewControl.h"
#include "ui_subapps/UICSew/CUICSewControl.h"
#include "ui_subapps/UICSew/CUICSewStitchSnapshotCombination.h"
#include "ui_subapps/UICSew/CUICSewWin.h"
#include "ui_utilities/UICUtil/CUIManualIncrementEncoder.h"

namespace UICKR7
{

// Named, not anonymous: the pages are compiled together.
namespace combinationoverviewpage
{

using Looks = CUIWinSewingLooks;
using Snapshot = UICSew::CUICSewStitchSnapshot;

constexpr int SewCombinationMirrorHorizontal = 33;
constexpr int SewBackStepping = 319;
constexpr int SubdivisionPatternType = 32;
constexpr int16_t Knob1 = 1;
constexpr int16_t Knob2 = 2;
constexpr float Knob1Travel = 2000.0F;
constexpr float Knob2Travel = 1000.0F;
constexpr int StripHeight = 4000;
constexpr int PageHeight = 234;

using SewPage::sewWin;

UIF::CUIFPresentationModel* combination(UICI::IUIWinAdapter& window)
{
    return sewWin(window).getStitchSnapshotCombination();
}

UIF::CUIFPresentationModel* selectionType(UICI::IUIWinAdapter& window)
{
    return sewWin(window).getModelPatternSelectionType();
}

UIF::IUIFActionCB* removeAllPatterns(UICI::IUIWinAdapter& window)
{
    return sewWin(window).getActionRemoveAllPatterns();
}

UIF::IUIFActionCB* selectSubdivision(UICI::IUIWinAdapter& window)
{
    return sewWin(window).getControl()->createSelectUtilityPatternAction(SubdivisionPatternType);
}

UIF::IUIFActionCB* subdivisionIcon(UICI::IUIWinAdapter&)
{
    return Snapshot::createActionSetPatternTypeIcon(
        SubdivisionPatternType,
        CWindowBuilder::makeBitmap(CUIWinSewingLayout::layout(), "SUBDIVISION"));
}

UICUtil::CUIManualIncrementEncoder::CMIEMapAction& knobs(UICI::IUIWinAdapter& window)
{
    UICUtil::CUIManualIncrementEncoder::CMIEMapAction* map = sewWin(window).getMIEMapAction();
    TCSI_ASSERT_TEXT(map != nullptr, "the sewing window's knobs have no map");
    return *map;
}

// Shown, the strip starts at the top of the combination, its scroll range the amount it is taller
// than the page, and both knobs move it.
class CActionShowStrip : public UIF::IUIFActionCB
{
public:
    explicit CActionShowStrip(UICSew::CUICSewWin& window) : m_window(window) {}

    void execute(UIF::CUIFWidget* source) override
    {
        auto* strip = dynamic_cast<UIF::CUIFPanel*>(source);
        TCSI_ASSERT_TEXT(strip != nullptr, "the strip's show action run by no panel");
        UIF::CUIFValueModel* scroll = strip->getScrollModel();
        scroll->setMinimum(0.0F);
        scroll->setMaximum(static_cast<float>(StripHeight - PageHeight));
        scroll->setValue(0.0F);
        auto& map = knobs(m_window);
        for (const auto& [code, travel] :
             {std::pair{Knob1, Knob1Travel}, std::pair{Knob2, Knob2Travel}})
        {
            UIF::TUIFRef<UICI::IUIAction> push(map.pushValueAction(code, scroll, travel, 0.0F));
            push->execute(source);
        }
    }

private:
    UICSew::CUICSewWin& m_window;
};

UIF::IUIFActionCB* showStrip(UICI::IUIWinAdapter& window)
{
    return new CActionShowStrip(sewWin(window));
}

UIF::IUIFActionCB* releaseKnob1(UICI::IUIWinAdapter& window)
{
    return knobs(window).popAction(Knob1);
}

UIF::IUIFActionCB* releaseKnob2(UICI::IUIWinAdapter& window)
{
    return knobs(window).popAction(Knob2);
}

SWidget overviewScrollButton(int number, int16_t y, bool up)
{
    return SWidget(number, EWidget::ActionButton, 1, 282, y, 33, 32)
        .styled("scroll")
        .pressMode(1)
        .look(up ? Looks::look("LookPinkModelIconButton",
                               {"SCROLLUP", "SCROLL_UP_DISABLED", "SCROLLUP"})
                 : Looks::look("LookPinkModelIconButton",
                               {"SCROLLDOWN", "SCROLL_DOWN_DISABLED", "SCROLLDOWN"}));
}

} // namespace combinationoverviewpage

CUIWinSewingPages::SPage CUIWinSewingPages::combinationOverviewPage()
{
    using namespace combinationoverviewpage;
    SPage rows{
        dialogPanel(),
        SWidget(2, EWidget::ActionButton, 1, 88, 125, 40, 35)
            .named("w4652")
            .look(Looks::look("LookSilverModelIconButtonShrink", {"DELETE", "DELETE"}))
            .enabledBy(selectionType)
            .onClick(removeAllPatterns),
        SWidget(3, EWidget::ActionButton, 1, 273, 196, 40, 35)
            .named("w0266")
            .look(Looks::custom("s0:k4 fill=rgb(170,170,170) FB=bmp:ESC(1,0,1,0,0) | "
                                "s2:k6 fill=rgb(128,255,255)")),
        SWidget(4, EWidget::Panel, 1, 45, 2, 40, StripHeight)
            .bind(SModel::logic(combination))
            .styleWord(Snapshot::SSF_REPEAT)
            .look(Looks::custom("s0:k2 fill=rgb(128,255,255) frame=rgb(98,98,98)"))
            .onShow(showStrip)
            .onHide(releaseKnob1)
            .onHide(releaseKnob2),
        SWidget(5, EWidget::Panel, 1, 1, 2, 43, 224)
            .bind(SModel::logic(combination))
            .styleWord(Snapshot::SSF_SINGLE)
            .look(Looks::look("LookPlain")),
        SWidget(6, EWidget::Panel, 1, 88, 2, 40, 36)
            .look(Looks::look("LookIcon", {"SW_KNOB_SL_KNOB"})),
        SWidget(7, EWidget::ValueButton, 1, 88, 196, 40, 35)
            .bind(SModel::parameter(SewBackStepping))
            .styled("default")
            .named("w4585")
            .look(Looks::look("LookSilverModelIconButton", {"BACKSTEPPING", "BACKSTEPPING"})),
        SWidget(8, EWidget::ActionButton, 1, 88, 83, 40, 35)
            .named("w0233")
            .look(Looks::custom("s0:k4 fill=565:0xc618 MB=bmp:SUBDIVISION(1,0,1,0,1) | "
                                "s2:k4 fill=565:0xc618 MB=bmp:SUBDIVISION(1,0,1,0,1)"))
            .enabledBy(selectionType)
            .onClick(selectSubdivision)
            .onShow(subdivisionIcon),
        SWidget(9, EWidget::ValueButton, 1, 88, 41, 40, 35)
            .bind(SModel::parameter(SewCombinationMirrorHorizontal))
            .named("w0239")
            .look(Looks::look("LookSilverModelIconButtonShrink",
                              {"MIRRORLEFT-RIGHT", "MIRRORLEFT-RIGHT"}))
            .enabledBy(selectionType),
        SWidget(10, EWidget::List, 1, 141, 4, 139, 158)
            .bind(SModel::logic(combination))
            .asContainer()
            .styled("list")
            .styleWord(Snapshot::SSF_HIDDEN)
            .scrollStep(12)
            .scrollKeys(24, 25)
            .look(Looks::look("LookPlain")),
    };
    int number = 11;
    for (int16_t y : {0, 53, 106})
        for (int16_t x : {0, 35, 70, 105})
            rows.push_back(SWidget(number++, EWidget::ActionButton, 10, x, y, 32, 50)
                               .styleWord(Snapshot::SSF_SINGLE)
                               .look(Looks::look("LookBeigeModelTextButton"))
                               .enabledBy(selectionType));
    rows.push_back(SWidget(23, EWidget::Panel, 1, 2, 214, 40, 18)
                       .look(Looks::look("LookIcon", {"OPENPOPUP"})));
    rows.push_back(overviewScrollButton(24, 48, true));
    rows.push_back(overviewScrollButton(25, 84, false));
    return rows;
}

} // namespace UICKR7

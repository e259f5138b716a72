// Card 14 of the sewing window's page stack, the presser foot page. At the bottom the selected
// stitch, an arrow and the recommended foot (its picture, or the generic foot with its name when
// it has none) with the alternatives as text; above, the machine's known feet eight cells at a
// time, the attached one highlighted, a touch declaring a foot attached; the list's frame red
// until the machine has recognised the foot, grey then. At the left the big foot with a question
// mark that blinks every 20 ticks (restarting on the question mark each time the card shows)
// until the foot is recognised, with the OK mark then. ESC (while the pattern selection is not
// locked) restores the foot's name and the feed dog saved when the page showed; reset forgets the
// recognition; OK and ESC then return to the main page (the navigation list).
#include "parameters/PARI/EParameterId.h"
#include "ui_framework/UIF/CUIFDerivedValueModels.h"
#include "ui_sewing_screen/UICKR7/CUIWinSewingLayout.h"
#include "ui_sewing_screen/UICKR7/CUIWinSewingLooks.h"
#include "ui_sewing_screen/UICKR7/CUIWinSewingPageLogic.h"
#include "ui_utilities/UICUtil/CUIBitmapStreamFactory.h"
#include "ui_utilities/UICUtil/CUIModelVectorParam.h"

namespace UICKR7
{

// Named, not anonymous: the pages are built in unity batches with their neighbours.
namespace PresserFootPage
{

constexpr const char* FootPrefix = "presser_foot_";

UIF::CUIFPresentationModel* selectedStitch(UICI::IUIWinAdapter& window)
{
    UICSew::CUICSewControl* control = SewPage::sewWin(window).getControl();
    TCSI_ASSERT_TEXT(control != nullptr, "sewing window logic has no sewing control");
    return control->getModelSelectedStitch();
}

// The recommendation's picture by the name the parameter model gives it, which shows the name
// without the trailing "N" when there is no picture.
UIF::CUIFPresentationModel* recommendation(UICI::IUIWinAdapter& window)
{
    return new UICUtil::CUIBitmapStreamFactory::CModelParamToBitmap(
        SewPage::parameter(window, PARI::TAV_PRESSER_FOOT_RECOMMENDATION), FootPrefix);
}

// The known feet with the attached one as value, highlighted while the foot is recognised.
UIF::CUIFPresentationModel* feet(UICI::IUIWinAdapter& window)
{
    return new UIF::CUIFValueStateModel(
        new UICUtil::CUIModelVectorParam(PARI::TAV_PRESSER_FOOT_POSSIBLE_NAMES,
                                         PARI::TAV_PRESSER_FOOT_NAME, FootPrefix, nullptr),
        SewPage::parameter(window, PARI::TAV_PRESSER_FOOT_RECOGNIZED));
}

// Disabled while the pattern selection is locked (kind 5).
UIF::CUIFPresentationModel* selectionUnlocked(UICI::IUIWinAdapter& window)
{
    UIF::CUIFPresentationModel* type = SewPage::sewWin(window).getModelPatternSelectionType();
    TCSI_ASSERT_TEXT(type != nullptr, "sewing window logic has no pattern selection type");
    return type;
}

} // namespace PresserFootPage

CUIWinSewingPages::SPage CUIWinSewingPages::presserFootPage()
{
    using Looks = CUIWinSewingLooks;
    constexpr int Recognized = PARI::TAV_PRESSER_FOOT_RECOGNIZED;
    constexpr int FootList = 13;
    constexpr int ScrollUp = 22;
    constexpr int ScrollDown = 23;
    SPage page{
        dialogPanel(),
        SWidget(2, EWidget::Panel, 1, 42, 132, 240, 56)
            .asContainer()
            .styled("_box")
            .look(Looks::look("LookFramed")),
        SWidget(3, EWidget::Panel, 2, 3, 2, 111, 52)
            .asContainer()
            .look(Looks::look("LookIcon", {"ARROW_SMALL_RIGHT"})),
        SWidget(4, EWidget::Panel, 3, 0, 1, 40, 50)
            .bind(SModel::logic(PresserFootPage::selectedStitch))
            .look(Looks::look("LookPlain")),
        SWidget(5, EWidget::Panel, 3, 62, 0, 49, 52)
            .bind(SModel::logic(PresserFootPage::recommendation))
            .look(Looks::custom("s0:k1 MB=bmp:null(2,0,0,0,0) | "
                                "s3:k1 MT=0/(2,0,0,0,1)/c(0,0,0)/font2 "
                                "FB=bmp:PRESSERFOOT(2,0,0,0,0)")),
        SWidget(6, EWidget::Panel, 2, 114, 3, 123, 50)
            .bind(SModel::parameter(PARI::TAV_PRESSER_FOOT_ALTERNATIVES))
            .look(Looks::custom("s0:k1 frame=rgb(128,128,128) MT=0/(0,0,1,0,1)/c(0,0,0)/font3")),
        SWidget(7, EWidget::Panel, 1, 0, 192, 320, 42)
            .asContainer()
            .styled("_dialogbar")
            .look(Looks::look("LookPlain")),
        SWidget(8, EWidget::Panel, 7, 0, 0, 320, 1)
            .styled("_delemiter")
            .look(Looks::look("LookDarkGrey")),
        SWidget(9, EWidget::ActionButton, 7, 223, 4, 40, 35)
            .styled("ok")
            .named("w0315")
            .look(Looks::look("LookSilverIconButton", {"OK"})),
        SWidget(10, EWidget::Panel, 7, 3, 3, 46, 36).look(Looks::look("LookIcon", {"PRESSERFOOT"})),
        SWidget(11, EWidget::ActionButton, 7, 273, 4, 40, 35)
            .styled("esc")
            .named("w0266")
            .look(Looks::look("LookSilverIconButton", {"ESC"}))
            .enabledBy(PresserFootPage::selectionUnlocked)
            .onShow(SewPage::saveParams<PARI::TAV_PRESSER_FOOT_NAME, PARI::TAV_FEED_DOG_IS_UP>)
            .onClick(SewPage::restoreParams),
        SWidget(12, EWidget::ValueButton, 7, 155, 4, 55, 35)
            .bind(SModel::parameter(Recognized))
            .styled("reset")
            .named("w4744")
            .look(Looks::look("LookGreyIcon", {"TAV_RESET", "TAV_RESET"}))
            .mode(2),
        SWidget(FootList, EWidget::List, 1, 42, 6, 240, 122)
            .bind(SModel::logic(PresserFootPage::feet))
            .asContainer()
            .styled("list")
            .look(Looks::custom("s0:k7 frame=rgb(255,0,0) | s2:k7 frame=rgb(128,128,128)"))
            .scrollStep(8)
            .scrollKeys(ScrollUp, ScrollDown),
    };
    // Two rows of four cells.
    for (int item = 0; item < 8; ++item)
        page.push_back(SWidget(FootList + 1 + item, EWidget::ActionButton, FootList,
                               static_cast<int16_t>(4 + 59 * (item % 4)),
                               static_cast<int16_t>(item < 4 ? 3 : 63), 55, 55)
                           .look(Looks::look("LookModelTextButton"))
                           .enabledBy(PresserFootPage::selectionUnlocked));
    const SPage rest{
        SWidget(ScrollUp, EWidget::ActionButton, 1, 284, 31, 33, 33)
            .styled("scroll")
            .named("w0326")
            .look(Looks::look("LookBlueModelIconButton",
                              {"SCROLLUP", "SCROLL_UP_DISABLED", "SCROLLUP"}))
            .pressMode(1),
        SWidget(ScrollDown, EWidget::ActionButton, 1, 284, 69, 33, 33)
            .styled("scroll")
            .named("w0219")
            .look(Looks::look("LookBlueModelIconButton",
                              {"SCROLLDOWN", "SCROLL_DOWN_DISABLED", "SCROLLDOWN"}))
            .pressMode(1),
        // Card 0 while the foot is not recognised, card 1 once it is.
        SWidget(24, EWidget::CardDeck, 1, 1, 10, 40, 75)
            .bind(SModel::parameter(Recognized))
            .asContainer()
            .look(Looks::look("LookPlain")),
        SWidget(25, EWidget::Panel, 24, 0, 0, 40, 75)
            .asContainer()
            .look(Looks::custom("s0:k1 FB=bmp:PRESSERFOOT_BIG(1,0,2,0,0)")),
        SWidget(26, EWidget::CardDeck, 25, 0, 0, 40, 40)
            .asContainer()
            .look(Looks::look("LookPlain"))
            .slideShow(20, true),
        SWidget(27, EWidget::Panel, 26, 0, 0, 40, 40)
            .look(Looks::look("LookIcon", {"QUESTIONMARK"})),
        SWidget(28, EWidget::Panel, 26, 0, 0, 40, 40).look(Looks::look("LookPlain")),
        SWidget(29, EWidget::Panel, 24, 0, 0, 40, 75)
            .look(Looks::custom("s0:k1 FB=bmp:PRESSERFOOT_BIG(1,0,2,0,0) MB=bmp:OK(1,0,0,10,0)")),
    };
    page.insert(page.end(), rest.begin(), rest.end());
    return page;
}

} // namespace UICKR7

// Card 0 of the sewing window's page stack, the main sewing page. Its right column is the
// utility area: the utility deck on the manual-segment model, whose card 0 holds the
// pattern-selection deck. That deck picks its card by user value (select mode 1, set before its
// first card) from the sewing control's pattern-selection type: stitch grid (1), folder grid (2),
// alphabet (3), number entry (4), combination view (5), wide list (6), history (7); 0 and 8 show
// none. The combination view draws the pattern at the combination's current position large and
// maps knob 1 onto SEW_SCALE_X while it shows. The function bar, the segment cards and the stitch
// view join the page as their own tables: the utility deck's cards 1 and 2 (segments and
// tapering), the function bar below the utility deck, and the stitch view as the page's second
// child, left of the utility area.
#include "ui_sewing_screen/UICKR7/CUIWinSewingMainCards.h"

#include "parameters/PARI/EParameterId.h"
#include "serialisation/TCSI/assertionFailed.h"
#include "ui_sewing_screen/UICKR7/CUIWinSewingLooks.h"
#include "ui_sewing_screen/UICKR7/CUIWinSewingPageLogic.h"
#include "ui_subapps/UICSew/CUICSewControl.h"
#include "ui_subapps/UICSew/CUICSewModelIsManualSegmentFeatureActive.h"
#include "ui_subapps/UICSew/CUICSewStitchSnapshotCombination.h"
#include "ui_subapps/UICSew/CUICSewWin.h"
#include "ui_utilities/UICUtil/CUIStorageDeviceCatalog.h"

namespace UICKR7
{

namespace
{

using Cards = CUIWinSewingMainCards;
using Looks = CUIWinSewingLooks;

// Drawing options of the stitch snapshot carried in the style word.
constexpr uint16_t StyleFit = 0x2000;
constexpr uint16_t StyleNeedlePoints = 0x0400;

UIF::CUIFPresentationModel* manualSegment(UICI::IUIWinAdapter& window)
{
    return SewPage::sewWin(window).getModelIsManualSegmentFeatureActive();
}

UIF::CUIFPresentationModel* mainSelectionType(UICI::IUIWinAdapter& window)
{
    return SewPage::sewWin(window).getModelPatternSelectionType();
}

UIF::IUIFActionCB* pushScaleX(UICI::IUIWinAdapter& window)
{
    return SewPage::sewWin(window).getMIEMapAction()->pushParamAction(
        1, window.getParameter(PARI::SEW_SCALE_X), 180.0F, 0.0F);
}

UIF::IUIFActionCB* popKnob1(UICI::IUIWinAdapter& window)
{
    return SewPage::sewWin(window).getMIEMapAction()->popAction(1);
}

// An indicator drawn only while its parameter is off its default: PATTERN_END centred.
SWidget endIndicator(int parent, int parameterId)
{
    return SWidget(0, EWidget::Panel, parent, 72, 117, 30, 30)
        .bind(SModel::parameter(parameterId))
        .look(Looks::custom("s0:k1 | s2:k1 FB=bmp:PATTERN_END(1,0,1,0,0)"));
}

void combinationViewCard(CUIWinSewingTable& table, int deck)
{
    const int card = table.add(SWidget(0, EWidget::Panel, deck, 0, 0, 178, 162)
                                   .userValue(5)
                                   .look(Looks::look("LookPlain")));
    const int box = table.add(SWidget(0, EWidget::Panel, card, 4, 3, 170, 149)
                                  .bind(SModel::logic(SewPage::selectedPattern))
                                  .styleWord(StyleFit | StyleNeedlePoints)
                                  .styled("_box")
                                  .look(Looks::look("LookPlain"))
                                  .onShow(pushScaleX)
                                  .onHide(popKnob1));
    table.add(endIndicator(box, PARI::SEW_PATTERN_TEMPORARY_BREAK_AT_END));
    table.add(endIndicator(box, PARI::SEW_COMBINATION_TEMPORARY_BREAK_AT_END));
}

} // namespace

SWidget SewRows::panel(int parent, int16_t x, int16_t y, uint16_t width, uint16_t height)
{
    return SWidget(0, EWidget::Panel, parent, x, y, width, height).look(Looks::look("LookPlain"));
}

SWidget SewRows::icon(int parent, uint16_t width, uint16_t height, const char* picture)
{
    return SWidget(0, EWidget::Panel, parent, 0, 0, width, height)
        .look(Looks::look("LookIcon", {picture}));
}

SWidget SewRows::deck(int parent, int16_t x, int16_t y, uint16_t width, uint16_t height,
                      SModel model)
{
    return SWidget(0, EWidget::CardDeck, parent, x, y, width, height)
        .bind(model)
        .look(Looks::look("LookPlain"));
}

int CUIWinSewingTable::add(SWidget row)
{
    TCSI_ASSERT_TEXT(row.parent >= 0 && row.parent <= size(),
                     "sewing page row names a parent not added before it");
    row.number = size() + 1;
    if (row.parent != 0)
        at(row.parent).asContainer();
    m_rows.push_back(std::move(row));
    return size();
}

UIF::CUIFPresentationModel* CUIWinSewingMainCards::catalogStitches(UICI::IUIWinAdapter& window)
{
    return SewPage::sewWin(window).getCatalogStitches();
}

UIF::CUIFPresentationModel* CUIWinSewingMainCards::combination(UICI::IUIWinAdapter& window)
{
    return SewPage::sewWin(window).getStitchSnapshotCombination();
}

SWidget CUIWinSewingMainCards::modeButton(int parent)
{
    return SWidget(0, EWidget::ValueButton, parent, 141, 3, 32, 68)
        .bind(SModel::parameter(PARI::SEW_MODE_IS_COMBINATION))
        .look(Looks::look("LookIconButton", {"SINGLEMODE", "COMBIMODE"}))
        .mode(0)
        .step(1.0F)
        .wrap(true);
}

CUIWinSewingPages::SPage CUIWinSewingPages::mainPage()
{
    CUIWinSewingTable table;
    const int page = table.add(SWidget(0, EWidget::Panel, 0, 0, 0, 320, 234)
                                   .styled("swgmain")
                                   .look(Looks::look("LookPlain")));
    const int utility = table.add(SWidget(0, EWidget::Panel, page, 142, 0, 178, 234)
                                      .styled("_swgutility")
                                      .look(Looks::custom("s0:k1 fill=565:0xc618")));
    const int utilityDeck = table.add(SWidget(0, EWidget::CardDeck, utility, 0, 0, 178, 162)
                                          .bind(SModel::logic(manualSegment))
                                          .look(Looks::custom("s0:k2")));
    const int holder = table.add(
        SWidget(0, EWidget::Panel, utilityDeck, 0, 0, 178, 162).look(Looks::look("LookPlain")));
    const int deck = table.add(SWidget(0, EWidget::CardDeck, holder, 0, 0, 178, 162)
                                   .bind(SModel::logic(mainSelectionType))
                                   .selectMode(1)
                                   .look(Looks::look("LookPlain")));
    Cards::stitchGridCard(table, deck);
    Cards::folderGridCard(table, deck);
    Cards::alphabetCard(table, deck);
    Cards::numberEntryCard(table, deck);
    combinationViewCard(table, deck);
    Cards::wideListCard(table, deck);
    Cards::historyGridCard(table, deck);
    Cards::manualSegmentCard(table, utilityDeck);
    Cards::taperingCard(table, utilityDeck);
    Cards::functionBar(table, utility);
    Cards::stitchView(table, page);
    return table.take();
}

} // namespace UICKR7

// The sewing window's table as its pages and navigation put it together: every page on the card of
// its number whatever the sizes of the pages before it, a page's own numbering moved into the
// whole table (parents, inner decks), the navigation clicks after a button's own actions, and
// the shipped table's top, pages and navigation. The composed table of test pages is built by the
// window builder with the top's two sub-application models replaced by the decks' own, so the
// order in which a button's clicks run can be watched without the sewing logic.
#include "ui_sewing_screen/UICKR7/CUIWinSewingLayout.h"

#include "ui_app/UICKR7/CWindowBuilder.h"
#include "ui_app/UICKR7/CWindowDump.h"
#include "ui_framework/UIF/CUIFCardDeck.h"
#include "ui_framework/UIF/CUIFPanel.h"
#include "ui_framework/UIF/IUIFActionCB.h"
#include "ui_sewing_screen/UICKR7/CUIWinSewingLooks.h"
#include "ui_utilities/UICI/IUIWinAdapter.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace sewinglayouttest
{

using UICKR7::CUIWinSewingLayout;
using UICKR7::CUIWinSewingPages;
using UICKR7::EWidget;
using UICKR7::SWidget;
using Layout = CUIWinSewingLayout;

class CAdapter : public UICI::IUIWinAdapter
{
public:
    void close() override {}
};

// Records the page stack's value when it runs.
class CRecordPage : public UIF::IUIFActionCB
{
public:
    static inline std::vector<float> seen;
    static inline UIF::CUIFValueModel* stack = nullptr;
    void execute(UIF::CUIFWidget*) override { seen.push_back(stack->getValue()); }
};

UIF::IUIFActionCB* recordPage(UICI::IUIWinAdapter&)
{
    return new CRecordPage();
}

// Page 1 of three rows; page 5 with an inner deck of two cards, the first holding a button that
// records, shows the inner deck's card 1 and (by the navigation) the main page.
std::vector<Layout::SPage> testPages()
{
    std::vector<Layout::SPage> pages;
    for (int number = 0; number <= Layout::HelpPage; ++number)
        pages.push_back({CUIWinSewingPages::dialogPanel()});
    pages[1].push_back(SWidget(2, EWidget::Panel, 1, 0, 0, 10, 10));
    pages[1].push_back(SWidget(3, EWidget::Panel, 1, 0, 20, 10, 10));
    pages[5][0].asContainer();
    pages[5].push_back(SWidget(2, EWidget::CardDeck, 1, 0, 0, 320, 190).asContainer());
    pages[5].push_back(SWidget(3, EWidget::Panel, 2, 0, 0, 320, 190).asContainer());
    pages[5].push_back(
        SWidget(4, EWidget::ActionButton, 3, 20, 83, 89, 45).onClick(recordPage).selectsPage(2, 1));
    pages[5].push_back(SWidget(5, EWidget::Panel, 2, 0, 0, 320, 190));
    return pages;
}

TEST(SewingLayout, PagesLandOnTheirCardsAndTheirRowsAreNumberedIntoTheWholeTable)
{
    const UICKR7::CWindowLayout layout =
        Layout::compose(testPages(), {{5, 4, Layout::EDeck::PageStack, 0}});
    // Top 6, page 0 one row (7), page 1 three (8..10), pages 2 to 4 one each (11..13), page 5
    // from 14.
    ASSERT_EQ(layout.widgets.size(), 6u + 17u + 2u + 4u + 1u + 1u);
    const SWidget& panel5 = layout.widgets[13];
    EXPECT_EQ(panel5.number, 14);
    EXPECT_EQ(panel5.parent, Layout::PageStackRow);
    EXPECT_EQ(layout.widgets[14].parent, 14);
    EXPECT_EQ(layout.widgets[15].parent, 15);
    const SWidget& button = layout.widgets[16];
    EXPECT_EQ(button.parent, 16);
    ASSERT_EQ(button.actions.size(), 3u);
    EXPECT_EQ(button.actions[1].deck, 15);
    EXPECT_EQ(button.actions[1].card, 1);
    EXPECT_EQ(button.actions[2].deck, Layout::PageStackRow);
    EXPECT_EQ(button.actions[2].card, 0);
    // The help page under the help deck, the empty page last under the outer deck.
    EXPECT_EQ(layout.widgets[layout.widgets.size() - 2].parent, Layout::HelpDeckRow);
    EXPECT_EQ(layout.widgets.back().parent, Layout::OuterDeckRow);
}

// The button's own click runs first, while page 5 still shows; the inner deck and then the page
// stack switch after it.
TEST(SewingLayout, APageSwitchRunsAfterTheButtonsOwnClickActions)
{
    UICKR7::CWindowLayout layout =
        Layout::compose(testPages(), {{5, 4, Layout::EDeck::PageStack, 0}});
    layout.widgets[Layout::OuterDeckRow - 1].bind(UICKR7::SModel::own());
    layout.widgets[Layout::HelpDeckRow - 1].bind(UICKR7::SModel::own());
    CAdapter adapter;
    std::unique_ptr<UIF::CUIFWidget> root(UICKR7::CWindowBuilder::build(layout, adapter));
    const std::vector<UIF::CUIFWidget*> widgets = UICKR7::CWindowDump::widgets(root.get());
    auto* stack = dynamic_cast<UIF::CUIFCardDeck*>(widgets[Layout::PageStackRow - 1]);
    ASSERT_NE(stack, nullptr);
    EXPECT_EQ(stack->getCards()[5]->getWidget(), widgets[13]);
    auto* inner = dynamic_cast<UIF::CUIFCardDeck*>(widgets[14]);
    ASSERT_NE(inner, nullptr);

    CRecordPage::seen.clear();
    CRecordPage::stack = stack->getValueModel();
    stack->getValueModel()->setValue(5.0f);
    UIF::CUIFWidget* button = widgets[16];
    ASSERT_EQ(button->getClickActions().size(), 3u);
    for (UIF::IUIFActionCB* action : button->getClickActions())
        action->execute(button);
    EXPECT_EQ(CRecordPage::seen, std::vector<float>{5.0f});
    EXPECT_EQ(stack->getValueModel()->getValue(), 0.0f);
    EXPECT_EQ(inner->getValueModel()->getValue(), 1.0f);
    CRecordPage::stack = nullptr;
}

// The machine's table: 17 pages on the page stack, the placeholder's ESC button back to the main
// page, the empty page last.
TEST(SewingLayout, TheWindowsTableHasItsTopPagesAndNavigation)
{
    const UICKR7::CWindowLayout& layout = Layout::layout();
    int cards = 0;
    for (const SWidget& row : layout.widgets)
        cards += row.parent == Layout::PageStackRow ? 1 : 0;
    EXPECT_EQ(cards, Layout::PageCount);
    const SWidget& esc = layout.widgets[static_cast<size_t>(Layout::firstRow(3) + 3 - 2)];
    EXPECT_EQ(esc.type, EWidget::ActionButton);
    ASSERT_EQ(esc.actions.size(), 1u);
    EXPECT_EQ(esc.actions[0].kind, UICKR7::SAction::eSelectPage);
    EXPECT_EQ(esc.actions[0].deck, Layout::PageStackRow);
    EXPECT_EQ(esc.actions[0].card, 0);
    EXPECT_EQ(Layout::emptyPageRow(), static_cast<int>(layout.widgets.size()));
    EXPECT_EQ(layout.widgets.back().parent, Layout::OuterDeckRow);
}

} // namespace sewinglayouttest

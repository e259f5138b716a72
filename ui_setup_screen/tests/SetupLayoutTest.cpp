// The setup window's table as its pages and navigation put it together: every page on the card
// of its number whatever the sizes of the pages before it, a page's own numbering moved into the
// whole table (parents, inner decks, the page deck as deck 0), the restore and wait screens last
// under their decks, the navigation clicks after a button's own actions, and navigation rows
// that name what their page lacks refused. The composed table of test pages is built by the
// window builder with the top's two models of the setup logic replaced by the decks' own, so the
// order in which a button's clicks run can be watched without the sub-application.
#include "ui_setup_screen/UICKR7/CUIWinSetupLayout.h"

#include "ui_app/UICKR7/CWindowBuilder.h"
#include "ui_app/UICKR7/CWindowDump.h"
#include "ui_framework/UIF/CUIFCardDeck.h"
#include "ui_framework/UIF/CUIFPanel.h"
#include "ui_framework/UIF/IUIFActionCB.h"
#include "ui_utilities/UICI/IUIWinAdapter.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace setuplayouttest
{

using UICKR7::EWidget;
using UICKR7::SWidget;
using Layout = UICKR7::CUIWinSetupLayout;

class CAdapter : public UICI::IUIWinAdapter
{
public:
    void close() override {}
};

// Records the page deck's value when it runs.
class CRecordPage : public UIF::IUIFActionCB
{
public:
    static inline std::vector<float> seen;
    static inline UIF::CUIFValueModel* deck = nullptr;
    void execute(UIF::CUIFWidget*) override { seen.push_back(deck->getValue()); }
};

UIF::IUIFActionCB* recordPage(UICI::IUIWinAdapter&)
{
    return new CRecordPage();
}

// Plain panels (no show action of the setup logic); page 1 of three rows; page 5 with an inner
// deck of two cards, the first holding a button that records, and (by the navigation) shows
// the inner deck's card 1 and the main menu.
std::vector<Layout::SPage> testPages()
{
    std::vector<Layout::SPage> pages;
    for (int number = 0; number < Layout::PageCount; ++number)
        pages.push_back({SWidget(1, EWidget::Panel, 0, 0, 0, 320, 234).asContainer()});
    pages[1].push_back(SWidget(2, EWidget::Panel, 1, 0, 0, 10, 10));
    pages[1].push_back(SWidget(3, EWidget::Panel, 1, 0, 20, 10, 10));
    pages[5].push_back(SWidget(2, EWidget::CardDeck, 1, 0, 0, 320, 190).asContainer());
    pages[5].push_back(SWidget(3, EWidget::Panel, 2, 0, 0, 320, 190).asContainer());
    pages[5].push_back(SWidget(4, EWidget::ActionButton, 3, 20, 83, 89, 45).onClick(recordPage));
    pages[5].push_back(SWidget(5, EWidget::Panel, 2, 0, 0, 320, 190));
    return pages;
}

const std::vector<Layout::SNavigation> TestNavigation{{5, 4, 2, 1}, {5, 4, 0, 0}};

TEST(SetupLayout, PagesLandOnTheirCardsAndTheirRowsAreNumberedIntoTheWholeTable)
{
    const UICKR7::CWindowLayout layout = Layout::compose(testPages(), TestNavigation);
    // Top 6, page 0 one row (7), page 1 three (8..10), pages 2 to 4 one each (11..13), page 5
    // from 14 (14..18), pages 6 to 10 one each (19..23), the restore screen's 13 rows and the
    // wait screen.
    ASSERT_EQ(layout.widgets.size(), 6u + 1u + 3u + 3u + 5u + 5u + 13u + 1u);
    const SWidget& panel5 = layout.widgets[13];
    EXPECT_EQ(panel5.number, 14);
    EXPECT_EQ(panel5.parent, Layout::PageDeckRow);
    EXPECT_EQ(layout.widgets[14].parent, 14);
    EXPECT_EQ(layout.widgets[15].parent, 15);
    const SWidget& button = layout.widgets[16];
    EXPECT_EQ(button.parent, 16);
    ASSERT_EQ(button.actions.size(), 3u);
    EXPECT_EQ(button.actions[1].deck, 15);
    EXPECT_EQ(button.actions[1].card, 1);
    EXPECT_EQ(button.actions[2].deck, Layout::PageDeckRow);
    EXPECT_EQ(button.actions[2].card, 0);
    // The restore screen under the middle deck, the wait screen last under the outer deck.
    EXPECT_EQ(layout.widgets[23].parent, Layout::MiddleDeckRow);
    EXPECT_EQ(layout.widgets.back().parent, Layout::OuterDeckRow);
}

// The button's own click runs first, while page 5 still shows; the inner deck and then the page
// deck switch after it.
TEST(SetupLayout, APageSwitchRunsAfterTheButtonsOwnClickActions)
{
    UICKR7::CWindowLayout layout = Layout::compose(testPages(), TestNavigation);
    layout.widgets[Layout::OuterDeckRow - 1].bind(UICKR7::SModel::own());
    layout.widgets[Layout::MiddleDeckRow - 1].bind(UICKR7::SModel::own());
    CAdapter adapter;
    std::unique_ptr<UIF::CUIFWidget> root(UICKR7::CWindowBuilder::build(layout, adapter));
    const std::vector<UIF::CUIFWidget*> widgets = UICKR7::CWindowDump::widgets(root.get());
    auto* deck = dynamic_cast<UIF::CUIFCardDeck*>(widgets[Layout::PageDeckRow - 1]);
    ASSERT_NE(deck, nullptr);
    EXPECT_EQ(deck->getCards()[5]->getWidget(), widgets[13]);
    auto* inner = dynamic_cast<UIF::CUIFCardDeck*>(widgets[14]);
    ASSERT_NE(inner, nullptr);

    CRecordPage::seen.clear();
    CRecordPage::deck = deck->getValueModel();
    deck->getValueModel()->setValue(5.0f);
    UIF::CUIFWidget* button = widgets[16];
    ASSERT_EQ(button->getClickActions().size(), 3u);
    for (UIF::IUIFActionCB* action : button->getClickActions())
        action->execute(button);
    EXPECT_EQ(CRecordPage::seen, std::vector<float>{5.0f});
    EXPECT_EQ(deck->getValueModel()->getValue(), 0.0f);
    EXPECT_EQ(inner->getValueModel()->getValue(), 1.0f);
    CRecordPage::deck = nullptr;
}

TEST(SetupLayoutDeathTest, NavigationNamingWhatItsPageLacksIsABrokenInvariant)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(Layout::compose(testPages(), {{5, 6, 0, 0}}), "a row its page does not have");
    EXPECT_DEATH(Layout::compose(testPages(), {{5, 4, 3, 0}}), "a row that is no deck");
    std::vector<Layout::SPage> pages = testPages();
    pages[3][0].parent = 1;
    EXPECT_DEATH(Layout::compose(pages, {}), "does not start with its panel");
}

} // namespace setuplayouttest

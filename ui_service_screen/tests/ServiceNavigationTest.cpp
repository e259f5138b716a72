// The navigation mechanics every page uses, driven by touches on the booted machine in Service:
// the service window built from a variant of its table whose motors menu and test page 68 are a
// few buttons of the kinds the pages use, beside the window's own main menu. A menu tile shows the
// menu card the menu graph gives it, a tile asks the mode master for its test's sub-mode and the
// page shows once the mode has changed, an inner deck's card key and its previous and next keys
// switch its cards, OK stays hidden until the test has passed, ESC sends the technician's cancel
// and the sub-application's return to Idle shows the menu card the page was opened from, whose ESC
// leads back to the main menu.
#include "ServiceWindowFixture.h"

#include "ui_service_screen/UICKR7/CUIWinServiceLooks.h"
#include "ui_service_screen/UICKR7/CUIWinServicePageLogic.h"

namespace servicewindowtest
{

using UICKR7::EWidget;
using UICKR7::SModel;
using UICKR7::SWidget;
using Nav = Layout::SNavigation;
namespace SrcPage = UICKR7::SrcPage;

SWidget key(int number, int parent, int16_t x, int16_t y, const char* picture)
{
    return SWidget(number, EWidget::ActionButton, parent, x, y, 40, 35)
        .look(UICKR7::CUIWinServiceLooks::look(
            picture, (std::string("bitmap button `") + picture + "`").c_str()));
}

// The window's own main menu and navigation; in place of the motors menu its ESC and a tile "a"
// (sub-mode 68), and in place of page 68 OK and ESC on their confirmation models, an inner deck of
// two cards with a card key and its previous and next keys.
UICKR7::CWindowLayout navigationLayout()
{
    const Layout::SPageKey motors = Layout::menuPage(11);
    const Layout::SPageKey page = Layout::testPage(68);
    std::vector<Layout::SGroup> groups = Layout::groups();
    for (Layout::SGroup& group : groups)
        for (Layout::SGroupPage& entry : group)
        {
            if (entry.key == motors)
                entry.rows = {Layout::card(), key(2, 1, 273, 196, "ESC"),
                              SWidget(3, EWidget::ActionButton, 1, 8, 30, 55, 45)
                                  .onClick(SrcPage::subMode<68>)};
            if (entry.key == page)
                entry.rows = {Layout::card(),
                              key(2, 1, 223, 196, "OK")
                                  .bind(SModel::logic(SrcPage::okConfirmationModel))
                                  .onClick(SrcPage::confirmOK),
                              key(3, 1, 273, 196, "ESC")
                                  .bind(SModel::logic(SrcPage::cancelConfirmationModel))
                                  .onClick(SrcPage::confirmCancel),
                              SWidget(4, EWidget::CardDeck, 1, 0, 40, 100, 100),
                              SWidget(5, EWidget::Panel, 4, 0, 0, 100, 100),
                              SWidget(6, EWidget::Panel, 4, 0, 0, 100, 100),
                              SWidget(7, EWidget::ActionButton, 1, 110, 40, 40, 35),
                              SWidget(8, EWidget::ActionButton, 1, 110, 80, 40, 35),
                              SWidget(9, EWidget::ActionButton, 1, 160, 80, 40, 35)};
        }
    std::vector<Nav> navigation = Layout::navigation();
    navigation.insert(navigation.end(),
                      {Nav::deckCard(page, 7, 4, 1), Nav::scrollKeys(page, 4, 8, 9)});
    return Layout::compose(groups, navigation).layout;
}

class ServiceWindowNavigation : public CServiceWindowTest
{
protected:
    void SetUp() override
    {
        CServiceWindowTest::SetUp();
        if (HasFatalFailure())
            return;
        const UICKR7::CWindowLayout layout = navigationLayout();
        onWin([&] {
            window->close();
            window->build(UICUtil::getWindowRoot(), layout);
        });
        stepMs(50);
    }

    // The card page 68's inner deck shows.
    int innerCard()
    {
        return onWinGet<int>([&] {
            return shownIndex(dynamic_cast<UIF::CUIFCardDeck*>(
                UICKR7::CWindowDump::widgets(window->getTestDeck()->getShownCard()->getWidget())
                    .at(3)));
        });
    }
};

TEST_F(ServiceWindowNavigation, TouchesLeadThroughAMenuToATestPageAndBack)
{
    touch(112 + 48, 84 + 23); // the main menu's "5"
    EXPECT_EQ(menuCard(), 11);
    touch(8 + 27, 30 + 22); // tile "a"
    ASSERT_TRUE(waitForSubMode(68));
    EXPECT_EQ(rootCard(), 1);
    EXPECT_EQ(testCard(), 68);

    EXPECT_EQ(innerCard(), 0);
    touch(130, 57); // the card key
    EXPECT_EQ(innerCard(), 1);
    touch(130, 97); // previous
    EXPECT_EQ(innerCard(), 0);
    touch(180, 97); // next
    EXPECT_EQ(innerCard(), 1);

    touch(243, 213); // OK, hidden before a pass
    stepMs(300);
    EXPECT_EQ(modeMessages().take(), Lines{});
    EXPECT_EQ(subMode(), 68);
    touch(293, 213); // ESC
    ASSERT_TRUE(waitForSubMode(SYMI::Idle));
    EXPECT_EQ(modeMessages().take(), (Lines{"confirmed Cancelled", "change Service::Idle"}));
    EXPECT_EQ(rootCard(), 0);
    EXPECT_EQ(menuCard(), 11);
    touch(293, 213); // the motors menu's ESC
    EXPECT_EQ(menuCard(), 0);
}

} // namespace servicewindowtest

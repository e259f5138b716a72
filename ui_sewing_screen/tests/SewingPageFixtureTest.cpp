// The page fixture itself, on the booted machine in Sewing: the test's parameter owner publishes
// its rows that no owner of the machine publishes and answers a widget's change request; the
// upper shaft security's request locks the sewing selection and its release frees it; a region
// of the screen compares with its golden.
//
// golden/sewing_fixture_esc_region.png: the placeholder page's ESC button, 60 x 40 from (70, 40)
// of the screen; drawn on its first run and checked by eye: the grey button with its icon on the
// red page, nothing else.
#include "SewingWindowFixture.h"

namespace sewingwindowtest
{

class SewingWindowFixture : public CSewingWindowTest
{
protected:
    // Each case's owner takes the rows over at their values, and a page shown is left alone.
    bool sharesBoot() const override { return true; }
    // Parameters no owner of the booted machine publishes.
    std::vector<SParameterRow> pageParameters() const override
    {
        return {{PARI::SEW_THREAD_TENSION, SParameterRow::eFloat, 5.0F, 0.0F, 10.0F},
                {PARI::SEW_COMBINATION_NUMBER, SParameterRow::eInt, 1.0F, 0.0F, 999.0F}};
    }
};

TEST_F(SewingWindowFixture, TheTestOwnerPublishesItsRowsAndAnswersChangeRequests)
{
    ASSERT_TRUE(owner->owns(PARI::SEW_THREAD_TENSION));
    ASSERT_TRUE(owner->owns(PARI::SEW_COMBINATION_NUMBER));
    EXPECT_EQ(value(PARI::SEW_THREAD_TENSION), 5.0F);
    EXPECT_EQ(value(PARI::SEW_COMBINATION_NUMBER), 1.0F);

    request(PARI::SEW_THREAD_TENSION, 6.5F);
    const std::vector<std::pair<int, float>> asked = owner->takeRequests();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].first, PARI::SEW_THREAD_TENSION);
    EXPECT_EQ(asked[0].second, 6.5F);
    EXPECT_EQ(value(PARI::SEW_THREAD_TENSION), 6.5F);

    publish(PARI::SEW_COMBINATION_NUMBER, 42.0F);
    EXPECT_EQ(value(PARI::SEW_COMBINATION_NUMBER), 42.0F);
    EXPECT_TRUE(owner->takeRequests().empty());
}

TEST_F(SewingWindowFixture, TheSecurityRequestLocksTheSelectionAndItsReleaseFreesIt)
{
    bool enabled = false;
    onWin([&] { enabled = control()->isSelectionEnabled(); });
    EXPECT_TRUE(enabled);
    setSecurity(true);
    onWin([&] { enabled = control()->isSelectionEnabled(); });
    EXPECT_FALSE(enabled);
    setSecurity(false);
    onWin([&] { enabled = control()->isSelectionEnabled(); });
    EXPECT_TRUE(enabled);
}

// golden/sewing_fixture_esc_region.png is cut from golden/sewing_placeholder_page.png (the whole
// placeholder page, root at 0,0 of the screen) at 70,40, 60 x 40: the region holds the page's ESC
// button with its edge.
TEST_F(SewingWindowFixture, ARegionOfTheScreenComparesWithItsGolden)
{
    showPage(3);
    expectRegion("sewing_fixture_esc_region", 70, 40, 60, 40);
}

} // namespace sewingwindowtest

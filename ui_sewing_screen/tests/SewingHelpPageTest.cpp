// The help page on the booted machine in Sewing: the history after a build, after a link and back
// and forward, a link to the page shown, the scroll range of a tall page and both knobs on it, ESC
// and the page stack's card, the knob mappings pushed on show and popped on hide, and the pictures.
//
// The pictures were written on the first run and checked by eye: "sewing_help_page" is the top of
// "sewing_feed.htm" (its title and first paragraph in black on the page's yellow, then its list
// of links; drawn again when the blank after a link was kept: "Stitch width and stitch length")
// over the dialog bar with the knob symbol and ESC and no history buttons; "sewing_help_page_link"
// is the top of "sewing_selection.htm" (its title and the screen's outline with area 2 lit) with
// the previous-page arrow enabled and the next-page arrow greyed.
#include "SewingWindowFixture.h"

#include "ui_framework/UIF/CUIFHTMLPanel.h"

#include <algorithm>

namespace sewingwindowtest
{

class SewingPageHelp : public CSewingWindowTest
{
protected:
    // Rows of the help page.
    static constexpr int EscRow = 3;
    static constexpr int PreviousRow = 6;
    static constexpr int NextRow = 7;
    static constexpr int TextRow = 9;
    static constexpr int HelpPage = UICKR7::CUIWinSewingLayout::HelpPage;
    // The text area's height.
    static constexpr int TextHeight = 192;

    UIF::CUIFHTMLPanel* text()
    {
        return dynamic_cast<UIF::CUIFHTMLPanel*>(pageRow(HelpPage, TextRow));
    }
    // The tutorial on (the help deck's selector at its minimum plus 1).
    void showHelp()
    {
        onWin([&] { control()->getModelTutorialIsActive()->setValue(1.0F); });
        stepMs(100);
    }
    std::vector<std::string> history()
    {
        std::vector<std::string> pages;
        onWin([&] { pages = text()->getHistory(); });
        return pages;
    }
    std::string pageName()
    {
        std::string name;
        onWin([&] { name = text()->getPageName(); });
        return name;
    }
    // A history button as (shown, enabled).
    std::pair<bool, bool> button(int row)
    {
        std::pair<bool, bool> state;
        onWin([&] {
            UIF::CUIFPresentationModel* model = pageRow(HelpPage, row)->getModel();
            state = {model->isVisible(), model->isEnabled()};
        });
        return state;
    }
    // A touch on the link to the page in the text shown, scrolled into the text area first.
    void followLink(const std::string& target)
    {
        onWin([&] {
            UIF::CUIFHTMLItem* link = findLink(text()->getDocument(), target);
            ASSERT_NE(link, nullptr) << target;
            UIF::CUIFValueModel* scroll = text()->getScrollModel();
            // Items are placed on the screen, from the panel's corner as last drawn.
            const float top =
                static_cast<float>(link->getAbsolutePosition().y - text()->mReal.top - 20);
            scroll->setValue(std::clamp(top, scroll->getMinimum(), scroll->getMaximum()));
        });
        stepMs(50);
        int x = -1, y = -1;
        onWin([&] {
            UIF::CUIFHTMLItem* link = findLink(text()->getDocument(), target);
            ASSERT_NE(link, nullptr) << target;
            const PegPoint at = link->getAbsolutePosition();
            const PegRect screen = UICUtil::getWindowRoot()->mReal;
            x = at.x + 2 - screen.left;
            y = at.y + link->getHeight() / 2 - screen.top;
        });
        ASSERT_TRUE(x >= 0 && y >= 0 && y < TextHeight) << target << " at " << x << ", " << y;
        touch(x, y);
    }
    static UIF::CUIFHTMLItem* findLink(UIF::CUIFHTMLItem* item, const std::string& target)
    {
        if (item == nullptr)
            return nullptr;
        if (auto* a = dynamic_cast<UIF::CUIFHTMLPanel::CItemA*>(item))
            if (a->attribute("href") == target)
                return item;
        for (const auto& child : item->getChildren())
            if (UIF::CUIFHTMLItem* found = findLink(child.get(), target))
                return found;
        return nullptr;
    }
    // The panel's scroll model as (minimum, maximum, value), and the panel's height.
    std::tuple<float, float, float> scroll()
    {
        std::tuple<float, float, float> s;
        onWin([&] {
            UIF::CUIFValueModel* model = text()->getScrollModel();
            s = {model->getMinimum(), model->getMaximum(), model->getValue()};
        });
        return s;
    }
    int textHeight()
    {
        int height = 0;
        onWin([&] { height = text()->getHeight(); });
        return height;
    }
    std::pair<size_t, size_t> knobStacks()
    {
        std::pair<size_t, size_t> counts;
        onWin([&] {
            auto* map = window->getMIEMapAction();
            ASSERT_NE(map, nullptr);
            counts = {map->findEncoder(1)->getItemCount(), map->findEncoder(2)->getItemCount()};
        });
        return counts;
    }
};

TEST_F(SewingPageHelp, TheHistoryStartsWithSewingAndTheButtonsFollowIt)
{
    EXPECT_EQ(history(), std::vector<std::string>{"sewing_feed.htm"});
    EXPECT_FALSE(button(PreviousRow).first);
    EXPECT_FALSE(button(NextRow).first);

    showHelp();
    ASSERT_EQ(helpCard(), 1);
    EXPECT_EQ(pageName(), "sewing_feed.htm");
    followLink("sewing_selection.htm");
    EXPECT_EQ(history(), (std::vector<std::string>{"sewing_feed.htm", "sewing_selection.htm"}));
    EXPECT_EQ(pageName(), "sewing_selection.htm");
    EXPECT_EQ(button(PreviousRow), std::make_pair(true, true));
    EXPECT_EQ(button(NextRow), std::make_pair(true, false));

    pressWidget(pageRow(HelpPage, PreviousRow));
    EXPECT_EQ(pageName(), "sewing_feed.htm");
    EXPECT_EQ(history().size(), 2U);
    EXPECT_EQ(button(PreviousRow), std::make_pair(true, false));
    EXPECT_EQ(button(NextRow), std::make_pair(true, true));

    pressWidget(pageRow(HelpPage, NextRow));
    EXPECT_EQ(pageName(), "sewing_selection.htm");
    EXPECT_EQ(button(NextRow), std::make_pair(true, false));

    // A link to the page shown opens nothing and adds nothing; a new link drops what lay after.
    onWin([&] { text()->openPage("sewing_selection.htm", true); });
    EXPECT_EQ(history().size(), 2U);
    pressWidget(pageRow(HelpPage, PreviousRow));
    followLink("sewing_functions.htm");
    EXPECT_EQ(history(), (std::vector<std::string>{"sewing_feed.htm", "sewing_functions.htm"}));
    EXPECT_EQ(button(NextRow), std::make_pair(true, false));
}

TEST_F(SewingPageHelp, ATallPageOpensAtItsTopAndBothKnobsScrollItWithinItsRange)
{
    showHelp();
    const int height = textHeight();
    ASSERT_GT(height, TextHeight + 560) << "sewing_feed.htm is too short to show the knobs' travel";
    const float top = static_cast<float>(height - TextHeight);
    EXPECT_EQ(scroll(), std::make_tuple(0.0F, top, 0.0F));

    // (knob, ticks of 96 a turn) -> scroll value: 32 steps a turn, 10 or 20 pixels a step.
    const struct
    {
        int knob;
        int ticks;
        float value;
    } turns[] = {
        {1, 96, 320.0F}, {1, 24, 400.0F}, {2, 24, 560.0F},  {2, -48, 240.0F},
        {1, -3, 230.0F}, {2, 960, top},   {1, -9600, 0.0F},
    };
    for (const auto& t : turns)
    {
        SCOPED_TRACE(testing::Message() << "knob " << t.knob << " by " << t.ticks);
        turnKnob(t.knob, t.ticks);
        EXPECT_EQ(std::get<2>(scroll()), t.value);
    }

    // Another page opens at its top (its link scrolled into view first).
    followLink("sewing_pages.htm");
    EXPECT_EQ(pageName(), "sewing_pages.htm");
    EXPECT_EQ(std::get<2>(scroll()), 0.0F);
}

TEST_F(SewingPageHelp, EscSwitchesTheTutorialOffAndThePageStackComesBackWithItsCard)
{
    showPage(6);
    const std::pair<size_t, size_t> before = knobStacks();
    showHelp();
    ASSERT_EQ(helpCard(), 1);
    // Page 6's mappings went with the page stack; the text's are on top of both knobs.
    const std::pair<size_t, size_t> shown = knobStacks();
    onWin([&] {
        using Encoder = UICUtil::CUIManualIncrementEncoder;
        for (int16_t knob : {1, 2})
            EXPECT_NE(dynamic_cast<Encoder::CActionIncrementValue*>(
                          window->getMIEMapAction()->findEncoder(knob)->getTopItem()),
                      nullptr)
                << "knob " << knob;
    });

    pressWidget(pageRow(HelpPage, EscRow));
    EXPECT_EQ(helpCard(), 0);
    float tutorial = -1.0F;
    onWin([&] { tutorial = control()->getModelTutorialIsActive()->getValue(); });
    EXPECT_EQ(tutorial, 0.0F);
    EXPECT_EQ(pageShown(), 6);
    EXPECT_EQ(knobStacks(), before);

    // Shown again: the same mappings once more, and the text starts over.
    showHelp();
    EXPECT_EQ(knobStacks(), shown);
    EXPECT_EQ(history(), std::vector<std::string>{"sewing_feed.htm"});
    // Hidden over the main page: both of the text's mappings are popped.
    onWin([&] { control()->getModelTutorialIsActive()->setValue(0.0F); });
    stepMs(50);
    showPage(0);
    const std::pair<size_t, size_t> main = knobStacks();
    // Shown over the main page: the stitch view's scale mappings go with the page stack as page
    // 6's did, and come back with it.
    showHelp();
    EXPECT_EQ(knobStacks(), shown);
    pressWidget(pageRow(HelpPage, EscRow));
    EXPECT_EQ(pageShown(), 0);
    EXPECT_EQ(knobStacks(), main);
}

TEST_F(SewingPageHelp, ThePageDrawsAsItsGoldenPictures)
{
    showHelp();
    expectScreen("sewing_help_page");
    followLink("sewing_selection.htm");
    expectScreen("sewing_help_page_link");
}

} // namespace sewingwindowtest

// The main road of the sewing page on the booted machine, over its own storage devices and its
// own sewing controller: the user touches a pattern's cell in the stitch grid, the sewing control
// opens the entry's reader and sends the load to the controller on the bus, and the controller
// loads the pattern and answers with its stitch snapshot, which the window's combination takes.
//
// The data folder's "Practical" holds "1.xml", a straight stitch (every needle point on one
// line across the feed), and "2.xml", a zigzag (its points swing sideways). Which of the two the
// combination shows is read from the snapshot's points: one sideways position, or several.
//
// golden/sewing_main_road_combination_view.png, the utility deck's region (142, 0, 178 x 162)
// with the selection locked: drawn on its first run and checked by eye against the combination
// view card's rows: the grey utility area (its "_box" draws nothing on it, as in the empty view's
// golden), inside the box's place (4, 3, 170 x 149) the loaded zigzag drawn whole and fitted
// (STYLE_FIT), with its needle points, the current segment blue and the current stitch's green
// square at the start (STYLE_NEEDLE_POINTS), no end indicator.
#include "SewingWindowFixture.h"

#include "runtime/MSBI/CMsgSewLoadNewCombination.h"
#include "runtime/MSBI/CMsgSewStitchSnapShot.h"
#include "ui_framework/UIF/CUIFList.h"
#include "ui_subapps/UICSew/CUICSewStitchSnapshotCombination.h"
#include "ui_subapps/UICSew/CUICSewStitchSnapshotPattern.h"
#include "upper_shaft/USSI/CMsgUSSSet.h"

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace sewingwindowtest
{

class SewingPageMainRoad : public CSewingWindowTest
{
protected:
    bool keepsSewingController() const override { return true; }
    void SetUp() override
    {
        CSewingWindowTest::SetUp();
        if (HasFatalFailure())
            return;
        onWin([&] {
            control()->openStitchCategory(UICSew::CUICSewControl::ePractical, PARI::CParameterPtr(),
                                          false);
        });
        stepMs(100);
        ASSERT_EQ(selectionType(), 1);
    }

    int selectionType()
    {
        int type = -1;
        onWin([&] { type = control()->getPatternSelectionType(); });
        return type;
    }
    // The stitch grid's list: the first child of the pattern-selection deck's first card.
    UIF::CUIFList* stitchList()
    {
        auto* deck = dynamic_cast<UIF::CUIFCardDeck*>(pageRow(0, 5));
        UIF::CUIFWidget* card = deck->getCards().at(0)->getWidget();
        return dynamic_cast<UIF::CUIFList*>(UICKR7::CWindowDump::children(card).at(0));
    }
    // Touches the cell of the named entry on the grid's first page; its index in the listing.
    int touchCellOf(const std::string& name)
    {
        int index = -1;
        UIF::CUIFWidget* cell = nullptr;
        onWin([&] {
            index = window->getCatalogStitches()->indexOfName(name);
            if (index >= 0 && index < 12)
                cell = UICKR7::CWindowDump::children(stitchList()).at(static_cast<size_t>(index));
        });
        EXPECT_NE(cell, nullptr) << name << " is not on the first page";
        if (cell != nullptr)
            pressWidget(cell);
        return index;
    }
    // Steps until the controller's snapshot came back after the load (two seconds at most).
    void waitForSnapshot()
    {
        for (int tick = 0; tick < 200 && bus.count("MsgSewStitchSnapShot") == 0; ++tick)
            stepMs(10);
    }
    // The combination's patterns and, of the current one, the number of sideways positions of
    // its needle points; window thread.
    void combination(int& patterns, int& sideways)
    {
        UICSew::CUICSewStitchSnapshotCombination* shown = window->getStitchSnapshotCombination();
        patterns = static_cast<int>(shown->getPatterns().size());
        sideways = 0;
        UICSew::CUICSewStitchSnapshotCombination::CPattern* current =
            shown->findPattern(static_cast<int32_t>(shown->getValue()));
        if (current == nullptr)
            return;
        std::vector<UICSew::CUICSewStitchSnapshotPattern::CStitchPoint> points;
        current->getPoints(false, true, points);
        std::set<int32_t> xs;
        for (const auto& point : points)
            xs.insert(point.x);
        sideways = static_cast<int>(xs.size());
    }
};

TEST_F(SewingPageMainRoad, ATouchedCellLoadsItsPatternAndTheControllerAnswersWithItsSnapshot)
{
    recordBus({MSBI::CMsgSewLoadNewCombination::ID, MSBI::CMsgSewStitchSnapShot::ID});
    recordControlEvents();
    for (const char* name : {"2.xml", "1.xml"})
    {
        SCOPED_TRACE(name);
        bus.take();
        controlEvents.take();
        const int index = touchCellOf(name);
        waitForSnapshot();
        // The list hands the entry to the control, which loads it once its reader is open.
        std::vector<std::string> handed;
        for (const std::string& line : controlEvents.take())
            if (line.rfind("event", 0) != 0)
                handed.push_back(line);
        EXPECT_EQ(handed, (std::vector<std::string>{std::string("select ") + name,
                                                    std::string("load ") + name}));
        const std::vector<std::string> names = bus.take();
        ASSERT_GE(names.size(), 2u);
        EXPECT_EQ(names.front(), "MsgSewLoadNewCombination");
        EXPECT_EQ(names.back(), "MsgSewStitchSnapShot");
        EXPECT_EQ(std::count(names.begin(), names.end(), "MsgSewLoadNewCombination"), 1);

        int patterns = 0, sideways = 0;
        onWin([&] {
            EXPECT_EQ(window->getCatalogStitches()->getValue(), static_cast<float>(index));
            ASSERT_FALSE(control()->getCurrentEntry().isNull());
            EXPECT_EQ(control()->getCurrentEntry()->getName(), name);
            // The touched cell shows its node selected.
            UIF::CUIFWidget* cell =
                UICKR7::CWindowDump::children(stitchList()).at(static_cast<size_t>(index));
            EXPECT_EQ(cell->getVisualState(), 2);
            combination(patterns, sideways);
        });
        // A new combination of the one pattern: the zigzag swings, the straight stitch does not.
        EXPECT_EQ(patterns, 1);
        if (std::string(name) == "2.xml")
            EXPECT_GT(sideways, 1);
        else
            EXPECT_EQ(sideways, 1);
        EXPECT_EQ(controlState(), "CUICSewControl_selectPattern");
    }
}

// The selection locked while the machine runs (the security's request handed to the control)
// shows the combination view card with the pattern the controller loaded, drawn large.
TEST_F(SewingPageMainRoad, TheCombinationViewDrawsThePatternTheControllerLoaded)
{
    recordBus({MSBI::CMsgSewStitchSnapShot::ID});
    touchCellOf("2.xml");
    waitForSnapshot();
    ASSERT_GE(bus.count("MsgSewStitchSnapShot"), 1);
    onWin([&] { control()->receive(USSI::CMsgUSSSet(true)); });
    stepMs(700);
    ASSERT_EQ(selectionType(), 5);
    expectRegion("sewing_main_road_combination_view", 142, 0, 178, 162);
    onWin([&] { control()->receive(USSI::CMsgUSSSet(false)); });
    stepMs(50);
    EXPECT_EQ(selectionType(), 1);
}

} // namespace sewingwindowtest

// The geometric and reference edits: track, transfer, reverse, rotate, mirror and the
// reference commands, each with its refusals and an undo back to the same bytes.
#include "pattern_model/USP/CAction.h"
#include "pattern_processor/USP/CECtrackSelection.h"
#include "pattern_processor/tests/USPEditSupport.h"

#include <utility>
#include <vector>

namespace
{

using Moves = std::vector<std::pair<float, float>>;

Moves movesOf(AElement* segment)
{
    Moves moves;
    for (int index = 0; index < segment->getChildCount(); ++index)
    {
        moves.emplace_back(segment->getChild(index)->getX(), segment->getChild(index)->getY());
    }
    return moves;
}

CArgumentMap rectangles(double oldLeft, double oldTop, double oldRight, double oldBottom,
                        double newLeft, double newTop, double newRight, double newBottom)
{
    return arguments({new CArgument("OldLeft", oldLeft), new CArgument("OldTop", oldTop),
                      new CArgument("OldRight", oldRight), new CArgument("OldBottom", oldBottom),
                      new CArgument("NewLeft", newLeft), new CArgument("NewTop", newTop),
                      new CArgument("NewRight", newRight), new CArgument("NewBottom", newBottom)});
}

} // namespace

class GeometricEditTest : public EditCommandTest
{
protected:
    // A third pattern whose segment has four moves (1, 0).
    AElement* flatSegment()
    {
        AElement* made = segment(pattern(root.get(), "P2", 43), "S2", 0);
        for (int index = 0; index < 4; ++index)
        {
            action(made, 1.0F, 0.0F);
        }
        return made;
    }
};

TEST_F(GeometricEditTest, TrackWithDefaultRectanglesChangesNothing)
{
    for (auto command : {make<CECtrackSelection>({s0->getChild(1), s0->getChild(2)}),
                         make<CECtrackFeedSelection>({s0->getChild(1)})})
    {
        const std::string before = dump();
        ASSERT_TRUE(command->apply());
        EXPECT_EQ(dump(), before);
        ASSERT_TRUE(command->undo());
        EXPECT_EQ(dump(), before);
    }
}

TEST_F(GeometricEditTest, TrackOneActionMovesItAndCorrectsTheNext)
{
    const Moves start = movesOf(s0);
    AEditCommandPtr kept = make<CECtrackSelection>(
        {s0->getChild(1)},
        arguments({new CArgument("OldLeft", 0.0), new CArgument("NewLeft", 2.0)}));
    expectRoundTrip(kept);
    Moves moved = start;
    moved[1].first += 2.0F;
    moved[2].first -= 2.0F;
    EXPECT_EQ(movesOf(s0), moved);
    ASSERT_TRUE(kept->undo());

    AEditCommandPtr alone = make<CECtrackSelection>(
        {s0->getChild(1)}, arguments({new CArgument("OldLeft", 0.0), new CArgument("NewLeft", 2.0),
                                      new CArgument("SingleElementMove", false)}));
    expectRoundTrip(alone);
    moved = start;
    moved[1].first += 2.0F;
    EXPECT_EQ(movesOf(s0), moved);
}

TEST_F(GeometricEditTest, TrackScalesARunAndKeepsTheEndPoint)
{
    AElement* flat = flatSegment();
    AEditCommandPtr command =
        make<CECtrackSelection>({flat->getChild(0), flat->getChild(1), flat->getChild(2)},
                                rectangles(0, 0, 3, 1, 0, 0, 6, 1));
    expectRoundTrip(command);
    EXPECT_EQ(movesOf(flat), (Moves{{2, 0}, {2, 0}, {2, 0}, {-2, 0}}));
    ASSERT_TRUE(command->undo());
    EXPECT_EQ(movesOf(flat), (Moves{{1, 0}, {1, 0}, {1, 0}, {1, 0}}));
}

TEST_F(GeometricEditTest, TrackCutsTheSelectionIntoRuns)
{
    // Actions 1, 2 and 4, 5 of S1, each (1, i): both runs are scaled by 2 in X.
    const Moves start = movesOf(s1);
    AEditCommandPtr command = make<CECtrackSelection>(
        {s1->getChild(1), s1->getChild(2), s1->getChild(4), s1->getChild(5)},
        rectangles(0, 0, 1, 1, 0, 0, 2, 1));
    expectRoundTrip(command);
    const Moves moved = movesOf(s1);
    for (int index : {1, 2, 4, 5})
    {
        EXPECT_EQ(moved[index].first, 2.0F * start[index].first) << index;
    }

    // The feed variant moves the feed X and leaves X alone.
    auto* first = static_cast<CAction*>(s1->getChild(1));
    first->setFfx(1.0F);
    static_cast<CAction*>(s1->getChild(2))->setFfx(1.0F);
    const float x = first->getX();
    AEditCommandPtr feed = make<CECtrackFeedSelection>({s1->getChild(1), s1->getChild(2)},
                                                       rectangles(0, 0, 1, 1, 0, 0, 3, 1));
    expectRoundTrip(feed);
    EXPECT_EQ(first->getFfx(), 3.0F);
    EXPECT_EQ(first->getX(), x);
}

TEST_F(GeometricEditTest, TrackRefusals)
{
    expectRefused(make<CECtrackFeedSelection>({}),
                  "error 4 info=CECtrackSelection::apply() --> ! canApply()");
    // A flat old rectangle cannot be mapped: refused instead of blowing the moves up.
    expectRefused(make<CECtrackSelection>({s0->getChild(1), s0->getChild(2)},
                                          rectangles(0, 0, 0, 1, 0, 0, 2, 1)),
                  "error 5 info=CECtrackSelection::apply()");
    expectRefused(make<CECtrackSelection>({s0->getChild(1)},
                                          arguments({new CArgument("OldLeft", int32_t{0})})),
                  "error 5 info=CECtrackSelection::apply()");
    // A single action only moves, so a flat rectangle does not stop it.
    errors.reports.clear();
    expectRoundTrip(make<CECtrackSelection>(
        {s0->getChild(1)},
        arguments({new CArgument("OldLeft", 1.0), new CArgument("NewLeft", 3.0)})));
    ASSERT_TRUE(make<CECtrackSelection>(
                    {s0->getChild(1)},
                    arguments({new CArgument("OldLeft", 1.0), new CArgument("NewLeft", 3.0)}))
                    ->undo());

    // A mirrored drag can be applied but not taken back.
    AEditCommandPtr mirrored = make<CECtrackSelection>({s0->getChild(1), s0->getChild(2)},
                                                       rectangles(0, 0, 1, 1, 0, 0, -1, 1));
    ASSERT_TRUE(mirrored->apply());
    const std::string after = dump();
    errors.reports.clear();
    EXPECT_FALSE(mirrored->undo());
    EXPECT_EQ(dump(), after);
    ASSERT_EQ(errors.reports.size(), 1U);
    EXPECT_EQ(errors.reports[0], "error 5 info=CECtrackSelection::undo()");
}

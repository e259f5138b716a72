// The pattern preview: bus stitches merged and walked into points, its value model, and its
// drawing decorations read pixel by pixel from the kit screen.
#include "ui_subapps/tests/UICSewSnapshotTestSupport.h"

#include <gtest/gtest.h>

#include <string>

using namespace UICSewTest;

namespace patterntest
{

using Point = Pattern::CStitchPoint;

std::string describe(const std::vector<Point>& points)
{
    std::string text;
    for (const Point& p : points)
        text += std::to_string(p.segment) + "/" + std::to_string(p.repetition) +
                (p.jump ? "j" : "") + "(" + std::to_string(p.x) + "," + std::to_string(p.y) + ") ";
    return text;
}

class PatternSnapshot : public CSnapshotFixture
{
protected:
    std::unique_ptr<Pattern, void (*)(Pattern*)> make(const MSBI::CSewPatternStitchesPtr& data)
    {
        auto* pattern = new Pattern(&owner, data);
        pattern->addRef();
        return {pattern, [](Pattern* p) { p->release(); }};
    }

    CFakeOwner owner;
};

const std::vector<CStep> kDown4 = {{0, 2000}, {0, 2000}, {0, 2000}, {0, 2000}};

} // namespace patterntest

using namespace patterntest;

TEST_F(PatternSnapshot, PointWalksFollowRepetitionsSkipsAndTheReferenceBalance)
{
    struct CCase
    {
        const char* name;
        MSBI::CSewPatternStitchesPtr data;
        MSBI::CSewPatternStitchesPtr delta; // a later update, or none
        bool referenceBalance;
        bool single;
        const char* points;
    };
    const std::vector<CCase> cases = {
        {"a repetition count of 0 walks ten times",
         makePattern(0, 0, {{0, 1, {{1000, 0}, {0, 1000}}}}),
         {},
         false,
         false,
         "0/0j(0,0) 0/0(1000,0) 0/0(1000,1000) 1/0(2000,1000) 1/0(2000,2000) 2/0(3000,2000) "
         "2/0(3000,3000) 3/0(4000,3000) 3/0(4000,4000) 4/0(5000,4000) 4/0(5000,5000) "
         "5/0(6000,5000) 5/0(6000,6000) 6/0(7000,6000) 6/0(7000,7000) 7/0(8000,7000) "
         "7/0(8000,8000) 8/0(9000,8000) 8/0(9000,9000) 9/0(10000,9000) 9/0(10000,10000) "},
        {"single walks once",
         makePattern(0, 0, {{0, 1, {{1000, 0}, {0, 1000}}}}),
         {},
         false,
         true,
         "0/0j(0,0) 0/0(1000,0) 0/0(1000,1000) "},
        // A move first in its pass is no jump; later moves are, in every pass.
        {"skip stitches",
         makePattern(0, 1,
                     {{0, 2, {{100, 0, 0, 0, true}, {200, 0}, {300, 0, 0, 0, true}, {400, 0}}}}),
         {},
         false,
         false,
         "0/0j(0,0) 0/0(100,0) 0/0(300,0) 0/0j(600,0) 0/0(1000,0) 0/1(1100,0) 0/1(1300,0) "
         "0/1j(1600,0) 0/1(2000,0) "},
        // The current steps with the reference's balance: 1100 - (50 - 10) and 600 - (70 - 20);
        // a step without y movement keeps y.
        {"reference balance", makePattern(0, 1, {{0, 1, {{1000, 500, 10, 20}, {0, 0, 5, 5}}}}),
         makePattern(0, 1, {{0, 1, {{1100, 600, 50, 70}, {0, 0, 9, 9}}}}), true, true,
         "0/0j(0,0) 0/0(1060,550) 0/0(1056,550) "},
        {"without reference balance", makePattern(0, 1, {{0, 1, {{1000, 500, 10, 20}}}}),
         makePattern(0, 1, {{0, 1, {{1100, 600, 50, 70}}}}), false, true,
         "0/0j(0,0) 0/0(1100,600) "},
        // Sideways motion walks once whatever the repetition count says.
        {"sideways",
         makePattern(0, 5, {{0, 1, {{500, 0}}}}, -1, true),
         {},
         false,
         false,
         "0/0j(0,0) 0/0(500,0) "},
    };
    for (const CCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        auto pattern = make(c.data);
        if (!c.delta.isNull())
            pattern->update(c.delta);
        std::vector<Point> points;
        pattern->getPoints(c.referenceBalance, c.single, points);
        EXPECT_EQ(c.points, describe(points));
    }
}

TEST_F(PatternSnapshot, ADeltaReplacesItsSegmentInPlaceAndKeepsTheOthers)
{
    auto pattern =
        make(makePattern(3, 1, {{1, 1, {{0, 1000}}}, {2, 1, {{0, 2000}}}, {3, 1, {{0, 3000}}}}));
    pattern->update(makePattern(3, 1, {{2, 4, {{100, 0}}}}));
    std::vector<Point> points;
    pattern->getPoints(false, true, points);
    EXPECT_EQ("0/0j(0,0) 0/0(0,1000) 1/0(100,1000) 1/1(200,1000) 1/2(300,1000) 1/3(400,1000) "
              "2/0(400,4000) ",
              describe(points));
    EXPECT_EQ(2.0f, pattern->getMaximum());
    EXPECT_EQ(3, pattern->getLastRepetition(2));
    EXPECT_EQ(0, pattern->getLastRepetition(7));

    // The total step counts every repetition and pass: 2 x (3 x (100, 1000)).
    auto repeated = make(makePattern(0, 2, {{0, 3, {{100, 1000}}}}));
    int32_t x = 5, y = 5;
    repeated->addDisplacement(x, y);
    EXPECT_EQ(605, x);
    EXPECT_EQ(6005, y);
}

TEST_F(PatternSnapshot, SidewaysMotionIsNeverTurnedAgain)
{
    auto pattern = make(makePattern(0, 3, {{0, 1, kDown4}}, -1, true));
    EXPECT_TRUE(pattern->hasSidewayMotion());
    EXPECT_EQ(1, pattern->getRepetitionCount());
    pattern->update(makePattern(0, 3, {{0, 1, kDown4}}));
    EXPECT_FALSE(pattern->hasSidewayMotion());
    EXPECT_EQ(3, pattern->getRepetitionCount());
    UIF::CUIFPanel widget(0, 0, 200, 60, uint16_t{0}, Snapshot::SSF_LANDSCAPE);
    Snapshot::CTransformation t;
    pattern->computeTransformation(&widget, t);
    EXPECT_FALSE(t.isRotated());
}

TEST_F(PatternSnapshot, TheValueModelShowsSegmentsAndAsksForOneBySending)
{
    onWin([this] {
        auto pattern = make(makePattern(4, 1, {{0, 1, kDown4}, {1, 1, kDown4}}));
        owner.segment = 1;
        EXPECT_EQ(1.0f, pattern->getValue());
        EXPECT_EQ(5.0f, pattern->getDisplayValue());
        EXPECT_EQ(1.0f, pattern->getMaximum());
        owner.current = 4;
        EXPECT_TRUE(pattern->isHighlighted());
        owner.current = 65536 + 4; // compared in 16 bits
        EXPECT_TRUE(pattern->isHighlighted());
        owner.current = 3;
        EXPECT_FALSE(pattern->isHighlighted());

        UIF::TUIFRef<UIF::CUIFPresentationModel> item(pattern->getItem(1.0f));
        auto* segment = dynamic_cast<Pattern::CSegmentPresentationModel*>(item.get());
        ASSERT_NE(nullptr, segment);
        EXPECT_EQ(1, segment->getSegment());
        EXPECT_NE(nullptr, segment->getBitmapProvider());

        pattern->setValue(3.0f);
        EXPECT_EQ(1.0f, pattern->getValue());
    });
    EXPECT_EQ(std::vector<std::string>{"change 70 long 3"}, requests());
}

// Four 2 mm steps straight down in a 100 x 200 widget at 5500: column 49, rows 5 to 135
// (8000 * 90 / 5500 = 130); the point of each step on rows 37, 70, 103, 135.
TEST_F(PatternSnapshot, LineColoursFollowCurrentPatternModeAndNeedleBarRange)
{
    struct CCase
    {
        const char* name;
        int combinationMode; // -1 unpublished
        std::vector<double> needleBar;
        bool needleBarPublished;
        int32_t current;
        uint16_t colour;
    };
    const std::vector<CCase> cases = {
        {"another pattern, inside the range", 0, {-1.0, 1.0}, true, 1, kLineGrey},
        {"the current pattern in combination mode", 1, {-1.0, 1.0}, true, 0, kBlue},
        {"the current pattern, mode unpublished", -1, {-1.0, 1.0}, true, 0, kBlue},
        {"the current pattern in single mode", 0, {-1.0, 1.0}, true, 0, kLineGrey},
        {"outside the needle-bar range", 0, {1.0, 2.0}, true, 1, kRed},
        {"no needle-bar range", -1, {}, false, 1, kRed},
        {"outside but in combination mode", 1, {1.0, 2.0}, true, 1, kLineGrey},
    };
    for (const CCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        PARI::CMsgPARParameterChanged::forgetLastParameters();
        if (c.combinationMode >= 0)
            publishValue<bool>(PARI::SEW_MODE_IS_COMBINATION, c.combinationMode == 1);
        if (c.needleBarPublished)
            publishList(PARI::TAV_ALLOWED_NEEDLE_BAR_RANGE, c.needleBar);
        owner.current = c.current;
        auto pattern = make(makePattern(0, 1, {{0, 1, kDown4}}));
        UIF::CUIFPanel widget(0, 0, 100, 200, uint16_t{0}, 0);
        kit->screen.rectangle(nullptr, PegRect(0, 0, 319, 239), PegColor(0, 0, PegColor::Fill), 0);
        pattern->draw(&widget);
        EXPECT_EQ(c.colour, pixel(49, 70));
        EXPECT_EQ(c.colour == kRed ? c.colour : 0, pixel(50, 70) == kRed ? kRed : 0);
    }
}

TEST_F(PatternSnapshot, NeedleWidthsDrawOneTwoOrThreeLines)
{
    // Offsets: (2.5 - 0.2) * 1000 / 2 truncates to 1149, 1149 * 90 / 5500 = 18 pixels;
    // (3.51 - 0.2) * 1000 / 2 to 1654, 27 pixels.
    struct CCase
    {
        float width;
        std::vector<int> columns;
    };
    publishValue<bool>(PARI::SEW_MODE_IS_COMBINATION, true);
    owner.current = 1;
    for (const CCase& c :
         std::vector<CCase>{{2.5f, {31, 67}}, {3.51f, {22, 49, 76}}, {1.98f, {49}}, {0.0f, {49}}})
    {
        SCOPED_TRACE(c.width);
        publishValue<float>(PARI::TAV_NEEDLE_WIDTH, c.width);
        auto pattern = make(makePattern(0, 1, {{0, 1, kDown4}}));
        UIF::CUIFPanel widget(0, 0, 100, 200, uint16_t{0}, 0);
        kit->screen.rectangle(nullptr, PegRect(0, 0, 319, 239), PegColor(0, 0, PegColor::Fill), 0);
        pattern->draw(&widget);
        EXPECT_EQ(c.columns, columns(70, kLineGrey, 0, 99));
    }
}

class PatternSnapshotMarks : public PatternSnapshot
{
protected:
    void SetUp() override
    {
        PatternSnapshot::SetUp();
        publishValue<bool>(PARI::SEW_MODE_IS_COMBINATION, false);
        publishList(PARI::TAV_ALLOWED_NEEDLE_BAR_RANGE, {-1.0, 1.0});
    }
};

// Two segments of two 2 mm steps: the points of segment 1 on rows 103 and 135.
TEST_F(PatternSnapshotMarks, TheCurrentSegmentIsBlueWithItsPointsAndTheCurrentStitch)
{
    auto pattern =
        make(makePattern(0, 1, {{0, 1, {{0, 2000}, {0, 2000}}}, {1, 1, {{0, 2000}, {0, 2000}}}}));
    owner.current = 0;
    owner.segment = 1;
    owner.action = 0;
    pattern->setShowPenetrationPoints(true);
    UIF::CUIFPanel widget(0, 0, 100, 200, uint16_t{0}, Snapshot::SSF_STITCH_POINTS);
    pattern->draw(&widget);
    EXPECT_EQ(kLineGrey, pixel(49, 50));
    EXPECT_EQ(kBlue, pixel(49, 120));
    // Penetration squares 7 x 7 with a grey frame at segment 0's first point (row 37).
    EXPECT_EQ(0xFFFF, pixel(49 + 2, 37));
    EXPECT_EQ(kLineGrey, pixel(49 + 3, 37 - 3));
    // The current stitch: action 0 of segment 1, row 103, a 9 x 9 square filled green.
    EXPECT_EQ(kGreen, pixel(49, 103));
    EXPECT_EQ(kBlue, pixel(49 - 4, 103));
    EXPECT_EQ(kGreen, pixel(49 - 3, 103));
}

TEST_F(PatternSnapshotMarks, TheFirstActionOfTheFirstSegmentHasALargerSquare)
{
    struct CCase
    {
        int screenWidth;
        int half;
        int frame;
    };
    owner.current = 0;
    owner.segment = 0;
    owner.action = 1;
    for (const CCase& c : std::vector<CCase>{{320, 5, 2}, {600, 6, 3}})
    {
        SCOPED_TRACE(c.screenWidth);
        kit.reset(); // its end unpublishes the screen
        kit = std::make_unique<PegKit>(c.screenWidth, 240);
        auto pattern = make(makePattern(0, 1, {{0, 1, kDown4}}));
        UIF::CUIFPanel widget(0, 0, 100, 200, uint16_t{0}, Snapshot::SSF_STITCH_POINTS);
        pattern->draw(&widget);
        // The walk counts the start point too: action 1 of segment 0 is the first step's
        // point, row 37.
        std::vector<int> frame;
        for (int x = 49 - c.half; x <= 49 + c.half; ++x)
            if (pixel(x, 37) == kBlue)
                frame.push_back(x);
        EXPECT_EQ(static_cast<size_t>(2 * c.frame), frame.size());
        EXPECT_EQ(kGreen, pixel(49 - c.half + c.frame, 37));
        EXPECT_EQ(kBlue, pixel(49 - c.half, 37));
    }
}

// The controller stands on the pattern's start jump (action 0 of segment 0) after it loaded the
// pattern again: the marker goes where the jump leads, the first step's point on row 37, as for
// action 1; nothing is marked at the start point (row 5).
TEST_F(PatternSnapshotMarks, APositionOnTheStartJumpMarksTheStitchItLeadsTo)
{
    owner.current = 0;
    owner.segment = 0;
    for (int action : {0, 1})
    {
        SCOPED_TRACE(action);
        owner.action = action;
        kit->screen.rectangle(nullptr, PegRect(0, 0, 319, 239), PegColor(0, 0, PegColor::Fill), 0);
        auto pattern = make(makePattern(0, 1, {{0, 1, kDown4}}));
        UIF::CUIFPanel widget(0, 0, 100, 200, uint16_t{0}, Snapshot::SSF_STITCH_POINTS);
        pattern->draw(&widget);
        EXPECT_EQ(kGreen, pixel(49, 37));
        EXPECT_EQ(0, count(PegRect(0, 0, 99, 20), kGreen));
    }
}

TEST_F(PatternSnapshotMarks, ThePositionBarSitsAtTheTopBeforeTheFirstPattern)
{
    owner.current = 0;
    for (bool before : {true, false})
    {
        SCOPED_TRACE(before);
        owner.insertBeforeFirst = before;
        auto pattern = make(makePattern(0, 1, {{0, 1, kDown4}}));
        UIF::CUIFPanel widget(0, 0, 100, 200, uint16_t{0},
                              Snapshot::SSF_POSITION_BAR | Snapshot::SSF_STITCH_POINTS);
        kit->screen.rectangle(nullptr, PegRect(0, 0, 319, 239), PegColor(0, 0, PegColor::Fill), 0);
        pattern->draw(&widget);
        // Dots 2 wide and 3 high at x = 3, 7 ... 95: 24 of them; no current-stitch square.
        const int top = count(PegRect(0, 2, 99, 4), kRed);
        const int bottom = count(PegRect(0, 195, 99, 197), kRed);
        EXPECT_EQ(before ? 144 : 0, top);
        EXPECT_EQ(before ? 0 : 144, bottom);
        EXPECT_EQ(0, count(PegRect(0, 0, 99, 199), kGreen));
    }
}

TEST_F(PatternSnapshotMarks, ASidewaysPatternShowsARedCrossAtItsFirstPoint)
{
    publishList(PARI::TAV_ALLOWED_NEEDLE_BAR_RANGE, {5.0, 6.0}); // never red while sideways
    owner.current = 0;
    owner.action = 3;
    auto pattern = make(makePattern(0, 1, {{0, 1, kDown4}}, -1, true));
    UIF::CUIFPanel widget(0, 0, 100, 200, uint16_t{0}, Snapshot::SSF_STITCH_POINTS);
    pattern->draw(&widget);
    // First point (0, 2000) on (49, 37): arms 10 pixels long, 2 wide (column 50 whole: on
    // column 49 the blue line's edge shading lightens row 47).
    EXPECT_EQ(21, count(PegRect(39, 37, 59, 37), kRed));
    EXPECT_EQ(21, count(PegRect(50, 27, 50, 47), kRed));
    EXPECT_EQ(0, count(PegRect(0, 60, 99, 199), kRed));
}

TEST_F(PatternSnapshotMarks, AClosingPatternDrawsADashedLineWhileEdited)
{
    owner.current = 1;
    owner.last = 1;
    for (uint16_t style : {uint16_t{0}, Snapshot::SSF_EDIT})
    {
        SCOPED_TRACE(style);
        auto pattern = make(makePattern(0, 1, {{0, 1, kDown4}}, 44));
        UIF::CUIFPanel widget(0, 0, 100, 200, uint16_t{0}, style);
        kit->screen.rectangle(nullptr, PegRect(0, 0, 319, 239), PegColor(0, 0, PegColor::Fill), 0);
        pattern->draw(&widget);
        // Its own stitches are not drawn; the line from (49, 5) to (49, 135) is 131 points,
        // every fourth one set: 33.
        EXPECT_EQ(0, count(PegRect(0, 0, 99, 199), kLineGrey));
        EXPECT_EQ(style ? 33 : 0, count(PegRect(49, 0, 49, 199), kBlue));
    }
}

// The whole pattern fitted into 100 x 100 less 2: 8001 over 96 rows on column 49, the start
// (a jump, not drawn from) on row 2, the points on rows 26, 49, 72 and 96.
TEST_F(PatternSnapshotMarks, ASegmentPreviewSetsItsSegmentOff)
{
    auto pattern =
        make(makePattern(0, 1, {{0, 1, {{0, 2000}, {0, 2000}}}, {1, 1, {{0, 2000}, {0, 2000}}}}));
    UIF::TUIFRef<UIF::CUIFPresentationModel> item(pattern->getItem(1.0f));
    UIF::CUIFPanel widget(0, 0, 100, 100, uint16_t{0}, 0);
    item->getBitmapProvider()->drawMissing(&widget);
    EXPECT_EQ(0, pixel(49, 20));
    EXPECT_EQ(0xFFFF, pixel(49, 30));
    EXPECT_EQ(UIF::makeRgb565(0, 0, 187), pixel(49, 80));
    EXPECT_EQ(UIF::makeRgb565(0, 0, 187), pixel(49, 96));
    EXPECT_EQ(0, pixel(49, 97));

    UIF::CUIFPanel hidden(0, 0, 100, 100, uint16_t{0}, Snapshot::SSF_HIDDEN);
    kit->screen.rectangle(nullptr, PegRect(0, 0, 319, 239), PegColor(0, 0, PegColor::Fill), 0);
    item->getBitmapProvider()->drawMissing(&hidden);
    EXPECT_EQ(0, count(PegRect(0, 0, 99, 99), 0xFFFF));
}

// The whole frame in one picture (derivation in golden/README.txt): a zigzag 3 mm wide, three
// passes, then a straight segment, in a 100 x 200 widget at (10, 10) with grid, stitch points
// and the penetration range [-2, 2] while the needle bar may move in [-1, 1].
TEST_F(PatternSnapshotMarks, AZigzagInTheFixedWidthLayoutMatchesItsPicture)
{
    publishList(PARI::TAV_ALLOWED_NEEDLE_PENETRATION_RANGE, {-2.0, 2.0});
    owner.current = 0;
    owner.segment = 1;
    owner.action = 0;
    auto pattern =
        make(makePattern(0, 1, {{0, 3, {{1500, 700}, {-3000, 700}, {1500, 700}}}, {1, 1, kDown4}}));
    pattern->setShowPenetrationPoints(true);
    UIF::CUIFPanel widget(10, 10, 100, 200, uint16_t{0},
                          Snapshot::SSF_GRID | Snapshot::SSF_STITCH_POINTS);
    pattern->draw(&widget);
    expectGoldenPicture(kit->screen.frame(), "sew_pattern_zigzag");
}

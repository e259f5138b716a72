// The stitch-out of the embroidery control, driven as the embroidery screen drives it: the
// stitch-out action and the control's actions pressed, the module stand-in answering the hoop
// detection with the hoop the test attached, the embroidery controller's started, status and
// stopped messages sent on the virtual clock. Each test is a road, one table row per step: what
// the user or the controller did, the pages shown and the module requests in order (with their
// values), read as the module reads them.
//
// The designs are stitch lists in a rectangular hoop 1 (hoop type 5) of 1000 x 1300: each list
// is one design with one colour block, so the stop layers are the designs. Stitch indices count
// every node of the stitch walk, which puts one connecting jump at the end of every block but the
// last: a block of n stitches takes n + 1 indices, the last one n. No step between nodes is
// longer than 127 units, so sending the data splits no move and adds no node.
#include "ui_embroidery/tests/EbyControlTestSupport.h"

#include <gtest/gtest.h>

#include "runtime/MSBI/CMsgEbyInitializeStitchData.h"
#include "runtime/MSBI/CMsgEbyMoveHoopTo.h"
#include "runtime/MSBI/CMsgEbyMoveHoopToAndSetStitchIndex.h"
#include "runtime/MSBI/CMsgEbyRunningAllowed.h"
#include "ui_embroidery/UICEby/CUICEbyDrawer.h"
#include "ui_embroidery/UICEby/UICEbyControlActions.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace ebystitchout
{

using Control = UICEby::CUICEbyControl;
using Design = UICEby::CUICEbyCombinedDesign;
using Strings = std::vector<std::string>;
using Pages = std::vector<int>;

// One step of a road: what happens, then the pages shown and the module's requests.
struct SStep
{
    const char* what;
    std::function<void()> act;
    Pages pages;
    Strings requests;
};

class EbyControlStitchOut : public ebytest::CControlFixture
{
protected:
    void SetUp() override
    {
        ebytest::CControlFixture::SetUp();
        eeprom->words[Control::kResumeIndexWord] = -1;
        selectRectangularHoop(1000, 1300);
        module->attachHoop(5);
        requests = std::make_unique<t52process::CModuleRequestRecorder>(true);
        onUIThread([this] {
            stitchOut = new UICEby::CUIActionEbyStitchOut(control);
            stitchOut->createThings();
            ok = new UICEby::CUIActionEbyOK(control);
            ok->createThings();
            escape = new UICEby::CUIActionEbyEscape(control);
            escape->createThings();
            edit = new UICEby::CUIActionEbyEditDesign(control);
            edit->createThings();
            control->getSelectorModel()->addObserver(&pages);
        });
    }
    void TearDown() override
    {
        onUIThread([this] {
            control->getSelectorModel()->removeObserver(&pages);
            for (UICEby::CUIActionEbyControl* action : {stitchOut, ok, escape, edit})
                action->terminate();
        });
        OXF::waitAllIdle();
        requests.reset();
        ebytest::CControlFixture::TearDown();
    }

    // Blocks of five stitches 10 units apart, block b from (100 + 60 b, y) on, y 100 inside the
    // hoop and -20 below it: block b starts at stitch 6 b.
    void addBlocks(const std::vector<bool>& inside)
    {
        for (size_t block = 0; block < inside.size(); ++block)
        {
            ebytest::Nodes nodes;
            for (int i = 0; i < 5; ++i)
                nodes.emplace_back(static_cast<float>(100 + 60 * static_cast<int>(block) + 10 * i),
                                   inside[block] ? 100.0f : -20.0f, 0);
            addStitches(nodes);
        }
        designsAdded();
    }
    // The only design.
    void addDesign(const ebytest::Nodes& nodes)
    {
        onDesign([](Design& d) { d.removeAllDesigns(); });
        addStitches(nodes);
        designsAdded();
    }
    void designsAdded()
    {
        // As loading leaves them: the first stop layer current.
        onDesign([](Design& d) {
            d.refreshTransformationRecords();
            d.selectStopLayer(0);
            d.notifyDesignChanged(true);
        });
    }
    // Initialised and started: with designs in the hoop the screen edits them.
    void startEditing()
    {
        initialize(true);
        ASSERT_TRUE(in("editDesign"));
        pages.take();
        requests->take();
        module->take();
    }
    void press(UICI::IUIAction* action)
    {
        onUIThread([action] { action->execute(nullptr); });
        OXF::waitAllIdle();
    }
    void started()
    {
        onUIThread([this] { stitching->started.send(); });
        OXF::waitAllIdle();
    }
    void status(int stitch, int layer, int x, int y, int layerMinutes = 0, int totalMinutes = 0)
    {
        onUIThread([&] {
            stitching->status.send(int32_t(x), int32_t(y), uint32_t(stitch), uint32_t(layer),
                                   int32_t(layerMinutes), int32_t(totalMinutes));
        });
        OXF::waitAllIdle();
    }
    void stopped(int reason)
    {
        onUIThread([&] { stitching->stopped.send(reason); });
        OXF::waitAllIdle();
    }
    void post(const std::function<void(Control&)>& fn) { onControl(fn); }

    // Runs the steps in order, each checked on its own.
    void road(const std::vector<SStep>& steps)
    {
        for (const SStep& step : steps)
        {
            SCOPED_TRACE(step.what);
            step.act();
            EXPECT_EQ(pages.take(), step.pages);
            EXPECT_EQ(requests->take(), step.requests);
        }
    }

    // Every stitch's position, the design as the user sees it.
    std::vector<std::pair<int, int>> stitchPositions()
    {
        std::vector<std::pair<int, int>> positions;
        onDesign([&](Design& d) {
            for (int i = 0; i < d.getStitchCount(nullptr); ++i)
            {
                std::pair<int, int> p;
                d.getStitchPosition(i, p.first, p.second);
                positions.push_back(p);
            }
        });
        return positions;
    }
    template <class T> T onControlGet(const std::function<T(Control&)>& fn)
    {
        T value{};
        onControl([&](Control& c) { value = fn(c); });
        return value;
    }
    int skipCount()
    {
        return onControlGet<int>([](Control& c) { return c.getSkipCount(); });
    }
    std::string skipText()
    {
        return onControlGet<std::string>(
            [](Control& c) { return std::string(c.getModelSkipStitches()->getText()); });
    }

    std::unique_ptr<t52process::CModuleRequestRecorder> requests;
    ebytest::CPages pages;
    UICEby::CUIActionEbyControl* stitchOut = nullptr;
    UICEby::CUIActionEbyControl* ok = nullptr;
    UICEby::CUIActionEbyControl* escape = nullptr;
    UICEby::CUIActionEbyControl* edit = nullptr;
};

// The normal road: the hoop detected, the stitch data sent from the first stitch and running
// allowed; each block stitched, its stop showing the next colour (the hoop sent to its first
// stitch); the last stop finishes the design at the exchange position; Escape stops there again
// with running allowed, back at the first stitch; editing withdraws running, ends the data and
// gives back the designs as they were. Three blocks: 17 nodes, blocks from 0, 6 and 12. The new
// stitch lists need their stitches recalculated (page 21). Back at the first stitch while stopped,
// the hoop follows the design there.
TEST_F(EbyControlStitchOut, TheNormalRoadStitchesEveryBlockAndReturnsToEditing)
{
    addBlocks({true, true, true});
    const auto before = stitchPositions();
    ASSERT_EQ(before.size(), 17u);
    startEditing();
    auto layer = [this] {
        int index = -1;
        onDesign([&](Design& d) { index = d.getCurrentStopLayerIndex(); });
        return index;
    };

    road({
        {"stitch out",
         [&] { press(stitchOut); },
         {10, 21, 7},
         {"detect", "stitch data 17", "stitch 0 at 100,100", "running"}},
        {"OK", [&] { press(ok); }, {11}, {}},
        {"started", [&] { started(); }, {8}, {}},
        {"status", [&] { status(3, 0, 130, 100, 2, 9); }, {}, {}},
    });
    onControl([](Control& c) {
        EXPECT_EQ(c.getCurrentStitchIndex(), 3);
        EXPECT_EQ(c.getCombinedDesign()->getCurrentStitchIndex(), 3);
        EXPECT_STREQ(c.getModelTotalRemainingStitches()->getText(), "4/17");
        EXPECT_STREQ(c.getModelTotalRemainingStitchingTime()->getText(), "9 min.");
        EXPECT_STREQ(c.getModelLayerRemainingStitchingTime()->getText(), "2 min.");
        int x = 0;
        int y = 0;
        c.getModelHoop()->getPosition(x, y);
        EXPECT_EQ(std::make_pair(x, y), std::make_pair(130, 100));
    });

    road({
        {"block 0 ends", [&] { stopped(0); }, {13}, {"stitch 6 at 160,100"}},
        {"OK", [&] { press(ok); }, {11}, {}},
        {"started", [&] { started(); }, {8}, {}},
        {"status", [&] { status(8, 1, 180, 100); }, {}, {}},
    });
    EXPECT_EQ(layer(), 1);
    road({
        {"block 1 ends", [&] { stopped(1); }, {13}, {"stitch 12 at 220,100"}},
        {"OK", [&] { press(ok); }, {11}, {}},
        {"started", [&] { started(); }, {8}, {}},
        {"status", [&] { status(16, 2, 260, 100); }, {}, {}},
    });
    EXPECT_EQ(layer(), 2);
    road({
        {"the last block ends", [&] { stopped(0); }, {15}, {"no running", "exchange"}},
        {"Escape",
         [&] { press(escape); },
         {7},
         {"running", "stitch 0 at 100,100", "hoop to 100,100"}},
    });
    EXPECT_TRUE(in("stitchStopped"));
    road({
        {"edit", [&] { press(edit); }, {6}, {"no running", "end record"}},
    });
    EXPECT_TRUE(in("editDesign"));
    EXPECT_EQ(stitchPositions(), before);
    onDesign([](Design& d) {
        EXPECT_FALSE(d.isStopLayerMode());
        EXPECT_EQ(d.getCurrentStitchIndex(), 0);
    });
}

// Without a hoop the screen returns to editing: at once when the module says no hoop is attached
// (the page flashes) or that the hoop may not move, after page 9 for 3 s when the module never
// answers the detection (45 s).
TEST_F(EbyControlStitchOut, WithoutAHoopTheScreenReturnsToEditing)
{
    addBlocks({true});
    startEditing();
    module->attachHoop(0);
    road({{"no hoop", [&] { press(stitchOut); }, {10, 9, 6}, {"detect"}}});
    EXPECT_TRUE(in("editDesign"));

    module->answer("MsgEbyDetectHoop", [](t52process::CEmbroideryModuleStandIn& m, MSBI::IMsg&) {
        m.sendHoopStatus(2);
    });
    road({{"moving not allowed", [&] { press(stitchOut); }, {10, 6}, {"detect"}}});
    EXPECT_TRUE(in("editDesign"));

    module->answer("MsgEbyDetectHoop", {});
    auto wait = [](uint32_t ms) {
        ASSERT_TRUE(OXF::stepMs(ms));
        OXF::waitAllIdle();
    };
    road({
        {"no answer", [&] { press(stitchOut); }, {10}, {"detect"}},
        {"45 s", [&] { wait(Control::kDetectingHoopMs); }, {9}, {}},
        {"3 s", [&] { wait(Control::kStitchOutNoHoopMs); }, {6}, {}},
    });
    EXPECT_TRUE(in("editDesign"));
}

// A design with no two stitches in a row inside the hoop does not fit (page 20); going on anyway
// sends the data but finds no stitch to start at and returns to editing, running never allowed
// (the stopped page flashes, the hoop following the design to its first stitch).
TEST_F(EbyControlStitchOut, NoStitchInsideTheHoopReturnsToEditing)
{
    addDesign({{100, 100, 0}, {100, -20, 0}, {110, 100, 0}, {110, -20, 0}});
    startEditing();
    road({
        {"stitch out", [&] { press(stitchOut); }, {10, 21, 20}, {"detect"}},
        {"OK",
         [&] { press(ok); },
         {7, 6},
         {"stitch data 4", "hoop to 100,100", "no running", "end record"}},
    });
    EXPECT_TRUE(in("editDesign"));
}

// A stitch index the EEPROM's word 14 holds is where an interrupted stitch-out resumes, but only
// when the designs it stopped in came back from the snapshot: with no snapshot, another design in
// the hoop or an index beyond the design, the stitch-out starts at the first stitch and the word
// is cleared to -1 first; the resumed design itself starts at the stored stitch, and the skip
// model shows how far that is from the start. 200 stitches in two rows: stitch i < 100 at
// (100 + 5 i, 100), the second row back from (595, 110): stitch 50 at (350, 100), stitch 120 at
// (100 + 5 (199 - 120), 110) = (495, 110).
struct SResumeCase
{
    const char* name;
    bool snapshot;    // the snapshot of the 200 stitches saved before the start
    bool designShown; // a design already in the hoop at the start (not the snapshot's)
    int stored;
    const char* firstStitch;
    int word;
};

std::ostream& operator<<(std::ostream& out, const SResumeCase& c)
{
    return out << c.name;
}

const SResumeCase ResumeCases[] = {
    {"NoSnapshot", false, true, 50, "stitch 0 at 100,100", -1},
    {"AnotherDesign", true, true, 50, "stitch 0 at 100,100", -1},
    {"BeyondTheDesign", true, false, 200, "stitch 0 at 100,100", -1},
    {"TheSameDesign", true, false, 50, "stitch 50 at 350,100", 50},
    {"TheSameDesignFurther", true, false, 120, "stitch 120 at 495,110", 120},
};

class EbyControlResumeTable : public EbyControlStitchOut,
                              public ::testing::WithParamInterface<SResumeCase>
{
};

TEST_P(EbyControlResumeTable, OnlyTheDesignThatStoppedResumesAtTheStoredStitch)
{
    const SResumeCase& c = GetParam();
    ebytest::Nodes nodes;
    for (int i = 0; i < 200; ++i)
        nodes.emplace_back(static_cast<float>(100 + 5 * (i < 100 ? i : 199 - i)),
                           i < 100 ? 100.0f : 110.0f, 0);
    addDesign(nodes);
    if (c.snapshot)
        onDesign([](Design& d) { ASSERT_TRUE(d.saveSnapshot()); });
    onDesign([](Design& d) { d.removeAllDesigns(); });
    if (c.designShown)
    {
        // The user's new design: the same stitches, so only the resume decides where it starts.
        addDesign(nodes);
    }
    eeprom->words[Control::kResumeIndexWord] = c.stored;
    initialize(true);
    if (!in("readyToStitch"))
    {
        ASSERT_TRUE(in("editDesign"));
        press(stitchOut);
    }
    ASSERT_TRUE(in("readyToStitch"));
    const Strings sent = requests->take();
    const auto first = std::find_if(sent.begin(), sent.end(), [](const std::string& line) {
        return line.rfind("stitch ", 0) == 0 && line.rfind("stitch data", 0) != 0;
    });
    ASSERT_NE(first, sent.end()) << ::testing::PrintToString(sent);
    EXPECT_EQ(*first, c.firstStitch);
    EXPECT_EQ(skipCount(), c.word < 0 ? 0 : c.word);
    EXPECT_EQ(eeprom->words[Control::kResumeIndexWord], c.word);
}

INSTANTIATE_TEST_SUITE_P(EbyControlStitchOut, EbyControlResumeTable,
                         ::testing::ValuesIn(ResumeCases),
                         [](const ::testing::TestParamInfo<SResumeCase>& info) {
                             return std::string(info.param.name);
                         });

// Skipping: the skip event that opens the page is not applied; a skip moves the hoop to the
// nearest start stitch in its direction and counts once the controller reports it; a second
// skip before that report is ignored; undo goes back by the count; OK leaves the page with the
// count 0. 100 stitches, stitch i at (100 + 5 i, 100).
TEST_F(EbyControlStitchOut, SkippingMovesByStitchesAndUndoReturns)
{
    ebytest::Nodes nodes;
    for (int i = 0; i < 100; ++i)
        nodes.emplace_back(static_cast<float>(100 + 5 * i), 100.0f, 0);
    addDesign(nodes);
    startEditing();
    press(stitchOut);
    requests->take();
    pages.take();
    status(3, 0, 115, 100);
    auto skip = [this](int count) { post([count](Control& c) { c.postSkipStitches(count); }); };
    auto undo = [this] { post([](Control& c) { c.postUndoSkipStitches(); }); };

    road({
        {"skip opens the page", [&] { skip(10); }, {23}, {}},
        {"back 5 from stitch 3", [&] { skip(-5); }, {}, {"stitch 0 at 100,100"}},
        {"again before the status", [&] { skip(-5); }, {}, {}},
        {"status", [&] { status(0, 0, 100, 100); }, {}, {}},
    });
    EXPECT_EQ(skipCount(), -3);

    post([](Control& c) { c.setSkipCount(0); });
    status(40, 0, 300, 100);
    road({
        {"forward 10 from 40", [&] { skip(10); }, {}, {"stitch 50 at 350,100"}},
        {"status", [&] { status(50, 0, 350, 100); }, {}, {}},
    });
    EXPECT_EQ(skipCount(), 10);
    EXPECT_EQ(skipText(), "10");
    road({
        {"undo", undo, {}, {"stitch 40 at 300,100"}},
        {"status", [&] { status(40, 0, 300, 100); }, {}, {}},
    });
    EXPECT_EQ(skipCount(), 0);
    EXPECT_EQ(skipText(), "0");
    road({
        {"nothing to undo", undo, {}, {}},
        {"skip again", [&] { skip(2); }, {}, {"stitch 42 at 310,100"}},
        {"status", [&] { status(42, 0, 310, 100); }, {}, {}},
        {"OK", [&] { press(ok); }, {11}, {}},
    });
    EXPECT_TRUE(in("readyToStart"));
    EXPECT_EQ(skipCount(), 0);
}

// Choosing a colour block while stopped moves to its first stitch, once; a block outside the hoop
// is passed over in the direction of the choice; beyond the last block the stitch-out starts again
// at its first stitch; the skip count becomes 0. Blocks 1 and 3 lie outside; blocks start at 0,
// 6, 12 and 18.
TEST_F(EbyControlStitchOut, ChoosingAColourBlockPassesOverBlocksOutsideTheHoop)
{
    addBlocks({true, false, true, false});
    startEditing();
    press(stitchOut);
    press(ok); // on although the designs do not fit
    ASSERT_TRUE(in("stitchStopped"));
    struct SCase
    {
        int from;
        int to;
        const char* request;
    };
    const SCase cases[] = {
        {0, 1, "stitch 12 at 220,100"}, // up past block 1
        {2, 1, "stitch 0 at 100,100"},  // down past block 1
        {0, 2, "stitch 12 at 220,100"},
        {2, 3, "stitch 0 at 100,100"}, // beyond the last
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.from) + " to " + std::to_string(c.to));
        onDesign([&](Design& d) { d.selectStopLayer(c.from); });
        post([](Control& control) { control.setSkipCount(4); });
        requests->take();
        onDesign([&](Design& d) { d.selectStopLayer(c.to); });
        // One move, to where the search ended: the design's change that comes with the choice
        // does not move the hoop on its own.
        EXPECT_EQ(requests->take(), Strings{c.request});
        EXPECT_EQ(skipCount(), 0);
    }
}

// Thread tension and the threading position while stopped come back to the stop; the threading
// position withdraws running and moves the hoop to half the attached hoop's width (1000) at the
// same height, and back.
TEST_F(EbyControlStitchOut, ThreadTensionAndThreadingPositionReturnToTheStop)
{
    addBlocks({true, true});
    startEditing();
    press(stitchOut);
    requests->take();
    pages.take();
    UICEby::CUIActionEbyAdjustThreadTension tension(control);
    UICEby::CUIActionEbyMoveHoopToThreadingPosition threading(control);
    road({
        {"thread tension", [&] { press(&tension); }, {18}, {}},
        {"Escape", [&] { press(escape); }, {7}, {}},
        {"threading position", [&] { press(&threading); }, {19}, {"no running", "hoop to 500,100"}},
        {"Escape", [&] { press(escape); }, {7}, {"hoop to 100,100", "running"}},
        {"OK", [&] { press(ok); }, {11}, {}},
        {"started", [&] { started(); }, {8}, {}},
        {"thread tension while running", [&] { press(&tension); }, {18}, {}},
        {"Escape", [&] { press(escape); }, {8}, {}},
    });
    EXPECT_TRUE(in("running"));
}

// Every other stop of the controller while running shows its page in the stopped states, from
// which OK leads to the ready-to-start page: begin secured, stopped by the user, a thread
// breakage (the skip page), the next stitch outside the hoop (running withdrawn).
TEST_F(EbyControlStitchOut, EachStopWhileRunningShowsItsPage)
{
    addBlocks({true, true});
    startEditing();
    press(stitchOut);
    struct SCase
    {
        int reason;
        const char* state;
        int page;
        Strings requests;
    };
    const SCase cases[] = {
        {2, "beginSecured", 14, {}},
        {3, "stitchStopped", 7, {}},
        {4, "skippingStitches", 23, {}},
        {5, "nextStitchOutOfHoop", 16, {"no running"}},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.reason);
        onControl([](Control& control) { control.enterState("stitchStopped"); });
        press(ok);
        started();
        ASSERT_TRUE(in("running"));
        pages.take();
        requests->take();
        stopped(c.reason);
        EXPECT_TRUE(in(c.state));
        EXPECT_EQ(pages.take(), Pages{c.page});
        EXPECT_EQ(requests->take(), c.requests);
        if (c.reason != 5)
        {
            press(ok);
            EXPECT_TRUE(in("readyToStart"));
        }
    }
}

// A stop before a stitch outside the hoop: OK goes on at the next stitch inside, or returns to
// editing when there is none. Block 1 lies outside.
TEST_F(EbyControlStitchOut, AStopBeforeAStitchOutsideTheHoopGoesOnInside)
{
    addBlocks({true, false, true});
    startEditing();
    press(stitchOut);
    press(ok); // on although the designs do not fit
    press(ok);
    started();
    status(4, 0, 140, 100);
    requests->take();
    pages.take();
    road({
        {"out of the hoop", [&] { stopped(5); }, {16}, {"no running"}},
        {"OK", [&] { press(ok); }, {7}, {"stitch 12 at 220,100", "running"}},
        {"OK", [&] { press(ok); }, {11}, {}},
        {"started", [&] { started(); }, {8}, {}},
        {"status", [&] { status(16, 2, 260, 100); }, {}, {}},
        {"out of the hoop", [&] { stopped(5); }, {16}, {"no running"}},
        {"OK: none follows",
         [&] { press(ok); },
         {7, 6},
         {"no running", "end record", "hoop to 100,100"}},
    });
    EXPECT_TRUE(in("editDesign"));
}

// Basting added while stopped sends the data again from stitch 0 with the basting first;
// switching the colour resequencing off while stopped gives back the designs the stitch-out
// began with (without basting, the option being off) and sends them again from stitch 0, after
// the skip count was reset; leaving the stitch-out gives back the designs as they were.
TEST_F(EbyControlStitchOut, BastingAndResequencingWhileStoppedSendTheDataAgain)
{
    addBlocks({true, true, true});
    const auto before = stitchPositions();
    startEditing();
    press(stitchOut);
    status(3, 0, 130, 100);
    requests->take();
    post([](Control& c) { c.postAddBastingStitches(false); });
    const Strings sent = requests->take();
    ASSERT_GE(sent.size(), 2u);
    EXPECT_EQ(sent[0].rfind("stitch data ", 0), 0u);
    EXPECT_NE(sent[0], "stitch data 17");
    EXPECT_EQ(sent[1].rfind("stitch 0 at ", 0), 0u);
    onDesign([](Design& d) { EXPECT_EQ(d.getDesignCount(), 4); });
    onControl([](Control& c) { EXPECT_EQ(c.getCurrentStitchIndex(), 0); });

    post([](Control& c) {
        c.setSkipCount(7);
        c.postResequenceColorLayers(false);
    });
    const Strings again = requests->take();
    ASSERT_GE(again.size(), 2u);
    EXPECT_EQ(again[0], "stitch data 17");
    EXPECT_EQ(again[1], "stitch 0 at 100,100");
    EXPECT_EQ(skipCount(), 0);
    EXPECT_EQ(stitchPositions(), before);

    press(edit);
    EXPECT_EQ(stitchPositions(), before);
    onDesign([](Design& d) { EXPECT_EQ(d.getDesignCount(), 3); });
}

// Border embroidery: the designs move down by the height between the references (the upper
// reference, at the top, comes where the lower one, at the bottom, was); a set so low that the
// lower reference would fall below y 1 stays and only the hoop goes to the upper reference.
// Editing afterwards puts the designs back where they were.
TEST_F(EbyControlStitchOut, TheBorderReferenceMovesTheDesignsDown)
{
    struct SCase
    {
        int bottom;   // the design runs from (100, bottom) up to (100, bottom + 200)
        int firstY;   // its first stitch afterwards
        Strings hoop; // the hoop to the upper reference, unless it is there already
    };
    // Moved, the upper reference lands on (100, 300), where the first stitch put the hoop.
    const SCase cases[] = {{300, 100, {}}, {150, 150, {"hoop to 100,350"}}};
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.bottom);
        ebytest::Nodes nodes;
        for (int i = 0; i <= 4; ++i)
            nodes.emplace_back(100.0f, static_cast<float>(c.bottom + 50 * i), 0);
        addDesign(nodes);
        if (!in("editDesign"))
            startEditing();
        press(stitchOut);
        requests->take();
        pages.take();
        UICEby::CUIActionEbyEndlessFillHoop fill(control);
        road({
            {"fill", [&] { press(&fill); }, {25}, {"no running", "exchange"}},
            {"OK", [&] { press(ok); }, {26}, c.hoop},
        });
        EXPECT_EQ(stitchPositions().front(), std::make_pair(100, c.firstY));
        // Leaving gives back the designs the stitch-out began with, even when their file was
        // spoilt meanwhile.
        folder.write("AppData/" + std::string(Design::kSnapshotDesignFile), "spoilt");
        press(edit);
        EXPECT_EQ(stitchPositions().front(), std::make_pair(100, c.bottom));
    }
}

// The number entry box: shows the parameter's value, takes the number the user enters (none:
// left as it was) and answers as told.
class CNumberBox : public UICUtil::IUIWinMsgBox::IFactory
{
public:
    int create(int boxType, const char* text, const PARI::CParameterHandle& parameter,
               UICUtil::IUIWinMsgBox**) override
    {
        shown.push_back(std::to_string(boxType) + " " + text + " " +
                        std::to_string(parameter->getValue(PARI::TEMP, true)->getLong()));
        if (entered >= 0)
            parameter->setTempLong(entered);
        return answer;
    }
    int entered = -1;
    int answer = UICUtil::IUIWinMsgBox::kConfirmed;
    Strings shown;
};

// Going to a stitch number: the box shows the current stitch counted from 1; a different number
// skips by the difference, the same one or a declined box nothing; running is withdrawn before
// the box and given back as the control last allowed it: allowed while stopped, not when the
// design is finished.
TEST_F(EbyControlStitchOut, GoingToAStitchNumberSkipsThereAndGivesTheRunningPermissionBack)
{
    ebytest::Nodes nodes;
    for (int i = 0; i < 100; ++i)
        nodes.emplace_back(static_cast<float>(100 + 5 * i), 100.0f, 0);
    addDesign(nodes);
    startEditing();
    press(stitchOut);
    status(41, 0, 305, 100);
    requests->take();
    auto* box = new CNumberBox();
    UICUtil::IUIWinMsgBox::setFactory(box);
    boxes = nullptr;
    Strings skips;
    onUIThread([&] {
        control->setEventObserver([&skips](const OMEvent& event) {
            if (event.getId() == UICEby::evUICEbySkipStitches::Id)
                skips.push_back(std::to_string(
                    static_cast<const UICEby::evUICEbySkipStitches&>(event).stitchCount));
        });
    });
    UICEby::CUIActionEbyGoToUserStitch go(control);
    struct SCase
    {
        int entered;
        int answer;
        Strings skips;
        Strings requests;
    };
    const int yes = UICUtil::IUIWinMsgBox::kConfirmed;
    const int no = UICUtil::IUIWinMsgBox::kCancelled;
    const SCase cases[] = {
        {42, yes, {}, {"no running", "running"}},
        {50, yes, {"8"}, {"no running", "running"}}, // opens the skip page
        {1, yes, {"-41"}, {"no running", "running", "stitch 0 at 100,100"}},
        {50, no, {}, {"no running", "running"}},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.entered);
        box->entered = c.entered;
        box->answer = c.answer;
        press(&go);
        EXPECT_EQ(std::exchange(box->shown, {}), Strings{"6 # 42"});
        onUIThread([&] { EXPECT_EQ(std::exchange(skips, {}), c.skips); });
        EXPECT_EQ(requests->take(), c.requests);
    }

    press(ok);
    started();
    stopped(0);
    ASSERT_TRUE(in("designFinished"));
    requests->take();
    box->entered = 5;
    box->answer = yes;
    press(&go);
    EXPECT_EQ(std::exchange(box->shown, {}), Strings{"6 # 1"});
    onUIThread([&] { EXPECT_EQ(std::exchange(skips, {}), Strings{"4"}); });
    EXPECT_EQ(requests->take(), (Strings{"no running", "no running"}));
    onUIThread([&] { control->setEventObserver({}); });
}

// The box of stop reason 6 shows the help page "m2.htm": written in the page dialect and shipped
// in the English language archive of the data folder.
TEST(EbyHoopExchangeHelp, ThePageIsShippedInTheEnglishArchive)
{
    const std::string page = ebytest::sourceDir() + "/data/ui_language/english/m2.htm";
    std::ifstream file(page);
    ASSERT_TRUE(file.good()) << page;
    const std::string text((std::istreambuf_iterator<char>(file)),
                           std::istreambuf_iterator<char>());
    EXPECT_EQ(text.rfind("<html>\n<body>\n", 0), 0u);
    EXPECT_NE(text.find("</body>\n</html>"), std::string::npos);

    const char* build = std::getenv("T52_BUILD_DIR");
    ASSERT_NE(build, nullptr) << "T52_BUILD_DIR names the build folder";
    const std::string archive = std::string(build) + "/AppData/ui_language_english.zip";
    const std::string command = "python3 -c \"import sys, zipfile; "
                                "sys.exit(0 if 'm2.htm' in zipfile.ZipFile(sys.argv[1]).namelist() "
                                "else 1)\" '" +
                                archive + "'";
    EXPECT_EQ(std::system(command.c_str()), 0) << archive;
}

} // namespace ebystitchout

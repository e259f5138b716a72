// The combination preview on the real bus: snapshots merged on the window thread, the published
// position, its models, removals, the display width, drawing the chained patterns, and the
// pointer's choices going back as change requests.
#include "ui_subapps/tests/UICSewSnapshotTestSupport.h"
#include "ui_utilities/tests/UICITestSupport.h"

#include "io/PDCI/CMsgPDCPointingStateChanged.h"
#include "runtime/MSBI/CMsgSewRemovePatternFromCombination.h"
#include "runtime/MSBI/CMsgSewStitchSnapShot.h"
#include "runtime/MSBI/IMsgBus.h"
#include "ui_subapps/UICSew/CUICSewStitchSnapshotCombination.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <string>
#include <utility>

using namespace UICSewTest;
using UICI::CUIConfirmation;
using Combination = UICSew::CUICSewStitchSnapshotCombination;
using Strings = std::vector<std::string>;

namespace combinationtest
{

// The removals that went over the bus.
class CRemovalRecorder : public MSBI::CMsgHandler
{
public:
    CRemovalRecorder() { setSubscription(MSBI::CMsgSewRemovePatternFromCombination::ID, true); }
    const char* getName() const override { return "removals"; }
    void dispatchMsg(MSBI::IMsg& message) override { message.dispatch(*this); }
    void handle(MSBI::CMsgSewRemovePatternFromCombination& m) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_seen.push_back(m.getPatternIndex());
    }
    std::vector<int32_t> take()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return std::exchange(m_seen, {});
    }

private:
    std::mutex m_mutex;
    std::vector<int32_t> m_seen;
};

// Counts notifications and whether each came on the expected thread.
struct CThreadCountingObserver : UIF::CUIFModelCB
{
    void modelChanged(UIF::CUIFModel*) override
    {
        ++count;
        if (OMThread::getCurrentThread() != expected)
            ++foreign;
    }
    OMThread* expected = nullptr;
    std::atomic<int> count{0};
    std::atomic<int> foreign{0};
};

struct CPatternSpec
{
    int16_t index;
    std::vector<CStep> steps;
    int32_t type = -1;
};

class CombinationSnapshot : public UICITest::CUIFixture
{
protected:
    void SetUp() override
    {
        CUIFixture::SetUp();
        PARI::CMsgPARParameterChanged::forgetLastParameters();
        kit = std::make_unique<PegKit>();
        onBusThread([this] {
            m_removals.registerAtMsgBus(1);
            m_owner = std::make_unique<UICIParamTest::COwner>();
            m_publisher =
                std::make_unique<PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender>();
        });
        combination = ready();
    }
    void TearDown() override
    {
        if (combination)
        {
            onUIThread([this] { combination->deInitialize(CUIConfirmation::create(&rootCB)); });
            OXF::waitAllIdle();
            // The thing part's reference is the last: the reactive ends and is deleted.
            onUIThread([this] { combination->terminate(); });
            OXF::waitAllIdle();
        }
        onBusThread([this] {
            m_removals.unregisterFromMsgBus();
            m_publisher.reset();
            m_owner.reset();
        });
        OXF::waitAllIdle();
        kit.reset();
        Snapshot::setDisplayWidth(Snapshot::MIN_DISPLAY_WIDTH);
        PARI::CMsgPARParameterChanged::forgetLastParameters();
        CUIFixture::TearDown();
    }

    Combination* ready()
    {
        Combination* made = nullptr;
        onUIThread([&] {
            made = new Combination(nullptr);
            EXPECT_TRUE(made->setThread(uiThread()));
            EXPECT_TRUE(made->createThings());
            made->initialize(CUIConfirmation::create(&rootCB));
        });
        OXF::waitAllIdle();
        EXPECT_TRUE(made->isIn("ready"));
        return made;
    }

    void publish(const PARI::CParameterPtr& parameter)
    {
        onBusThread([&] { m_publisher->send(parameter); });
        OXF::waitAllIdle();
    }
    template <class T> void publishValue(int id, T value)
    {
        publish(UICIParamTest::makeParameter<T>(id, value));
    }
    void publishList(int id, const std::vector<double>& values)
    {
        publish(PARI::CParameterPtr(new PARI::CParameter(id, new PARI::CVariant(values))));
    }

    // A snapshot of the patterns, each one segment, posted by the bus thread.
    void post(const std::vector<CPatternSpec>& patterns, bool complete, int32_t x0 = 0,
              int32_t y0 = 0)
    {
        MSBI::CSewCombinationStitches source;
        source.setOrigin(x0, y0);
        for (const CPatternSpec& p : patterns)
        {
            PARI::CReadParamSet parameters;
            if (p.type >= 0)
                parameters.addParameter(
                    new PARI::CParameter(PARI::SEW_PATTERN_TYPE, new PARI::CVariant(p.type)));
            MSBI::CSewSegmentStitches* segment =
                source.addPattern(p.index, 1, parameters)->addSegment(0, 1);
            for (const CStep& s : p.steps)
                segment->addStitch(s.dx, s.dy, s.xBalance, s.yBalance, s.move ? 1 : 0);
        }
        onBusThread([&] { bus().sendMsg(new MSBI::CMsgSewStitchSnapShot(source, complete)); });
        OXF::waitAllIdle();
    }

    std::vector<int> indices()
    {
        std::vector<int> found;
        onUIThread([&] {
            for (auto* p : combination->getPatterns())
                found.push_back(p->getPatternIndex());
        });
        return found;
    }

    void ui(std::function<void()> fn)
    {
        onUIThread(std::move(fn));
        OXF::waitAllIdle();
    }

    Strings requests() { return m_owner->take(); }

    uint16_t pixel(int x, int y) { return kit->screen.getPixel(x, y); }
    int count(const PegRect& r, uint16_t colour)
    {
        int n = 0;
        for (int y = r.top; y <= r.bottom; ++y)
            for (int x = r.left; x <= r.right; ++x)
                n += pixel(x, y) == colour;
        return n;
    }
    void drawInto(uint16_t style, int width = 100, int height = 200)
    {
        ui([&] {
            kit->screen.rectangle(nullptr, PegRect(0, 0, 319, 239), PegColor(0, 0, PegColor::Fill),
                                  0);
            UIF::CUIFPanel widget(0, 0, static_cast<uint16_t>(width), static_cast<uint16_t>(height),
                                  uint16_t{0}, style);
            combination->draw(&widget);
        });
    }

    std::unique_ptr<PegKit> kit;
    Combination* combination = nullptr;
    CRemovalRecorder m_removals;
    std::unique_ptr<UICIParamTest::COwner> m_owner;
    std::unique_ptr<PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender> m_publisher;
};

const std::vector<CStep> kDown = {{0, 1000}, {0, 1000}};

} // namespace combinationtest

using namespace combinationtest;

TEST_F(CombinationSnapshot, SnapshotsMergeByPatternIndexOnTheWindowThread)
{
    CThreadCountingObserver observer;
    observer.expected = uiThread();
    ui([&] { combination->addObserver(&observer); });
    publishValue<int32_t>(PARI::SEW_ELEMENT_PATTERN_INDEX, 1);

    post({{1, kDown}, {2, kDown}, {3, kDown}}, true, 100, 200);
    EXPECT_EQ((std::vector<int>{1, 2, 3}), indices());
    EXPECT_EQ(1.0f, combination->getValue());
    EXPECT_GT(observer.count.load(), 0);
    EXPECT_EQ(0, observer.foreign.load());
    Pattern* second = nullptr;
    ui([&] {
        second = combination->findPattern(2);
        // Chained: each origin is the one before plus its total step (0, 2000).
        int32_t x = 0, y = 0;
        combination->findPattern(3)->getOrigin(x, y);
        EXPECT_EQ(100, x);
        EXPECT_EQ(4200, y);
    });

    // A delta naming pattern 3 changes it alone and keeps the order.
    post({{3, {{500, 0}}}}, false);
    EXPECT_EQ((std::vector<int>{1, 2, 3}), indices());
    ui([&] {
        EXPECT_EQ(second, combination->findPattern(2));
        std::vector<Pattern::CStitchPoint> points;
        combination->findPattern(3)->getPoints(false, true, points);
        ASSERT_EQ(2u, points.size());
        EXPECT_EQ(500, points[1].x - points[0].x);
    });

    // A complete one replaces everything and keeps the index.
    post({{5, kDown}, {6, kDown}}, true);
    EXPECT_EQ((std::vector<int>{5, 6}), indices());
    EXPECT_EQ(1.0f, combination->getValue());

    // An empty complete one leaves nothing to point at.
    post({}, true);
    ui([&] {
        EXPECT_EQ(-1.0f, combination->getValue());
        EXPECT_EQ(-1.0f, combination->getMaximum());
        EXPECT_EQ(-1.0f, combination->getSelectedPatternModel()->getMaximum());
        EXPECT_EQ(-1.0f, combination->getSelectedPatternModel()->getValue());
        combination->removeObserver(&observer);
    });
    EXPECT_EQ(0, observer.foreign.load());
}

// A mode change: the controller publishes its pattern index, which has not changed, before its
// empty picture of the moment reaches the window thread, and then the picture of the reloaded
// stitch. The stitch is shown as the current pattern, though the index is not published again.
TEST_F(CombinationSnapshot, APictureAfterAnEmptyOnePointsAtThePublishedIndexAgain)
{
    publishValue<int32_t>(PARI::SEW_ELEMENT_PATTERN_INDEX, 0);
    post({}, true);
    EXPECT_EQ(-1.0f, combination->getValue());
    post({{0, kDown}}, true);
    ui([&] {
        EXPECT_EQ(0.0f, combination->getValue());
        EXPECT_GE(combination->getSelectedPatternModel()->getMaximum(), 0.0f);
    });
    EXPECT_TRUE(requests().empty());
}

// A window's snapshot that starts while the controller's index stands unchanged: it learns the
// index from the last published one, so its picture after an empty one points at it too.
TEST_F(CombinationSnapshot, ALaterSnapshotPointsAtTheIndexPublishedBeforeItStarted)
{
    publishValue<int32_t>(PARI::SEW_ELEMENT_PATTERN_INDEX, 0);
    Combination* later = ready();
    post({}, true);
    post({{0, kDown}}, true);
    ui([&] {
        EXPECT_EQ(0.0f, later->getValue());
        EXPECT_GE(later->getSelectedPatternModel()->getMaximum(), 0.0f);
    });
    onUIThread([&] { later->deInitialize(CUIConfirmation::create(&rootCB)); });
    OXF::waitAllIdle();
    onUIThread([&] { later->terminate(); });
    OXF::waitAllIdle();
}

// The controller publishes its position only when it changes. A snapshot that is started again
// after the position moved while it was stopped (another page shown) draws the current stitch
// where the controller stands: the green square at the first stitch (action 1, the large one at
// row 5 + 16 = 21 of column 49), then at the second (action 2, row 37), never at a stale action.
TEST_F(CombinationSnapshot, ASnapshotStartedAgainDrawsTheStitchThePositionPublishedMeanwhile)
{
    const PegRect first(43, 15, 55, 27), second(43, 31, 55, 43);
    auto startAfter = [&](int32_t pattern, int32_t action) {
        ui([&] { combination->deactivate(CUIConfirmation::create(&rootCB)); });
        publishValue<int32_t>(PARI::SEW_ELEMENT_PATTERN_INDEX, pattern);
        publishValue<int32_t>(PARI::SEW_ELEMENT_SEGMENT_INDEX, 0);
        publishValue<int32_t>(PARI::SEW_SEGMENT_CURRENT_REPETITION, 0);
        publishValue<int32_t>(PARI::SEW_ELEMENT_ACTION_INDEX, action);
        ui([&] { combination->activate(CUIConfirmation::create(&rootCB)); });
        post({{0, kDown}, {1, kDown}}, true);
        drawInto(Snapshot::SSF_STITCH_POINTS);
    };
    startAfter(0, 1);
    EXPECT_EQ(0.0f, combination->getValue());
    EXPECT_GT(count(first, kGreen), 20);
    EXPECT_EQ(0, count(second, kGreen));
    startAfter(0, 2);
    EXPECT_EQ(0, count(first, kGreen));
    EXPECT_GT(count(second, kGreen), 20);
    // The second pattern, current while the snapshot was stopped, is the one marked: its first
    // stitch lies 3 mm further down (row 54), the first pattern has none.
    startAfter(1, 1);
    EXPECT_EQ(1.0f, combination->getValue());
    EXPECT_EQ(0, count(first, kGreen) + count(second, kGreen));
    EXPECT_GT(count(PegRect(43, 48, 55, 60), kGreen), 20);
}

TEST_F(CombinationSnapshot, ThePublishedPatternIndexNotifiesOnlyWhenItChanges)
{
    CThreadCountingObserver observer;
    observer.expected = uiThread();
    ui([&] { combination->addObserver(&observer); });
    publishValue<int32_t>(PARI::SEW_ELEMENT_PATTERN_INDEX, 2);
    EXPECT_EQ(2.0f, combination->getValue());
    EXPECT_EQ(1, observer.count.load());
    publishValue<int32_t>(PARI::SEW_ELEMENT_PATTERN_INDEX, 2);
    EXPECT_EQ(1, observer.count.load());
    // Published without a value: counts as -1.
    publish(PARI::CParameterPtr(new PARI::CParameter(PARI::SEW_ELEMENT_PATTERN_INDEX)));
    EXPECT_EQ(-1.0f, combination->getValue());
    EXPECT_EQ(2, observer.count.load());
    ui([&] { combination->removeObserver(&observer); });
    EXPECT_TRUE(requests().empty());
}

TEST_F(CombinationSnapshot, ThePatternPositionModelMarksTheInsertionBeforeTheFirst)
{
    post({{0, kDown}, {1, kDown}, {2, kDown}}, true);
    ui([&] {
        Combination::CModelPatternPosition* position = combination->getPatternPositionModel();
        position->setValue(-1.0f);
        EXPECT_EQ(-1.0f, position->getValue());
        EXPECT_EQ(0.0f, combination->getValue());
        EXPECT_TRUE(combination->isInsertBeforeFirst());
        EXPECT_EQ(-1.0f, position->getMinimum());
        position->setValue(2.0f);
        EXPECT_FALSE(combination->isInsertBeforeFirst());
        EXPECT_EQ(2.0f, position->getValue());
    });
    // The snapshot kept the index -1 (nothing published): both choices are asked for.
    EXPECT_EQ((Strings{"change 69 long 0", "change 69 long 2"}), requests());
}

TEST_F(CombinationSnapshot, RemovingAPatternMovesTheIndexAndTellsTheController)
{
    struct CCase
    {
        const char* name;
        int patterns;
        int32_t current;
        int32_t index;
        std::vector<int> left;
        float value;
        std::vector<int32_t> sent;
    };
    const std::vector<CCase> cases = {
        {"the middle one before the current", 3, 2, 1, {0, 2}, 1.0f, {1}},
        {"past the end", 3, 2, 3, {0, 1, 2}, 2.0f, {}},
        {"the only one", 1, 0, 0, {}, 0.0f, {0}},
        {"all", 3, 1, -1, {}, 0.0f, {-1}},
    };
    for (const CCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::vector<CPatternSpec> specs;
        for (int i = 0; i < c.patterns; ++i)
            specs.push_back({static_cast<int16_t>(i), kDown});
        post(specs, true);
        publishValue<int32_t>(PARI::SEW_ELEMENT_PATTERN_INDEX, c.current);
        ui([&] { combination->removePattern(c.index); });
        EXPECT_EQ(c.left, indices());
        EXPECT_EQ(c.value, combination->getValue());
        EXPECT_EQ(c.sent, m_removals.take());
    }
}

TEST_F(CombinationSnapshot, TheDisplayWidthFollowsTheFootAndTheMachine)
{
    struct CCase
    {
        float machineMin, machineMax;
        std::vector<double> foot;
        int32_t width;
    };
    const std::vector<CCase> cases = {
        {-4.5f, 4.5f, {-4.5, 4.5}, 9000},      {-4.5f, 4.5f, {-2.75, 2.75}, 5500},
        {-0.5f, 0.5f, {-4.5, 4.5}, 5500},  // a machine of 1 mm counts as 5.5
        {-5.5f, 5.5f, {-5.0, 5.0}, 11000}, // 10 mm: the widest class
        {-2.5f, 2.5f, {-5.5, 5.5}, 5500},  // an 11 mm foot cut to the machine's 5 mm
        {-4.6f, 4.6f, {-4.505, 4.505}, 11000},
    };
    for (const CCase& c : cases)
    {
        SCOPED_TRACE(c.width);
        publish(UICIParamTest::makeParameter<float>(PARI::SEW_MACHINE_RANGE_X, 0.0f, std::nullopt,
                                                    c.machineMin, c.machineMax));
        publishList(PARI::TAV_PRESSER_FOOT_WIDTH_RANGE, c.foot);
        EXPECT_EQ(c.width, Snapshot::getDisplayWidth());
    }
}

TEST_F(CombinationSnapshot, AChangeOfTheDisplayWidthNotifiesAnEqualOneDoesNot)
{
    CThreadCountingObserver observer;
    observer.expected = uiThread();
    ui([&] { combination->addObserver(&observer); });
    publish(UICIParamTest::makeParameter<float>(PARI::SEW_MACHINE_RANGE_X, 0.0f, std::nullopt,
                                                -4.5f, 4.5f));
    EXPECT_EQ(0, observer.count.load()); // the foot still counts as 5.5
    publishList(PARI::TAV_PRESSER_FOOT_WIDTH_RANGE, {-4.5, 4.5});
    EXPECT_EQ(1, observer.count.load());
    publishList(PARI::TAV_PRESSER_FOOT_WIDTH_RANGE, {-4.0, 4.0});
    EXPECT_EQ(1, observer.count.load());
    ui([&] { combination->removeObserver(&observer); });
}

TEST_F(CombinationSnapshot, TheRealPositionCountsStitchPatternsOnly)
{
    post({{0, kDown}, {1, kDown, 31}, {2, kDown}, {3, kDown, 35}, {4, kDown}}, true);
    publishValue<int32_t>(PARI::SEW_ELEMENT_PATTERN_INDEX, 2);
    ui([&] {
        Combination::CModelRealPatternPosition* real = combination->getRealPatternPositionModel();
        EXPECT_EQ(real, combination->getRealPatternPositionModel());
        EXPECT_EQ(2.0f, real->getMaximum());
        EXPECT_EQ(1.0f, real->getValue());
        real->setValue(2.0f);
        EXPECT_EQ(4.0f, combination->getValue());
        EXPECT_EQ(2.0f, real->getValue());
        real->setValue(0.0f);
        EXPECT_EQ(0.0f, combination->getValue());
    });
    EXPECT_EQ((Strings{"change 69 long 4", "change 69 long 0"}), requests());
}

// Drawing in a 100 x 200 widget at 5500: x = 0 on column 49, y = 0 on row 5, 1 mm 16 pixels.
class CombinationDrawing : public CombinationSnapshot
{
protected:
    void SetUp() override
    {
        CombinationSnapshot::SetUp();
        publishValue<bool>(PARI::SEW_MODE_IS_COMBINATION, true);
        publishValue<int32_t>(PARI::SEW_ELEMENT_PATTERN_INDEX, 9);
    }
};

TEST_F(CombinationDrawing, PatternsAreChainedByTheirOrigins)
{
    // The second pattern starts at (0, 2000): a line from (1000, 2000) to (1000, 3000), column
    // 65, rows 37 to 54.
    post({{0, kDown}, {1, {{1000, 0}, {0, 1000}}}}, true);
    drawInto(0);
    EXPECT_EQ(kLineGrey, pixel(49, 30));
    EXPECT_EQ(kLineGrey, pixel(65, 45));
    EXPECT_EQ(0, pixel(65, 15));
}

TEST_F(CombinationDrawing, RepeatDrawsFourPassesUnlessATravellingButtonholeIsInIt)
{
    // Advancing 2 mm along the seam: passes on rows 21-37, 54-70, 87-103, 119-135.
    post({{0, kDown}}, true);
    drawInto(Snapshot::SSF_REPEAT);
    EXPECT_EQ(kLineGrey, pixel(49, 130));
    EXPECT_EQ(0, pixel(49, 45));
    EXPECT_EQ(0, pixel(49, 150));

    // Advancing 10 mm sideways (fitted: 12000 over 90 pixels): the second pass starts at the
    // first one's end, row 20; a type-29 pattern is drawn once.
    for (int32_t type : {4, 29})
    {
        SCOPED_TRACE(type);
        post({{0, {{0, 1000}, {10000, 0}}, type}}, true);
        drawInto(Snapshot::SSF_REPEAT);
        EXPECT_GT(count(PegRect(12, 12, 86, 12), kLineGrey), 70);
        EXPECT_EQ(type == 29 ? 0 : 13, count(PegRect(87, 20, 99, 20), kLineGrey));
    }
}

TEST_F(CombinationDrawing, ReferenceBalanceChainsByTheBalancedEnds)
{
    // Kept, then the controller moves pattern 0's step by 0.5 mm through its balance: with the
    // reference balance it stays where it was and pattern 1 follows it on column 49; without,
    // pattern 1 starts 0.5 mm right, column 57.
    post({{0, {{0, 1000}, {0, 1000}}}, {1, kDown}}, true);
    ui([&] {
        UIF::TUIFRef<UICI::IUIAction> keep(
            combination->createActionKeepRecentBalancedSegments(true));
        keep->execute();
    });
    post({{0, {{0, 1000}, {500, 1000, 500, 0}}}}, false);
    drawInto(Snapshot::SSF_REFERENCE_BALANCE);
    EXPECT_EQ(kLineGrey, pixel(49, 60));
    EXPECT_NE(kLineGrey, pixel(57, 60));
    drawInto(0);
    EXPECT_EQ(kLineGrey, pixel(57, 60));

    // Dropping the reference draws the current balance even in the reference layout.
    ui([&] {
        UIF::TUIFRef<UICI::IUIAction> drop(
            combination->createActionKeepRecentBalancedSegments(false));
        drop->execute();
    });
    drawInto(Snapshot::SSF_REFERENCE_BALANCE);
    EXPECT_EQ(kLineGrey, pixel(57, 60));
}

// A function pattern at the start, then a straight stitch 0.05 mm wide from (0, 1000) to
// (0, 3000). Unmapped, column 51 is 122 um and column 52 183 um; row 40 is 2138 um.
TEST_F(CombinationSnapshot, APointerSelectsAndDragsByMappedDistances)
{
    post({{0, {{0, 1000}}, 31}, {1, {{50, 1000}, {-50, 1000}}}}, true);
    publishValue<int32_t>(PARI::SEW_CHANGE_PATTERN_OFFSET_X, 100);
    ui([&] {
        UIF::CUIFPanel widget(0, 0, 100, 200, uint16_t{0}, uint16_t{0});
        // The first move only records where the pointer is.
        combination->movePattern(&widget, 80, 80);
        // Inside the function pattern's box: skipped.
        combination->selectPatternAt(&widget, 50, 10);
        // Beside the hit box.
        combination->selectPatternAt(&widget, 52, 40);
    });
    EXPECT_TRUE(requests().empty());
    ui([&] {
        UIF::CUIFPanel widget(0, 0, 100, 200, uint16_t{0}, uint16_t{0});
        UIF::TUIFRef<UIF::IUIFActionPosCB> select(combination->createActionSelectPattern());
        UIF::TUIFRef<UIF::IUIFActionPosCB> move(combination->createActionMovePattern());
        select->execute(&widget, 51, 40);
        // The move action only works while the pointer is down.
        PDCI::CMsgPDCPointingStateChanged::resetPointerState();
        move->execute(&widget, 90, 40);
        // 10 pixels right: 733 - 122 = 611 um, plus the published offset.
        combination->movePattern(&widget, 61, 40);
    });
    EXPECT_EQ((Strings{"change 69 long 1", "change 382 long 711"}), requests());
    EXPECT_EQ(1.0f, combination->getValue());
}

TEST_F(CombinationSnapshot, TheLastReferenceOfTheValueModelEndsTheReactive)
{
    ui([&] {
        combination->addRef();
        combination->terminate(); // the thing part's reference
    });
    EXPECT_TRUE(combination->isIn("ready")) << "a widget still holds it";
    ui([&] { combination->deInitialize(CUIConfirmation::create(&rootCB)); });
    EXPECT_TRUE(combination->isIn("uninitialized"));
    ui([&] { combination->release(); });
    combination = nullptr; // ended and deleted by the framework
}

// Two patterns chained and repeated four times (derivation in golden/README.txt).
TEST_F(CombinationDrawing, ARepeatedCombinationMatchesItsPicture)
{
    post({{0, {{1000, 1000}, {-1000, 1000}}}, {1, {{0, 750}, {0, 750}}}}, true);
    drawInto(Snapshot::SSF_REPEAT | Snapshot::SSF_GRID, 100, 230);
    expectGoldenPicture(kit->screen.frame(), "sew_combination_repeat");
}

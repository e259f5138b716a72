// The stitch snapshot and the sewing controller's bus client on the real message bus, with the
// sewing controller's thread in virtual time: what the sewing screen gets (snapshot messages on
// the bus, parameter-changed messages on its own thread) and what the screen's requests make
// the stitch manager and the facade do (the call log).
#include "sewing_control/tests/SWCBusFixture.h"

#include "parameters/PARI/EParameterId.h"
#include "pattern_model/USP/CCombination.h"
#include "runtime/MSBI/CMsgSewLoadAndInsertCombination.h"
#include "runtime/MSBI/CMsgSewLoadCombinationAndReplacePattern.h"
#include "runtime/MSBI/CMsgSewLoadNewCombination.h"
#include "runtime/MSBI/CMsgSewRemovePatternFromCombination.h"
#include "runtime/MSBI/CMsgSewResetStitchSettings.h"
#include "runtime/MSBI/CMsgSewRewindToStart.h"
#include "runtime/MSBI/CMsgSewSaveCombination.h"
#include "runtime/MSBI/CMsgSewSaveStitchSettings.h"
#include "serialisation/tests/EXMRecordingManager.h"
#include "sewing_control/tests/SWCEditorSupport.h"
#include "sewing_production/SWC/CSwcMainDriveComposition.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace swcbusclient
{

using SWC::CSwcCallLog;
using SWCTest::Lines;

// Whether the log holds the line.
bool holds(const Lines& lines, const std::string& line)
{
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// The lines of the log that start with the prefix, in order.
Lines only(const Lines& lines, const std::string& prefix)
{
    Lines out;
    for (const std::string& line : lines)
        if (line.rfind(prefix, 0) == 0)
            out.push_back(line);
    return out;
}

PARI::CParameterPtr longParameter(int id, int32_t value)
{
    return PARI::CParameterPtr(new PARI::CParameter(id, new PARI::CVariant(value)));
}

class SWCStitchSnapShot : public SWCTest::CBusFacadeFixture
{
protected:
    // A processed combination of six copies of the authored zigzag; in combination mode the
    // processor walks on from pattern to pattern, else it stays on the current one.
    void sewSixZigzags(bool combinationMode = false)
    {
        const USP::AElementPtr shipped = SWCEditorTest::readAuthored("Practical/2.xml");
        ASSERT_FALSE(shipped.isNull());
        USP::AElementPtr combination(new USP::CCombination(0.0F, 0.0F));
        for (int i = 0; i < 6; ++i)
            combination->addChild(shipped->getChild(0)->makeCopy());
        onSwc([&] {
            if (combinationMode)
            {
                m_facade->enterCombinationMode();
                ASSERT_TRUE(SWC::getUspProcessor()->setControlLinkValue(
                    PARI::CParameterPtr(new PARI::CParameter(PARI::SEW_MODE_IS_COMBINATION,
                                                             new PARI::CVariant(true))),
                    true, true, false, PARI::TEMP));
            }
            ASSERT_TRUE(SWC::getUspProcessor()->setCombination(combination));
            ASSERT_TRUE(SWC::getUspProcessor()->process(false));
        });
    }
    SWC::CSwcStitchSnapShot& snapshot() { return *m_facade->getStitchSnapShot(); }

    // The first pattern index of each snapshot message, and whether it was complete.
    Lines sent()
    {
        Lines out;
        for (const SSnapshot& s : takeSnapshots())
            out.push_back((s.records.empty() ? std::string("empty") : s.records.front()) +
                          (s.complete ? " complete" : " delta"));
        return out;
    }
};

// Each case: the requests after a first complete message has gone, then one send; what the
// screen gets. The rebuild starts where the requests say; a request from the start makes the
// message complete, and keeps the rebuild at the start whatever comes after it.
TEST_F(SWCStitchSnapShot, RequestsBeforeOneSendCoalesceIntoOneRebuild)
{
    sewSixZigzags();
    struct SCase
    {
        const char* name;
        std::function<void(SWC::CSwcStitchSnapShot&)> requests;
        Lines expected;
    };
    const std::vector<SCase> cases = {
        {"4, 2, 5: the last wins",
         [](auto& s) {
             s.requestUpdate(4, -1, -1);
             s.requestUpdate(2, -1, -1);
             s.requestUpdate(5, -1, -1);
         },
         {"pattern 5 x1 type 4 delta"}},
        {"-1: complete",
         [](auto& s) { s.requestUpdate(-1, -1, -1); },
         {"pattern 0 x1 type 4 complete"}},
        {"-1 then 3: from the start",
         [](auto& s) {
             s.requestUpdate(-1, -1, -1);
             s.requestUpdate(3, -1, -1);
         },
         {"pattern 0 x1 type 4 complete"}},
        {"complete then 3: from 3, complete",
         [](auto& s) {
             s.requestComplete();
             s.requestUpdate(3, -1, -1);
         },
         {"pattern 3 x1 type 4 complete"}},
        {"nothing: no message", [](auto&) {}, {}},
    };
    onSwc([this] {
        snapshot().requestComplete();
        snapshot().send();
    });
    ASSERT_EQ(sent(), (Lines{"empty complete"}));
    for (const SCase& c : cases)
    {
        onSwc([&] {
            c.requests(snapshot());
            snapshot().send();
        });
        EXPECT_EQ(sent(), c.expected) << c.name;
    }
}

TEST_F(SWCStitchSnapShot, WithoutAProcessedCombinationTheRequestBecomesAnEmptyCompletePicture)
{
    onSwc([this] {
        snapshot().requestComplete();
        snapshot().send();
    });
    takeSnapshots();
    onSwc([this] {
        snapshot().requestUpdate(2, -1, -1);
        snapshot().send();
    });
    EXPECT_EQ(sent(), (Lines{"empty complete"}));
}

// Without snapshots wanted nothing is rebuilt: only a complete picture asked for goes, empty.
TEST_F(SWCStitchSnapShot, WithoutSnapshotsWantedOnlyEmptyCompletePicturesGo)
{
    sewSixZigzags();
    onSwc([this] {
        ASSERT_TRUE(readMachineConfiguration(*m_facade->getConfiguration(), false));
        snapshot().requestUpdate(-1, -1, -1);
        snapshot().send();
    });
    EXPECT_TRUE(sent().empty());
    onSwc([this] {
        snapshot().requestComplete();
        snapshot().requestUpdate(2, -1, -1);
        snapshot().send();
    });
    EXPECT_EQ(sent(), (Lines{"empty complete"}));
}

// The restricted X range is widened to the machine's range for the export's rebuild, and set
// back afterwards, also when the rebuild fails (no combination).
TEST_F(SWCStitchSnapShot, BuildingForTheExportWidensTheRestrictedRangeAndPutsItBack)
{
    // The range as "value min max", seen on the sewing controller thread.
    const auto restricted = [this] {
        std::string text;
        onSwc([&] {
            const PARI::CParameterPtr p =
                SWC::getUspProcessor()->getControlLinkParameter(PARI::SEW_RESTRICTED_RANGE_X);
            ASSERT_FALSE(p.isNull());
            ASSERT_NE(p->getMin(), nullptr);
            text = std::to_string(p->getMin()->getDouble()) + " " +
                   std::to_string(p->getMax()->getDouble());
        });
        return text;
    };
    onSwc([] {
        const PARI::CParameterPtr narrow(
            new PARI::CParameter(PARI::SEW_RESTRICTED_RANGE_X, new PARI::CVariant(0.0F),
                                 new PARI::CVariant(-1.0F), new PARI::CVariant(1.5F)));
        ASSERT_TRUE(SWC::getUspProcessor()->setControlLinkRange(narrow, true, true, false));
    });
    const std::string before = restricted();
    ASSERT_EQ(before, "-1.000000 1.500000");

    bool builtWithout = true;
    onSwc([&] { builtWithout = snapshot().buildForExport(true) != nullptr; });
    EXPECT_FALSE(builtWithout) << "no combination";
    EXPECT_EQ(restricted(), before);

    // In combination mode the whole combination is built.
    sewSixZigzags(true);
    int patterns = 0;
    int32_t narrowWidth = 0;
    int32_t wideWidth = 0;
    onSwc([&] {
        // The width in X the stitches reach.
        const auto width = [](const MSBI::CSewCombinationStitches* built) {
            int32_t minX = 0, minY = 0, maxX = 0, maxY = 0;
            built->getExtent(minX, minY, maxX, maxY);
            return maxX - minX;
        };
        const MSBI::CSewCombinationStitches* narrow = snapshot().buildForExport(false);
        ASSERT_NE(narrow, nullptr);
        narrowWidth = width(narrow);
        const MSBI::CSewCombinationStitches* built = snapshot().buildForExport(true);
        ASSERT_NE(built, nullptr);
        patterns = built->getPatternCount();
        wideWidth = width(built);
    });
    EXPECT_EQ(patterns, 6);
    // The zigzag is cut at the narrow range only when the range is not widened.
    EXPECT_LE(narrowWidth, 2500);
    EXPECT_GT(wideWidth, narrowWidth);
    EXPECT_EQ(restricted(), before);
}

class SWCBusClient : public SWCTest::CBusFacadeFixture
{
protected:
    Lines allow()
    {
        return logOf([this] { m_facade->setMsgBusAllowed(true); });
    }
    // Posts the message and answers what the stitch manager and the main drive's start were
    // asked on the way.
    Lines handled(MSBI::IMsg* message)
    {
        CSwcCallLog::take();
        post(message);
        Lines out;
        for (const std::string& line : CSwcCallLog::take())
            if (line.rfind("StitchManager.", 0) == 0 || line == "MainDrive.doDisableStart" ||
                line == "MainDrive.doEnableStart" || line == "Operations.reactivateLengthControl")
                out.push_back(line);
        return out;
    }
    void setRunning(bool running)
    {
        onSwc([&] {
            if (running)
                m_facade->getMainDriveComposition()->onMachineStarted();
            else
                m_facade->getMainDriveComposition()->onMachineStopped(false);
        });
    }
};

TEST_F(SWCBusClient, OnlyWhileAllowedDoesTheScreenReachTheClient)
{
    EXPECT_TRUE(handled(new MSBI::CMsgSewRewindToStart()).empty());
    EXPECT_FALSE(client()->isRegistered());

    const Lines allowed = allow();
    EXPECT_TRUE(holds(allowed, "Operations.enableMessages true"));
    EXPECT_TRUE(client()->isRegistered());
    EXPECT_TRUE(m_facade->isMsgBusSubscribed());
    EXPECT_EQ(handled(new MSBI::CMsgSewRewindToStart()), (Lines{"StitchManager.rewindToStart"}));

    const Lines disallowed = logOf([this] { m_facade->setMsgBusAllowed(false); });
    EXPECT_TRUE(holds(disallowed, "Operations.enableMessages false"));
    EXPECT_FALSE(client()->isRegistered());
    EXPECT_TRUE(handled(new MSBI::CMsgSewRewindToStart()).empty());
}

// The screen loads the authored zigzag: the start is blocked while the stitch manager loads,
// allowed again afterwards, and at the next period the screen gets one complete snapshot equal
// to the processor's own, and the combination's parameters.
TEST_F(SWCBusClient, ANewCombinationReachesTheScreenCompleteAtTheNextPeriod)
{
    allow();
    const std::vector<int> heard = {
        PARI::SEW_COMBINATION_ID,       PARI::SEW_COMBINATION_NUMBER,
        PARI::SEW_LMS_IS_ACTIVE,        PARI::SEW_STITCH_COUNTER_IS_ACTIVE,
        PARI::SEW_MM_COUNTER_IS_ACTIVE, PARI::SEW_MANUAL_IS_ACTIVE};
    listenTo(heard);
    stepMs(340);
    takeSnapshots();
    takeParameters();

    const Lines lines = handled(new MSBI::CMsgSewLoadNewCombination(
        SDDI::CReaderHandle(new SWCTest::CAuthoredReader("Practical/2.xml"))));
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front(), "MainDrive.doDisableStart");
    EXPECT_EQ(lines.back(), "MainDrive.doEnableStart");
    EXPECT_TRUE(holds(lines, "StitchManager.loadNewCombination"));
    EXPECT_TRUE(takeSnapshots().empty()) << "nothing before the period";

    stepMs(340);
    const std::vector<SSnapshot> snapshots = takeSnapshots();
    ASSERT_EQ(snapshots.size(), 1u);
    EXPECT_TRUE(snapshots[0].complete);
    Lines own;
    onSwc([&] {
        MSBI::CSewCombinationStitchesPtr records(new MSBI::CSewCombinationStitches);
        bool inRange = true;
        ASSERT_TRUE(SWC::getUspProcessor()->getVisualStitchSnapshot(
            -1, -1, records.get(),
            PARI::CMsgPARParameterChanged::getLastParameter(PARI::TAV_ALLOWED_NEEDLE_BAR_RANGE),
            &inRange, nullptr, nullptr));
        own = SWCTest::recordsOf(*records);
    });
    ASSERT_GT(own.size(), 2u);
    EXPECT_EQ(snapshots[0].records, own);
    // The ids of what came, without the values: the combination's id and number, and the
    // starter's four length-control switches.
    Lines ids;
    for (const std::string& line : takeParameters())
        ids.push_back(line.substr(0, line.find(' ')));
    std::sort(ids.begin(), ids.end());
    Lines expected;
    for (int id : heard)
        expected.push_back(std::to_string(id));
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(ids, expected);
    stepMs(340);
    EXPECT_TRUE(takeSnapshots().empty()) << "nothing new to send";
}

// The screen's load goes out before the client listens (the system starts both in parallel)
// and is lost; with nothing pending, the client's registration alone makes the next period send
// a complete picture, here empty, from which the screen learns to load again. Listening anew
// with a combination loaded shows it whole again, though nothing changed meanwhile.
TEST_F(SWCBusClient, OnListeningTheClientShowsItsWholePictureAtTheNextPeriod)
{
    const auto load = [] {
        return new MSBI::CMsgSewLoadNewCombination(
            SDDI::CReaderHandle(new SWCTest::CAuthoredReader("Practical/2.xml")));
    };
    EXPECT_TRUE(handled(load()).empty()) << "not heard before the client listens";
    stepMs(340);
    takeSnapshots();

    allow();
    EXPECT_TRUE(takeSnapshots().empty()) << "nothing before the period";
    stepMs(340);
    std::vector<SSnapshot> snapshots = takeSnapshots();
    ASSERT_EQ(snapshots.size(), 1u);
    EXPECT_TRUE(snapshots[0].complete);
    EXPECT_TRUE(snapshots[0].records.empty()) << "nothing loaded";
    stepMs(340);
    EXPECT_TRUE(takeSnapshots().empty()) << "one picture only";

    EXPECT_TRUE(holds(handled(load()), "StitchManager.loadNewCombination"));
    stepMs(340);
    snapshots = takeSnapshots();
    ASSERT_EQ(snapshots.size(), 1u);
    EXPECT_TRUE(snapshots[0].complete);
    const Lines loaded = snapshots[0].records;
    ASSERT_FALSE(loaded.empty());

    onSwc([this] { m_facade->setMsgBusAllowed(false); });
    takeSnapshots();
    allow();
    stepMs(340);
    snapshots = takeSnapshots();
    ASSERT_EQ(snapshots.size(), 1u);
    EXPECT_TRUE(snapshots[0].complete);
    EXPECT_EQ(snapshots[0].records, loaded);
}

TEST_F(SWCBusClient, AnUnreadableEntryLeavesTheStartDisabled)
{
    EXMTest::CRecordingExm exceptions;
    allow();
    const Lines lines = handled(new MSBI::CMsgSewLoadNewCombination(
        SDDI::CReaderHandle(new SWCTest::CAuthoredReader("Practical/999.xml"))));
    EXPECT_EQ(lines, (Lines{"MainDrive.doDisableStart", "StitchManager.loadNewCombination"}));
    EXPECT_TRUE(holds(exceptions.thrown(), "1 Selected Stitch not found"))
        << ::testing::PrintToString(exceptions.thrown());
}

// Each request as the screen sends it, at rest and while the machine runs. Nothing is loaded,
// so the start stays blocked after each (the load road shows it allowed again).
TEST_F(SWCBusClient, WhileTheMachineRunsOnlyRewindAndSavingAreServed)
{
    allow();
    struct SCase
    {
        std::function<MSBI::IMsg*()> make;
        Lines atRest;
        bool servedWhileRunning;
    };
    const std::vector<SCase> cases = {
        {[] { return new MSBI::CMsgSewLoadAndInsertCombination(SDDI::CReaderHandle(), 3); },
         {"MainDrive.doDisableStart", "StitchManager.loadAndInsertCombination 3"},
         false},
        {[] { return new MSBI::CMsgSewLoadCombinationAndReplacePattern(SDDI::CReaderHandle(), 2); },
         {"MainDrive.doDisableStart", "StitchManager.loadCombinationAndReplacePattern 2"},
         false},
        {[] { return new MSBI::CMsgSewRemovePatternFromCombination(4); },
         {"MainDrive.doDisableStart", "StitchManager.removePatternFromCombination 4"},
         false},
        {[] { return new MSBI::CMsgSewRewindToStart(); }, {"StitchManager.rewindToStart"}, true},
        {[] { return new MSBI::CMsgSewSaveCombination(SDDI::CWriterHandle()); },
         {"MainDrive.doDisableStart", "StitchManager.saveCombination"},
         true},
        {[] { return new MSBI::CMsgSewSaveStitchSettings(); },
         {"MainDrive.doDisableStart", "StitchManager.prepareSaveSettings",
          "StitchManager.resetStitchSettings 2", "StitchManager.saveSettings"},
         true},
    };
    for (const SCase& c : cases)
    {
        MSBI::IMsg* message = c.make();
        const std::string name = message->getName();
        EXPECT_EQ(handled(message), c.atRest) << name;
        setRunning(true);
        const Lines running = handled(c.make());
        // The main drive keeps the start blocked while it runs.
        EXPECT_EQ(only(running, "StitchManager."),
                  c.servedWhileRunning ? only(c.atRest, "StitchManager.") : Lines{})
            << name;
        setRunning(false);
    }
}

// A reset of the stitch settings by layer; any layer refreshes the commands and the snapshot.
TEST_F(SWCBusClient, ResettingStitchSettingsClearsTheNamedLayersAndAlwaysRefreshes)
{
    allow();
    const std::vector<std::pair<int32_t, Lines>> cases = {
        {1, {"StitchManager.resetStitchSettings 1", "StitchManager.resetStitchSettings 2"}},
        {2, {"StitchManager.resetStitchSettings 2"}},
        {0, {}},
        {7, {}},
    };
    for (const auto& [layer, resets] : cases)
    {
        CSwcCallLog::take();
        post(new MSBI::CMsgSewResetStitchSettings(layer));
        const Lines lines = CSwcCallLog::take();
        EXPECT_EQ(only(lines, "StitchManager."), resets) << layer;
        EXPECT_TRUE(holds(lines, "Operations.reactivateLengthControl")) << layer;
        // Nothing is loaded: the snapshot is asked for a complete (empty) picture.
        EXPECT_TRUE(holds(lines, "SnapShot.requestComplete")) << layer;
    }
}

TEST_F(SWCBusClient, ResetToFactoryReachesTheStitchManager)
{
    m_panel->run([] {
        PARI::CMsgPARResetParameterToFactory::CMsgPARResetParameterToFactorySender sender;
        sender.send(12);
    });
    OXF::waitAllIdle();
    const Lines lines = CSwcCallLog::take();
    EXPECT_TRUE(holds(lines, "StitchManager.resetToFactory 12"));
    EXPECT_TRUE(holds(lines, "SnapShot.requestComplete"));
}

// At rest the screen gets the snapshot and the parameters every period and at once on a forced
// notification; while the machine runs only the parameters, every 100 ms.
TEST_F(SWCBusClient, SnapshotsAtRestParametersOnlyWhileRunning)
{
    allow();
    listenTo({PARI::SEW_COMBINATION_NUMBER});
    const auto publish = [this](int32_t number) {
        onSwc([&] {
            m_facade->publishParameter(longParameter(PARI::SEW_COMBINATION_NUMBER, number));
            m_facade->updateSnapshot(true, -1);
        });
    };
    const std::string id = std::to_string(PARI::SEW_COMBINATION_NUMBER);

    // Three forced notifications before the thread runs are one.
    publish(1);
    CSwcCallLog::take();
    m_swc->run([this] {
        for (int i = 0; i < 3; ++i)
            client()->forceNotification();
    });
    OXF::waitAllIdle();
    EXPECT_EQ(only(CSwcCallLog::take(), "SnapShot.send"), (Lines{"SnapShot.send"}));
    EXPECT_EQ(takeSnapshots().size(), 1u);
    EXPECT_EQ(takeParameters(), (Lines{id + " 1"}));

    // Published twice within a period: once, with the later value.
    publish(2);
    publish(3);
    stepMs(340);
    EXPECT_EQ(takeSnapshots().size(), 1u);
    EXPECT_EQ(takeParameters(), (Lines{id + " 3"}));

    setRunning(true);
    publish(4);
    stepMs(100);
    EXPECT_EQ(takeParameters(), (Lines{id + " 4"}));
    publish(5);
    onSwc([this] { client()->forceNotification(); });
    EXPECT_EQ(takeParameters(), (Lines{id + " 5"}));
    stepMs(400);
    EXPECT_TRUE(takeSnapshots().empty());

    setRunning(false);
    stepMs(340);
    EXPECT_EQ(takeSnapshots().size(), 1u) << "the snapshot kept while running goes now";
}

// The bus never hands over a null message: one that arrives is a broken invariant.
TEST_F(SWCBusClient, ANullDispatchIsABrokenInvariant)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            m_swc->run([this] {
                static_cast<void>(
                    static_cast<OMReactive*>(client())->send(new MSBI::evDispatchMsg(nullptr)));
            });
            OXF::waitAllIdle();
        },
        "Assertion failed");
}

} // namespace swcbusclient

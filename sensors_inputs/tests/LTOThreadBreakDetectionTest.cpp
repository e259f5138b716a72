// The thread break detection on its own thread in virtual time, over fake counter points and
// scripted detectors that log what they are asked, with the window, feed, needle, hoop,
// stitch-length, clutch and parameter messages sent by peers on their threads; what it
// reports is read from a receiver of the condition items. Also its counter reader over both
// kinds of counter and its configuration through the XML object format.
#include "actuators/FFYI/CMsgFFYWorkFeedStateChanged.h"
#include "actuators/NBCI/CMsgNBCStateChanged.h"
#include "actuators/NPXI/CMsgNPXStateChanged.h"
#include "embroidery/EMMI/CMsgEMMEbyModuleMoved.h"
#include "io/IOP/CIOPointMGR.h"
#include "io/tests/IOPIFakePoints.h"
#include "machine_control/CCVI/CMsgCCVConditionItemStateChanged.h"
#include "main_shaft/UMSI/CMsgUMSPositionWindowReached.h"
#include "parameters/PARI/CMsgPARParameterChanged.h"
#include "parameters/PARI/CParameter.h"
#include "parameters/PARI/CVariant.h"
#include "runtime/SYMI/CStepToken.h"
#include "runtime/tests/MSGITestSupport.h"
#include "sensors_inputs/LTOKR7/CAbCounterReader.h"
#include "sensors_inputs/LTOKR7/CTBDMirel.h"
#include "sensors_inputs/LTOKR7/CTBDSimple.h"
#include "sensors_inputs/LTOKR7/CTBDSorvint.h"
#include "sensors_inputs/LTOKR7/CTBDVaro.h"
#include "sensors_inputs/LTOKR7/CThreadBreakDetection.h"
#include "sensors_inputs/tests/SensorsInputsTestSupport.h"
#include "serialisation/SERI/CObj2XMLStreamer.h"
#include "serialisation/SERI/CStringBufferReader.h"
#include "serialisation/SERI/CStringBufferWriter.h"
#include "serialisation/SERI/CXML2ObjStreamer.h"
#include "stitch_regulator/ASLI/CMsgASLSetStitchLength.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <functional>
#include <limits>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace LTODetection
{

using LTOKR7::CAbCounterReader;
using LTOKR7::CThreadBreakDetection;
using MSGITest::CTestThread;
using SensorsInputsTest::CLines;

const std::string TRIGGER = CThreadBreakDetection::TRIGGER_WINDOW;

// A detector that logs each question as "inc dx dy declutched ignore" and answers from its
// script ('1' broken), the last answer repeating.
class CScriptedDetector : public LTOKR7::IThreadBreakDetector
{
public:
    explicit CScriptedDetector(std::string script = "0") : m_script(std::move(script)) {}

    void reset() override { ++resets; }
    void dumpHistory() override { ++dumps; }
    bool detect(int32_t increments, float dx, float dy, bool declutched, bool ignore) override
    {
        char line[96];
        std::snprintf(line, sizeof line, "%d %g %g %d %d", increments, static_cast<double>(dx),
                      static_cast<double>(dy), declutched ? 1 : 0, ignore ? 1 : 0);
        calls.add(line);
        const char answer = m_script[std::min(m_next, m_script.size() - 1)];
        ++m_next;
        return answer == '1';
    }

    CLines calls;
    std::atomic<int> resets{0};
    std::atomic<int> dumps{0};

private:
    std::string m_script;
    size_t m_next = 0;
};

// The condition items the detection reports, "<item> <FulFilled>" per delivered change.
class CConditionLog
    : public CCVI::CMsgCCVConditionItemStateChanged::CMsgCCVConditionItemStateChangedReceiver
{
public:
    void receive(const CCVI::CMsgCCVConditionItemStateChanged& message) override
    {
        lines.add(message.getConditionItemName() + " " + (message.getFulFilled() ? "1" : "0"));
    }
    CLines lines;
};

// Every peer of the detection: the shaft's windows, the actuators' and the foot's reports,
// the parameters, and the condition items' receiver.
struct CPeers
{
    UMSI::CMsgUMSPositionWindowReached::CMsgUMSPositionWindowReachedSender windows;
    FFYI::CMsgFFYWorkFeedStateChanged::CMsgFFYWorkFeedStateChangedSender feed;
    NPXI::CMsgNPXStateChanged::CMsgNPXStateChangedSender needle;
    NBCI::CMsgNBCStateChanged::CMsgNBCStateChangedSender clutch;
    EMMI::CMsgEMMEbyModuleMoved::CMsgEMMEbyModuleMovedSender hoop;
    ASLI::CMsgASLSetStitchLength::CMsgASLSetStitchLengthSender stitchLength;
    PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender parameters;
    CCVI::CMsgCCVConditionItemStateChanged::CMsgCCVConditionItemStateChangedSender items;
    CConditionLog conditions;
};

// The outcome of a phase step: "done", "failed" or "" while it runs.
class CStepWatch : public SYMI::IManagerCB
{
public:
    void onDone() override { set("done"); }
    void onFatalError() override { set("failed"); }
    SYMI::CStepTokenPtr token() { return SYMI::CStepTokenPtr(new SYMI::CStepToken(this)); }
    std::string get() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_outcome;
    }

private:
    void set(const std::string& text)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_outcome = text;
    }
    mutable std::mutex m_mutex;
    std::string m_outcome;
};

void resetLastMessages()
{
    NBCI::CMsgNBCStateChanged::resetLastMessage();
    NPXI::CMsgNPXStateChanged::resetLastMessage();
    FFYI::CMsgFFYWorkFeedStateChanged::resetLastMessage();
    EMMI::CMsgEMMEbyModuleMoved::resetLastMessage();
    PARI::CMsgPARParameterChanged::forgetLastParameters();
}

class LTODetectionTest : public MSGITest::CMessagingFixture
{
protected:
    void SetUp() override
    {
        CMessagingFixture::SetUp();
        resetLastMessages();
        IOPI::IIOPointMGR::setInstance(new IOP::CIOPointMGR());
        m_lto = std::make_unique<CTestThread>("LTO", 15);
        m_peer = std::make_unique<CTestThread>("Peers", 20);
        m_peer->run([this] {
            m_peers = std::make_unique<CPeers>();
            // The condition registry is the process's: every item starts fulfilled, as the
            // detection's reset reports them, so only the changes a test makes are seen.
            for (CCVI::ECCVConditionItem item :
                 {CCVI::LowerBobbinThreadedCorrectly, CCVI::LowerThreadInserted,
                  CCVI::LowerThreadNotInserted})
                m_peers->items.send(item, true, false);
        });
        OXF::waitAllIdle();
        m_peers->conditions.lines.take();
    }

    void TearDown() override
    {
        if (m_detection)
        {
            if (m_detection->isBehaviorStarted())
                deInitialize();
            m_lto->run([this] { m_detection.reset(); });
        }
        m_peer->run([this] { m_peers.reset(); });
        m_lto.reset();
        m_peer.reset();
        IOPI::IIOPointMGR::deleteInstance();
        CCVI::CMsgCCVConditionItemStateChanged::setViolationReportCount(
            CCVI::LowerBobbinThreadedCorrectly, -1);
        resetLastMessages();
        CMessagingFixture::TearDown();
    }

    void addPoint(const char* name, IOPI::IIOPoint* point)
    {
        IOPI::IIOPointMGR::getInstance()->registerIOPoint(name, point);
    }

    // The detection with the detectors, initialised and started (Observing, trigger on); the
    // single counter point is registered.
    void makeObserving(std::vector<CScriptedDetector*> detectors, uint32_t ignoreStitches = 0)
    {
        addPoint(CAbCounterReader::COUNTER_NAME, &m_counter);
        make(detectors);
        m_lto->run([&] {
            m_detection->setIgnoreStitches(ignoreStitches, 0, 0);
            m_detection->selectSewingIgnoreStitches();
            m_detection->initialize(m_init.token());
            m_detection->start();
            m_detection->enableObservingTrigger(true);
        });
        OXF::waitAllIdle();
        ASSERT_EQ(m_init.get(), "done");
        ASSERT_EQ(state(), "Observing");
    }

    void make(std::vector<CScriptedDetector*> detectors)
    {
        m_lto->run([&] {
            m_detection = std::make_unique<CThreadBreakDetection>(m_lto->get());
            for (CScriptedDetector* d : detectors)
                m_detection->getDetectors().emplace_back(d);
        });
    }

    void deInitialize()
    {
        CStepWatch watch;
        m_lto->run([&] { m_detection->deInitialize(watch.token()); });
        OXF::waitAllIdle();
        EXPECT_EQ(watch.get(), "done");
        EXPECT_EQ(state(), "Deinitialized");
    }

    std::string state()
    {
        std::string name;
        m_lto->run([&] { name = m_detection->getCurrentStateName(); });
        return name;
    }

    void peers(const std::function<void(CPeers&)>& fn)
    {
        m_peer->run([&] { fn(*m_peers); });
        OXF::waitAllIdle();
    }

    // One stitch: the counter moves by delta, then the window is entered turning forward.
    void stitch(int32_t delta = 0, bool inWindow = true, int32_t direction = 1)
    {
        m_counter.value = static_cast<int>(static_cast<uint32_t>(m_counter.value.load()) +
                                           static_cast<uint32_t>(delta));
        peers(
            [&](CPeers& p) { p.windows.send(&TRIGGER, inWindow, direction, 0, nullptr, nullptr); });
    }

    void publish(PARI::EParameterId id, PARI::CVariant* value)
    {
        peers([&](CPeers& p) {
            p.parameters.send(PARI::CParameterPtr(new PARI::CParameter(id, value)));
        });
    }

    std::vector<std::string> conditions() { return m_peers->conditions.lines.take(); }

    std::unique_ptr<CTestThread> m_lto;
    std::unique_ptr<CTestThread> m_peer;
    std::unique_ptr<CPeers> m_peers;
    std::unique_ptr<CThreadBreakDetection> m_detection;
    IOPITest::CFakeDigitalInput m_counter;
    CStepWatch m_init;
};

using Lines = std::vector<std::string>;

TEST_F(LTODetectionTest, StartResetsIntoObservingAndDeInitEndsIt)
{
    auto* detector = new CScriptedDetector();
    addPoint(CAbCounterReader::COUNTER_NAME, &m_counter);
    make({detector});
    m_lto->run([&] {
        m_detection->initialize(m_init.token());
        m_detection->enableObservingTrigger(true);
    });
    OXF::waitAllIdle();
    EXPECT_EQ(m_init.get(), "done");
    EXPECT_EQ(state(), "WaitOnStart");
    // Windows before the start are dropped.
    stitch(5);
    EXPECT_EQ(detector->calls.take(), Lines());

    // As after a break.
    peers([](CPeers& p) { p.items.send(CCVI::LowerThreadInserted, false, false); });
    m_lto->run([&] { m_detection->start(); });
    OXF::waitAllIdle();
    EXPECT_EQ(state(), "Observing");
    EXPECT_EQ(detector->resets, 1);
    EXPECT_EQ(conditions(), Lines({"LowerThreadInserted 0", "LowerThreadInserted 1"}));
    EXPECT_EQ(CCVI::CMsgCCVConditionItemStateChanged::getViolationReportCount(
                  CCVI::LowerBobbinThreadedCorrectly),
              1);
    // The count read at the reset is the start: 5 before it do not count.
    stitch(2);
    EXPECT_EQ(detector->calls.take(), Lines({"2 0 0 0 0"}));

    // A second start posts nothing; a reset passes through reset back to Observing.
    m_lto->run([&] {
        m_detection->start();
        m_detection->requestReset();
    });
    OXF::waitAllIdle();
    EXPECT_EQ(state(), "Observing");
    EXPECT_EQ(detector->resets, 2);

    deInitialize();
    stitch(3);
    EXPECT_EQ(detector->calls.take(), Lines());
}

TEST_F(LTODetectionTest, OnlyAWindowEnteredTurningForwardIsAStitch)
{
    auto* detector = new CScriptedDetector();
    makeObserving({detector});
    stitch(1, false, 1);
    stitch(1, true, -1);
    stitch(1, true, 0);
    EXPECT_EQ(detector->calls.take(), Lines());
    stitch(1, true, 1);
    EXPECT_EQ(detector->calls.take(), Lines({"4 0 0 0 0"}));
}

// Sewing ignore count 2: the first two windows after each entry of Observing ask the
// detectors with ignore set but report nothing; the third reports.
TEST_F(LTODetectionTest, IgnoreCountAsksTheDetectorsButReportsNothing)
{
    auto* detector = new CScriptedDetector("1");
    makeObserving({detector}, 2);
    stitch();
    stitch();
    EXPECT_EQ(detector->calls.take(), Lines({"0 0 0 0 1", "0 0 0 0 1"}));
    EXPECT_EQ(conditions(), Lines());
    EXPECT_EQ(detector->dumps, 0);
    stitch();
    EXPECT_EQ(detector->calls.take(), Lines({"0 0 0 0 0"}));
    EXPECT_EQ(conditions(), Lines({"LowerThreadInserted 0"}));
    EXPECT_EQ(detector->dumps, 1);
    // Each further window reports again (the registry passes on changes only).
    stitch();
    EXPECT_EQ(detector->dumps, 2);

    // A motor start enters Observing again: two more windows are ignored.
    m_lto->run([&] { m_detection->requestIgnoreStitches(); });
    OXF::waitAllIdle();
    detector->calls.take();
    stitch();
    stitch();
    stitch();
    EXPECT_EQ(detector->calls.take(), Lines({"0 0 0 0 1", "0 0 0 0 1", "0 0 0 0 0"}));
    EXPECT_EQ(detector->dumps, 3);
}

TEST_F(LTODetectionTest, ChainStopsAtTheFirstDetectorThatAnswersTrue)
{
    auto* first = new CScriptedDetector("01");
    auto* second = new CScriptedDetector("0");
    makeObserving({first, second});
    stitch(3);
    stitch(3);
    EXPECT_EQ(first->calls.take().size(), 2u);
    EXPECT_EQ(second->calls.take(), Lines({"3 0 0 0 0"}));
    EXPECT_EQ(conditions(), Lines({"LowerThreadInserted 0"}));
}

TEST_F(LTODetectionTest, BreakWhileStitchingWithoutThreadSkipsTheHistoryDump)
{
    auto* detector = new CScriptedDetector("1");
    makeObserving({detector});
    publish(PARI::TAV_THREADLESS_STITCHING, new PARI::CVariant(true));
    stitch();
    EXPECT_EQ(conditions(), Lines({"LowerThreadInserted 0"}));
    EXPECT_EQ(detector->dumps, 0);
    publish(PARI::TAV_THREADLESS_STITCHING, new PARI::CVariant(false));
    stitch();
    EXPECT_EQ(detector->dumps, 1);
}

// The direction balance counts windows with backward increments up and forward ones down.
TEST_F(LTODetectionTest, BobbinTurningBackwardsIsReportedAndEvaluatedAsForward)
{
    struct SCase
    {
        int32_t delta;
        int windows;
        Lines reported;
        const char* lastCall;
    };
    const SCase cases[] = {
        // +10: both items; then the increments are negated.
        {-2, 10, {"LowerBobbinThreadedCorrectly 0", "LowerThreadNotInserted 0"}, "2 0 0 0 0"},
        // +11 and on: nothing further.
        {-2, 12, {"LowerBobbinThreadedCorrectly 0", "LowerThreadNotInserted 0"}, "2 0 0 0 0"},
        // -10: only LowerThreadNotInserted; increments as read.
        {3, 10, {"LowerThreadNotInserted 0"}, "3 0 0 0 0"},
        {3, 9, {}, "3 0 0 0 0"},
        {-2, 9, {}, "-2 0 0 0 0"},
    };
    for (const SCase& c : cases)
    {
        auto* detector = new CScriptedDetector();
        makeObserving({detector});
        for (int k = 0; k < c.windows; ++k)
            stitch(c.delta);
        EXPECT_EQ(conditions(), c.reported) << c.delta << " x " << c.windows;
        EXPECT_EQ(detector->calls.take().back(), c.lastCall) << c.delta << " x " << c.windows;
        deInitialize();
        m_lto->run([this] { m_detection.reset(); });
        // Back to the fulfilled items for the next case.
        peers([](CPeers& p) {
            p.items.send(CCVI::LowerBobbinThreadedCorrectly, true, false);
            p.items.send(CCVI::LowerThreadNotInserted, true, false);
        });
        conditions();
        IOPI::IIOPointMGR::getInstance()->unregisterIOPoint(CAbCounterReader::COUNTER_NAME);
    }
}

// What the detectors are told of the fabric's movement. The needle report maps -3.5..3.5 mm
// on -896..896 steps (256 steps a millimetre); hoop positions are in 0.1 mm.
TEST_F(LTODetectionTest, DetectorsGetTheMovementOfTheStitch)
{
    auto* detector = new CScriptedDetector();
    makeObserving({detector});
    const auto needle = [](int32_t steps) {
        return [steps](CPeers& p) {
            p.needle.send(PARI::CNullableValue<int32_t>(steps), -896, 896, -3.5f, 3.5f, 0, 0.0f);
        };
    };
    const auto feed = [](double mm) {
        return [mm](CPeers& p) {
            p.feed.send(PARI::CNullableValue<int32_t>(0), PARI::CNullableValue<double>(mm), 0, 0,
                        0.0f, 0.0f, 0, 0.0f);
        };
    };
    const auto length = [](uint32_t um) { return [um](CPeers& p) { p.stitchLength.send(um); }; };
    struct SRow
    {
        const char* what;
        std::function<void(CPeers&)> stimulus;
        const char* call; // of the stitch that follows
    };
    const std::vector<SRow> rows = {
        {"nothing yet", [](CPeers&) {}, "0 0 0 0 0"},
        {"work feed 2.5 mm", feed(2.5), "0 0 2.5 0 0"},
        {"feed stays per stitch", [](CPeers&) {}, "0 0 2.5 0 0"},
        {"a null work feed changes nothing",
         [](CPeers& p) {
             p.feed.send(PARI::CNullableValue<int32_t>(), PARI::CNullableValue<double>(), 0, 0,
                         0.0f, 0.0f, 0, 0.0f);
         },
         "0 0 2.5 0 0"},
        {"stitch length 999 um", length(999), "0 0 0.999 0 0"},
        {"stitch length 2500 um", length(2500), "0 0 2.5 0 0"},
        {"needle to 1 mm", needle(256), "0 1 2.5 0 0"},
        {"needle back to 0.5 mm", needle(128), "0 -0.5 2.5 0 0"},
        {"the cross movement is not kept", [](CPeers&) {}, "0 0 2.5 0 0"},
        {"a null needle position changes nothing",
         [](CPeers& p) {
             p.needle.send(PARI::CNullableValue<int32_t>(), -896, 896, -3.5f, 3.5f, 0, 0.0f);
         },
         "0 0 2.5 0 0"},
        {"thread tension 0.04 zeroes the cross movement",
         [&](CPeers& p) {
             p.parameters.send(PARI::CParameterPtr(
                 new PARI::CParameter(PARI::TAV_THREAD_TENSION, new PARI::CVariant(0.04f))));
             needle(0)(p);
         },
         "0 0 2.5 0 0"},
        {"thread tension 0.05 keeps it",
         [&](CPeers& p) {
             p.parameters.send(PARI::CParameterPtr(
                 new PARI::CParameter(PARI::TAV_THREAD_TENSION, new PARI::CVariant(0.05f))));
             needle(256)(p);
         },
         "0 1 2.5 0 0"},
        {"hoop moved to (-25, 40)", [](CPeers& p) { p.hoop.send(true, -25, 40, 0, false, 0, 0); },
         "0 2.5 -1.5 0 0"},
        {"needle bar declutched", [](CPeers& p) { p.clutch.send(false); }, "0 0 2.5 1 0"},
        {"needle bar clutched", [](CPeers& p) { p.clutch.send(true); }, "0 0 2.5 0 0"},
    };
    for (const SRow& row : rows)
    {
        peers(row.stimulus);
        stitch();
        EXPECT_EQ(detector->calls.take(), Lines({row.call})) << row.what;
    }
}

// A counter read that fails skips that stitch and the next, whose reading becomes the new
// start; the first failure of a run is traced.
TEST_F(LTODetectionTest, FailedCounterReadSkipsTheStitchAndResynchronises)
{
    auto* detector = new CScriptedDetector();
    SensorsInputsTest::CWarningCapture warnings("LTOKR7");
    makeObserving({detector});
    stitch(4);
    m_counter.failReads = true;
    stitch(7);
    stitch(7);
    m_counter.failReads = false;
    stitch(100); // only read: the new start
    stitch(6);
    EXPECT_EQ(detector->calls.take(), Lines({"4 0 0 0 0", "6 0 0 0 0"}));
    const auto traced = warnings.take();
    ASSERT_EQ(traced.size(), 1u);
    EXPECT_NE(traced[0].find("\"diLtoAbCounter\""), std::string::npos) << traced[0];
}

// The single counter is the link's 32-bit count read as signed: a wrap is a small step.
TEST_F(LTODetectionTest, SingleCounterWrapReadsAsTheSmallStep)
{
    auto* detector = new CScriptedDetector();
    m_counter.value = std::numeric_limits<int32_t>::max() - 1;
    makeObserving({detector});
    stitch(3);
    stitch(-5);
    EXPECT_EQ(detector->calls.take(), Lines({"3 0 0 0 0", "-5 0 0 0 0"}));
}

// The FPGA counter: two bytes of a 16-bit count read while the freeze output holds them.
class CFreeze : public IOPITest::CFakeDigitalOutput
{
public:
    bool write(uint32_t v) override
    {
        log.add(std::to_string(v));
        return CFakeDigitalOutput::write(v);
    }
    CLines log;
};

TEST_F(LTODetectionTest, FpgaCounterFoldsSixteenBitSteps)
{
    struct SCase
    {
        int32_t from;
        int32_t to;
        int32_t increments;
    };
    for (const SCase& c : {SCase{65535, 0, 1}, SCase{65534, 1, 3}, SCase{0, 32768, -32768},
                           SCase{0, 32767, 32767}, SCase{100, 90, -10}, SCase{32768, 0, -32768}})
        EXPECT_EQ(CAbCounterReader::foldSixteenBit(c.to, c.from), c.increments)
            << c.from << " -> " << c.to;

    IOPITest::CFakeDigitalInput low;
    IOPITest::CFakeDigitalInput high;
    CFreeze freeze;
    addPoint(CAbCounterReader::FPGA_LOW_NAME, &low);
    addPoint(CAbCounterReader::FPGA_HIGH_NAME, &high);
    addPoint(CAbCounterReader::FPGA_FREEZE_NAME, &freeze);
    addPoint(CAbCounterReader::COUNTER_NAME, &m_counter);
    auto* detector = new CScriptedDetector();
    low.value = 0xFE;
    high.value = 0xFF; // 65534
    make({detector});
    m_lto->run([&] {
        m_detection->initialize(m_init.token());
        m_detection->start();
        m_detection->enableObservingTrigger(true);
    });
    OXF::waitAllIdle();
    EXPECT_EQ(m_init.get(), "done");
    m_lto->run([&] { EXPECT_TRUE(m_detection->getCounterReader().isFpgaMode()); });
    EXPECT_EQ(m_counter.opens, 0);
    freeze.log.take();
    low.value = 1;
    high.value = 0; // 65534 -> 1
    stitch();
    EXPECT_EQ(detector->calls.take(), Lines({"3 0 0 0 0"}));
    EXPECT_EQ(freeze.log.take(), Lines({"1", "0"}));
}

TEST_F(LTODetectionTest, MissingOrIncompleteCounterPoints)
{
    // Two of the three FPGA points: the single counter is used.
    IOPITest::CFakeDigitalInput low;
    IOPITest::CFakeDigitalInput high;
    addPoint(CAbCounterReader::FPGA_LOW_NAME, &low);
    addPoint(CAbCounterReader::FPGA_HIGH_NAME, &high);
    addPoint(CAbCounterReader::COUNTER_NAME, &m_counter);
    {
        CAbCounterReader reader;
        CStepWatch watch;
        m_lto->run([&] { reader.initialize(watch.token()); });
        EXPECT_EQ(watch.get(), "done");
        EXPECT_FALSE(reader.isFpgaMode());
        EXPECT_EQ(m_counter.activations, 1);
    }
    // The single counter is deactivated with its reader.
    EXPECT_EQ(m_counter.deactivations, 1);

    // No counter at all, or one that does not open: the step fails naming the point.
    IOPI::IIOPointMGR::getInstance()->unregisterIOPoint(CAbCounterReader::COUNTER_NAME);
    for (bool registered : {false, true})
    {
        if (registered)
        {
            m_counter.openResult = false;
            addPoint(CAbCounterReader::COUNTER_NAME, &m_counter);
        }
        CAbCounterReader reader;
        CStepWatch watch;
        m_lto->run([&] { reader.initialize(watch.token()); });
        EXPECT_EQ(watch.get(), "failed");
        EXPECT_FALSE(reader.isUsable());
    }
}

// The configuration with every detector class, written as XML and read into a fresh object.
TEST_F(LTODetectionTest, ConfigurationWithAllFourDetectorsIsWrittenAndReadBack)
{
    std::string xml;
    m_lto->run([&] {
        CThreadBreakDetection written(m_lto->get());
        written.setIgnoreStitches(3, 5, 7);
        auto varo = std::make_unique<LTOKR7::CTBDVaro>();
        varo->setObservingThreadMm(40);
        varo->setIncrementThreshold(12);
        auto simple = std::make_unique<LTOKR7::CTBDSimple>();
        simple->setObservingStitches(6);
        simple->setIncrementThreshold(4);
        auto sorvint = std::make_unique<LTOKR7::CTBDSorvint>();
        sorvint->setFactor(1.5f);
        sorvint->setExponent(0.75f);
        auto mirel = std::make_unique<LTOKR7::CTBDMirel>();
        mirel->setAveragersOffset(-20);
        mirel->setMaxBobbinStoppedStitches(4);
        written.getDetectors().push_back(std::move(varo));
        written.getDetectors().push_back(std::move(simple));
        written.getDetectors().push_back(std::move(sorvint));
        written.getDetectors().push_back(std::move(mirel));
        SERI::CStringBufferWriter writer(&xml);
        SERI::CObj2XMLStreamer streamer(&writer, nullptr);
        streamer.stream(written);
    });
    EXPECT_NE(xml.find("<ThreadBreakDetectors SIZE=\"4"), std::string::npos) << xml;
    for (const char* type : {"VarosThreadBreakDetector", "SimpleThreadBreakDetector",
                             "SorvintsThreadBreakDetector", "MirelsThreadBreakDetector"})
        EXPECT_NE(xml.find(type), std::string::npos) << type;

    m_lto->run([&] {
        CThreadBreakDetection read(m_lto->get());
        SERI::CStringBufferReader reader(xml.data(), static_cast<int>(xml.size()));
        SERI::CXML2ObjStreamer streamer(&reader, nullptr);
        streamer.stream(read);
        ASSERT_EQ(streamer.getState(), SERI::IStreamer::eOk);
        EXPECT_EQ(read.checkConfiguration(), "");
        EXPECT_EQ(read.getSewingIgnoreStitches(), 3u);
        EXPECT_EQ(read.getEmbroideryIgnoreStitches(), 5u);
        EXPECT_EQ(read.getZltIgnoreStitches(), 7u);
        auto& list = read.getDetectors();
        ASSERT_EQ(list.size(), 4u);
        auto* varo = dynamic_cast<LTOKR7::CTBDVaro*>(list[0].get());
        auto* simple = dynamic_cast<LTOKR7::CTBDSimple*>(list[1].get());
        auto* sorvint = dynamic_cast<LTOKR7::CTBDSorvint*>(list[2].get());
        auto* mirel = dynamic_cast<LTOKR7::CTBDMirel*>(list[3].get());
        ASSERT_TRUE(varo && simple && sorvint && mirel);
        EXPECT_EQ(varo->getObservingThreadMm(), 40);
        EXPECT_EQ(varo->getIncrementThreshold(), 12);
        EXPECT_EQ(simple->getObservingStitches(), 6);
        EXPECT_EQ(simple->getIncrementThreshold(), 4);
        EXPECT_EQ(sorvint->getFactor(), 1.5f);
        EXPECT_EQ(sorvint->getExponent(), 0.75f);
        EXPECT_EQ(mirel->getAveragersOffset(), -20);
        EXPECT_EQ(mirel->getMaxBobbinStoppedStitches(), 4u);
        // Selecting a mode takes its ignore count.
        read.selectEmbroideryIgnoreStitches();
        EXPECT_EQ(read.getIgnoreStitches(), 5u);
        read.selectZltIgnoreStitches();
        EXPECT_EQ(read.getIgnoreStitches(), 7u);
    });
}

// Each refused configuration: the reading or the initialise step names what is wrong, and the
// detection never starts. The stored forms are written by the detection itself and edited.
TEST_F(LTODetectionTest, RefusedConfigurationsFailNamingTheClassOrAttribute)
{
    std::string withSimple;
    std::string empty;
    m_lto->run([&] {
        CThreadBreakDetection written(m_lto->get());
        SERI::CStringBufferWriter emptyWriter(&empty);
        SERI::CObj2XMLStreamer(&emptyWriter, nullptr).stream(written);
        auto simple = std::make_unique<LTOKR7::CTBDSimple>();
        simple->setObservingStitches(0);
        written.getDetectors().push_back(std::move(simple));
        SERI::CStringBufferWriter writer(&withSimple);
        SERI::CObj2XMLStreamer(&writer, nullptr).stream(written);
    });
    std::string unknown = withSimple;
    const size_t type = unknown.find("SimpleThreadBreakDetector");
    ASSERT_NE(type, std::string::npos) << unknown;
    unknown.replace(type, 6, "Clever");

    struct SCase
    {
        std::string xml;
        bool readOk;
        const char* refusal;
    };
    const SCase cases[] = {
        {unknown, false,
         "ThreadBreakDetection: unknown detector class \"CleverThreadBreakDetector\" in "
         "ThreadBreakDetectors"},
        {empty, true, "ThreadBreakDetection: ThreadBreakDetectors holds no detector"},
        {withSimple, true,
         "ThreadBreakDetection: SimpleThreadBreakDetector: ObservingStitches 0 is below 1"},
    };
    addPoint(CAbCounterReader::COUNTER_NAME, &m_counter);
    for (const SCase& c : cases)
    {
        CStepWatch watch;
        m_lto->run([&] {
            CThreadBreakDetection detection(m_lto->get());
            SERI::CStringBufferReader reader(c.xml.data(), static_cast<int>(c.xml.size()));
            SERI::CXML2ObjStreamer streamer(&reader, nullptr);
            streamer.stream(detection);
            EXPECT_EQ(streamer.getState() == SERI::IStreamer::eOk, c.readOk) << c.xml;
            EXPECT_EQ(detection.checkConfiguration(), c.refusal);
            detection.initialize(watch.token());
            EXPECT_FALSE(detection.isBehaviorStarted());
        });
        EXPECT_EQ(watch.get(), "failed") << c.refusal;
    }
}

// The history detector's trace lists go out only while somebody subscribes to them.
class CTraceLists : public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedReceiver
{
public:
    void receive(const PARI::CMsgPARParameterChanged& message) override
    {
        const PARI::CParameterPtr parameter = message.getParameter();
        const std::vector<double>& list = parameter->getValue(PARI::TEMP, true)->getDoubleList();
        std::string line = parameter->getId() == PARI::TR_LTO_INCREMENTS ? "inc" : "adj";
        line += " " + std::to_string(list.size());
        for (size_t k = 0; k < 3 && k < list.size(); ++k)
            line += " " + std::to_string(static_cast<int>(list[k]));
        lines.add(line);
    }
    CLines lines;
};

TEST_F(LTODetectionTest, TraceListsArePublishedOnlyWhileSubscribed)
{
    std::unique_ptr<CTraceLists> lists;
    std::unique_ptr<LTOKR7::CTBDVaro> varo;
    m_lto->run([&] { varo = std::make_unique<LTOKR7::CTBDVaro>(); });
    const auto detect = [&](int32_t increments) {
        m_lto->run([&] { varo->detect(increments, 0.0f, 2.0f, false, false); });
        OXF::waitAllIdle();
    };
    detect(7);
    m_peer->run([&] {
        lists = std::make_unique<CTraceLists>();
        lists->subscribe(PARI::TR_LTO_ADJ_INCREMENTS, true);
    });
    // Oldest first, padded with zeros: Inc 7 then 2; AdjInc 3 (7 beyond the expected 3
    // filled the pool) then 3 (2 topped up from it).
    detect(2);
    EXPECT_EQ(lists->lines.take(), Lines({"adj 60 3 3 0"}));
    m_peer->run([&] { lists->subscribe(PARI::TR_LTO_INCREMENTS, true); });
    detect(0);
    EXPECT_EQ(lists->lines.take(), Lines({"inc 60 7 2 0", "adj 60 3 3 3"}));
    m_peer->run([&] { lists.reset(); });
    detect(0);
    m_lto->run([&] { varo.reset(); });
}

} // namespace LTODetection

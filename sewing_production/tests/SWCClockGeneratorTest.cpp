// The clock generator and the sewing worker on a sewing controller thread in virtual time: the
// trigger window's edges are sent as the main shaft sends them (entry and exit, forwards and
// otherwise), against a distributor that records its two region notifications; the 30 ms wait
// for a length value runs on the virtual clock. The worker is tested with the real distributor
// and axes: its limit queries, its start of both statecharts, its window subscription.
#include "sewing_production/SWC/CSwcClockGenerator.h"

#include "actuators/NPXI/CMsgNPXStateChanged.h"
#include "main_shaft/UMSI/CMsgUMSPositionWindowReached.h"
#include "main_shaft/UMSI/UMSIRegistration.h"
#include "sewing_control/SWC/CSwcConfiguration.h"
#include "sewing_production/SWC/CSwcAxisRegistry.h"
#include "sewing_production/SWC/CSwcCommandSupplier.h"
#include "sewing_production/SWC/CSwcCommandSupplierAddOnStitches.h"
#include "sewing_production/SWC/CSwcCommandSupplierTieUpStitches.h"
#include "sewing_production/SWC/CSwcCoordDistributor.h"
#include "sewing_production/SWC/CSwcLogicalAxis.h"
#include "sewing_production/SWC/CSwcSewingWorkerDualLayerCoords.h"
#include "sewing_production/tests/SWCTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace swcclockgenerator
{

using Lines = std::vector<std::string>;
using SWC::CSwcClockGenerator;

const std::string TRIGGER = "NPX_Enable";

// The distributor with its two region notifications recorded instead of posted.
class CRecordingDistributor : public SWC::CSwcCoordDistributor
{
public:
    using CSwcCoordDistributor::CSwcCoordDistributor;
    void receiveEvSWCNotifyEnterAbsoluteCoordsWindow() override { notes.push_back("absolute"); }
    void receiveEvSWCNotifyEnterRelativeCoordsWindow() override { notes.push_back("relative"); }
    Lines notes;
};

// The sewing controller thread, the table processor, the default configuration and a device
// thread that sends the window edges.
class CSwcThreadFixture : public MSGITest::CMessagingFixture
{
protected:
    void SetUp() override
    {
        CMessagingFixture::SetUp();
        UMSI::registerMessageCreators();
        SWC::CSwcLogicalAxis::resetClassWideState();
        m_swc = std::make_unique<MSGITest::CTestThread>("SWC", 3);
        m_device = std::make_unique<MSGITest::CTestThread>("Device", 4);
        m_processor = std::make_unique<SWCTest::CFakeProcessor>();
        m_configuration = std::make_unique<SWC::CSwcConfiguration>();
        m_controller.configuration = m_configuration.get();
    }

    void TearDown() override
    {
        // The window registry tells a new subscriber the last edge: leave one that starts
        // nothing for the next test.
        edge(false, 0);
        onSwc([] {
            SWC::CSwcCommandSupplier::destroyInstance();
            SWC::CSwcCommandSupplierTieUpStitches::destroyInstance();
            SWC::CSwcCommandSupplierAddOnStitches::destroyInstance();
            SWC::CSwcAxisRegistry::destroyInstance();
        });
        m_processor.reset();
        m_device.reset();
        m_swc.reset();
        SWC::CSwcLogicalAxis::resetClassWideState();
        NPXI::CMsgNPXStateChanged::resetLastMessage();
        CMessagingFixture::TearDown();
    }

    void onSwc(const std::function<void()>& fn)
    {
        m_swc->run(fn);
        OXF::waitAllIdle();
    }

    // One edge of the trigger window; direction 1 is forwards.
    void edge(bool inWindow, int32_t direction = 1)
    {
        m_device->run([&] {
            UMSI::CMsgUMSPositionWindowReached::CMsgUMSPositionWindowReachedSender sender;
            sender.send(&TRIGGER, inWindow, direction, 0, nullptr, nullptr);
        });
        OXF::waitAllIdle();
    }

    void stepMs(uint32_t ms)
    {
        OXF::stepMs(ms);
        OXF::waitAllIdle();
    }

    // The controller's calls named name, taken out of its record.
    Lines callsNamed(const std::string& name)
    {
        Lines found;
        for (const std::string& call : m_controller.calls)
            if (call.rfind(name + "(", 0) == 0)
                found.push_back(call);
        m_controller.calls.clear();
        return found;
    }

    static int receiversOfTrigger()
    {
        return UMSI::CMsgUMSPositionWindowReached::CWindowManager::getInstance().getReceiverCount(
            TRIGGER);
    }

    std::unique_ptr<MSGITest::CTestThread> m_swc;
    std::unique_ptr<MSGITest::CTestThread> m_device;
    std::unique_ptr<SWCTest::CFakeProcessor> m_processor;
    std::unique_ptr<SWC::CSwcConfiguration> m_configuration;
    SWCTest::CRecordingSewingController m_controller;
};

class SWCClockGeneratorTest : public CSwcThreadFixture
{
protected:
    void SetUp() override
    {
        CSwcThreadFixture::SetUp();
        onSwc([this] {
            m_distributor = new CRecordingDistributor(&m_controller, nullptr, m_swc->get());
            m_distributor->setShouldDelete(false);
            m_clock = new CSwcClockGenerator(&m_controller, m_distributor, m_swc->get());
            m_clock->setShouldDelete(false);
            EXPECT_TRUE(m_clock->startBehavior());
            m_clock->registerTriggerWindow();
        });
    }

    void TearDown() override
    {
        onSwc([this] {
            delete m_clock;
            delete m_distributor;
        });
        CSwcThreadFixture::TearDown();
    }

    // The notifications since the last call, read on the sewing controller thread.
    Lines notes()
    {
        Lines taken;
        onSwc([&] { taken.swap(m_distributor->notes); });
        return taken;
    }

    std::string state()
    {
        std::string name;
        onSwc([&] { name = m_clock->getCurrentStateName(); });
        return name;
    }

    int region()
    {
        int value = -1;
        onSwc([&] { value = m_distributor->getCoordRegion(); });
        return value;
    }

    void onClock(const std::function<void(CSwcClockGenerator&)>& fn)
    {
        onSwc([&] { fn(*m_clock); });
    }

    CRecordingDistributor* m_distributor = nullptr;
    CSwcClockGenerator* m_clock = nullptr;
};

TEST_F(SWCClockGeneratorTest, StartsInTheAbsolutePhaseWithTheTestPinUpAndTheTriggerWindowSubscribed)
{
    EXPECT_EQ(state(), "absoluteCoordsActive");
    EXPECT_EQ(callsNamed("setTestPin2"), (Lines{"setTestPin2(true)"}));
    EXPECT_EQ(receiversOfTrigger(), 1);
    onClock([](CSwcClockGenerator& clock) { clock.unregisterTriggerWindow(); });
    EXPECT_EQ(receiversOfTrigger(), 0);
}

// Each row is one edge after the ones above it: forward edges start a phase once, repeated
// edges change nothing, and edges turning backwards (-1) or standing (0) only move the region.
TEST_F(SWCClockGeneratorTest, OnlyForwardEdgesStartAPhaseAndEveryEdgeMovesTheRegion)
{
    struct SRow
    {
        bool in;
        int32_t direction;
        Lines notes;
        const char* state;
        int region;
    };
    const SRow rows[] = {
        {true, 1, {"relative"}, "relativeCoordsActive", 1},
        {true, 1, {}, "relativeCoordsActive", 1},
        {false, 1, {"absolute"}, "absoluteCoordsActive", 0},
        {false, 1, {}, "absoluteCoordsActive", 0},
        {true, -1, {}, "absoluteCoordsActive", 1},
        {false, -1, {}, "absoluteCoordsActive", 0},
        {true, 0, {}, "absoluteCoordsActive", 1},
        {false, 1, {}, "absoluteCoordsActive", 0},
        {true, 1, {"relative"}, "relativeCoordsActive", 1},
        {false, -1, {}, "relativeCoordsActive", 0},
        {false, 1, {"absolute"}, "absoluteCoordsActive", 0},
    };
    int index = 0;
    for (const SRow& row : rows)
    {
        SCOPED_TRACE(index++);
        edge(row.in, row.direction);
        EXPECT_EQ(notes(), row.notes);
        EXPECT_EQ(state(), row.state);
        EXPECT_EQ(region(), row.region);
    }
    // Each phase state raised the test pin on entry: the start and four phases.
    EXPECT_EQ(callsNamed("setTestPin2").size(), 5u);
}

TEST_F(SWCClockGeneratorTest, AWaitedLengthStartsTheRelativePhaseAtOnceOrAfterThirtyMs)
{
    onClock([](CSwcClockGenerator& clock) { clock.setMyWaitForLMS(true); });

    // No value: the relative phase starts 30 ms after the entry, silently.
    edge(true);
    EXPECT_EQ(state(), "EnterRelativeCoordsWindowAndWaitingForLmsValue");
    stepMs(20);
    EXPECT_TRUE(notes().empty());
    stepMs(10);
    EXPECT_EQ(notes(), (Lines{"relative"}));
    EXPECT_EQ(state(), "relativeCoordsActive");
    edge(false);
    EXPECT_EQ(notes(), (Lines{"absolute"}));

    // A value during the absolute phase is kept for the next entry, which starts at once.
    onClock([](CSwcClockGenerator& clock) { clock.valueFromLMSReceived(); });
    EXPECT_EQ(state(), "LmsValueReceivedAndWaiting");
    edge(false);
    onClock([](CSwcClockGenerator& clock) { clock.valueFromLMSReceived(); });
    EXPECT_EQ(state(), "LmsValueReceivedAndWaiting");
    edge(true);
    EXPECT_EQ(notes(), (Lines{"relative"}));

    // A value during the relative phase is lost: the next entry waits again, until a value.
    onClock([](CSwcClockGenerator& clock) { clock.valueFromLMSReceived(); });
    edge(false);
    EXPECT_EQ(notes(), (Lines{"absolute"}));
    edge(true);
    EXPECT_EQ(state(), "EnterRelativeCoordsWindowAndWaitingForLmsValue");
    stepMs(10);
    onClock([](CSwcClockGenerator& clock) { clock.valueFromLMSReceived(); });
    EXPECT_EQ(notes(), (Lines{"relative"}));
    // The timeout died with the wait.
    stepMs(50);
    EXPECT_TRUE(notes().empty());
    EXPECT_EQ(state(), "relativeCoordsActive");
}

TEST_F(SWCClockGeneratorTest, SilentModeEndsThePhaseAndResumesWhereTheWindowLeftIt)
{
    edge(true);
    EXPECT_EQ(notes(), (Lines{"relative"}));
    m_controller.calls.clear();

    // Leaving the relative phase notifies the absolute region on the way.
    onClock([](CSwcClockGenerator& clock) { clock.toEnterSilentMode(); });
    EXPECT_EQ(state(), "silent");
    EXPECT_EQ(notes(), (Lines{"absolute"}));
    EXPECT_EQ(callsNamed("enableTieUpStitchOperations"),
              (Lines{"enableTieUpStitchOperations(false)"}));

    // Edges while silent start nothing but move the region.
    edge(false);
    edge(true);
    EXPECT_TRUE(notes().empty());
    EXPECT_EQ(region(), 1);

    onClock([](CSwcClockGenerator& clock) { clock.toExitSilentMode(); });
    EXPECT_EQ(state(), "relativeCoordsActive");
    EXPECT_TRUE(notes().empty()) << "the stitch update takes the notification's place";
    EXPECT_EQ(callsNamed("enableTieUpStitchOperations"),
              (Lines{"enableTieUpStitchOperations(true)"}));

    // Out of the window meanwhile: back into the absolute phase.
    onClock([](CSwcClockGenerator& clock) { clock.toEnterSilentMode(); });
    edge(false);
    onClock([](CSwcClockGenerator& clock) { clock.toExitSilentMode(); });
    EXPECT_EQ(state(), "absoluteCoordsActive");
    EXPECT_EQ(notes(), (Lines{"absolute"}));

    // Silent during the wait cancels the timeout.
    onClock([](CSwcClockGenerator& clock) { clock.setMyWaitForLMS(true); });
    edge(true);
    onClock([](CSwcClockGenerator& clock) { clock.toEnterSilentMode(); });
    stepMs(50);
    EXPECT_TRUE(notes().empty());
    EXPECT_EQ(state(), "silent");
}

// ---- the sewing worker ----

class SWCSewingWorkerTest : public CSwcThreadFixture
{
protected:
    void SetUp() override
    {
        CSwcThreadFixture::SetUp();
        m_recorder = std::make_unique<SWCTest::CActuatorRecorder>();
        m_recorder->attach("NPXMoveToPositionMm");
        onSwc([this] {
            m_worker = std::make_unique<SWC::CSwcSewingWorkerDualLayerCoords>(
                m_configuration.get(), &m_controller, nullptr, m_swc->get());
        });
    }

    void TearDown() override
    {
        onSwc([this] { m_worker.reset(); });
        m_recorder.reset();
        CSwcThreadFixture::TearDown();
    }

    std::unique_ptr<SWCTest::CActuatorRecorder> m_recorder;
    std::unique_ptr<SWC::CSwcSewingWorkerDualLayerCoords> m_worker;
};

// The needle reports 20 steps and 4 mm on the negative side, 30 steps and 6 mm on the positive:
// the needle axis answers its ends from the report (negative side -4 mm and -20 steps, positive
// side 6 mm and, as it counts, -30 steps) and 0 for the smallest steps. The outputs come in the
// axis's order, each written over the caller's value (99 here).
TEST_F(SWCSewingWorkerTest, TheLimitQueriesFillTheirEightOutputsInOrder)
{
    using Limits = SWC::CSwcSewingWorker::SAxisLimits;
    m_device->run([] {
        MSGI::TMsgSender<NPXI::CMsgNPXStateChanged> sender;
        sender.send(PARI::CNullableValue<int32_t>(), 20, 30, 4.0F, 6.0F, 0, 0.0F);
    });
    OXF::waitAllIdle();
    const Limits preset{99.0F, 99.0F, 99.0F, 99.0F, 99, 99, 99, 99};
    Limits needle = preset;
    Limits feedX = preset;
    Limits feedY = preset;
    onSwc([&] {
        // Whether fabric feed Y is there does not matter here.
        static_cast<void>(m_worker->doPrepareSewingMode());
        m_worker->getNeedlePositionXLimits(needle);
        m_worker->getFabricFeedXLimits(feedX);
        m_worker->getFabricFeedYLimits(feedY);
    });
    auto fields = [](const Limits& l) {
        return std::vector<double>{l.min,
                                   l.minStepLow,
                                   l.minStepHigh,
                                   l.max,
                                   static_cast<double>(l.indexLow),
                                   static_cast<double>(l.unusedA),
                                   static_cast<double>(l.unusedB),
                                   static_cast<double>(l.indexHigh)};
    };
    EXPECT_EQ(fields(needle), (std::vector<double>{-4.0, 0.0, 0.0, 6.0, -20, 0, 0, -30}));
    EXPECT_NE(fields(feedX), fields(preset)) << "the fabric feed X axis answers too";
    EXPECT_NE(fields(feedY), fields(preset)) << "the fabric feed Y axis answers too";
}

TEST_F(SWCSewingWorkerTest, InitializeStartsBothChartsAndAnswersFalseWhenEitherFails)
{
    struct SCase
    {
        const char* name;
        bool distributorStartedBefore;
    };
    for (const SCase& row : {SCase{"distributor", true}, SCase{"clock generator", false}})
    {
        SCOPED_TRACE(row.name);
        bool answer = true;
        onSwc([&] {
            m_worker = std::make_unique<SWC::CSwcSewingWorkerDualLayerCoords>(
                m_configuration.get(), &m_controller, nullptr, m_swc->get());
            // A chart already started refuses a second start.
            if (row.distributorStartedBefore)
                m_worker->getCoordDistributor()->startBehavior();
            else
                m_worker->getClockGenerator()->startBehavior();
            answer = m_worker->doInitialize();
            EXPECT_TRUE(m_worker->getCoordDistributor()->isBehaviorStarted());
            EXPECT_TRUE(m_worker->getClockGenerator()->isBehaviorStarted());
        });
        EXPECT_FALSE(answer);
    }
    bool answer = false;
    onSwc([&] {
        m_worker = std::make_unique<SWC::CSwcSewingWorkerDualLayerCoords>(
            m_configuration.get(), &m_controller, nullptr, m_swc->get());
        answer = m_worker->doInitialize();
    });
    EXPECT_TRUE(answer);
}

TEST_F(SWCSewingWorkerTest, TheWorkerSubscribesTheConfiguredTriggerWindowAndPassesTheLengthWait)
{
    onSwc([this] {
        EXPECT_TRUE(m_worker->doInitialize());
        m_worker->doRegisterCB();
    });
    EXPECT_EQ(receiversOfTrigger(), 1);
    onSwc([this] {
        m_worker->setMyWaitForLMS(true);
        EXPECT_TRUE(m_worker->getClockGenerator()->isWaitingForLms());
    });
    edge(true);
    std::string state;
    onSwc([&] { state = m_worker->getClockGenerator()->getCurrentStateName(); });
    EXPECT_EQ(state, "EnterRelativeCoordsWindowAndWaitingForLmsValue");
    // A length from another thread only posts; the clock generator takes it on its own.
    m_device->run([this] { m_worker->valueFromLMSReceived(); });
    OXF::waitAllIdle();
    onSwc([&] { state = m_worker->getClockGenerator()->getCurrentStateName(); });
    EXPECT_EQ(state, "relativeCoordsActive");
    onSwc([this] { m_worker->doUnregisterCB(); });
    EXPECT_EQ(receiversOfTrigger(), 0);
}

} // namespace swcclockgenerator

// Blocking detection and the exception consumer on the virtual clock: a standing shaft raises
// "No Position Change" after the sampling and blocking times and the user's confirmation is
// acknowledged; machine errors turn a move into an exception move that stops at the needle's top
// window, or stop it at once; the condition set "UMS" is asked while the controller is idle.
#include "UMSTestSupport.h"

#include "io/IOP/CIOPointMGR.h"
#include "machine_control/CCVI/CMsgCCVCheckAndAssertConditionSet.h"
#include "machine_control/CCVI/CMsgCCVConditionItemStateChanged.h"
#include "machine_control/CCVI/CMsgCCVConditionSetResult.h"
#include "main_shaft/UMS/CBlockingController.h"
#include "main_shaft/UMS/CExceptionConsumer.h"
#include "main_shaft/UMS/CManager2Encoder.h"
#include "main_shaft/UMS/CPositionControllerEvents.h"
#include "main_shaft/UMS/CWindowEncoderManager.h"
#include "runtime/MSGI/CMsgTimer.h"
#include "runtime/tests/MSGITestSupport.h"
#include "serialisation/EXMI/CTAV_HwError.h"
#include "serialisation/EXMI/CTAV_Info.h"
#include "serialisation/EXMI/CTAV_MainDriveBlocked.h"
#include "serialisation/EXMI/EExceptionId.h"
#include "serialisation/EXMI/IExceptionHandler.h"
#include "serialisation/SERI/CObj2XMLStreamer.h"
#include "serialisation/SERI/CStringBufferWriter.h"
#include "serialisation/tests/EXMRecordingManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <string>
#include <tuple>
#include <vector>

namespace
{

using UMSTest::CControllerLog;
using UMSTest::CFakeInput;
using UMSTest::CFakePosition;
using UMSTest::CFakeSpeedSensor;

// Made on the peer thread and fed there, while the test body reads it from its own thread; the
// mutex guards the list between the two.
class CItemLog
    : public CCVI::CMsgCCVConditionItemStateChanged::CMsgCCVConditionItemStateChangedReceiver
{
public:
    void receive(const CCVI::CMsgCCVConditionItemStateChanged& message) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_states.emplace_back(message.getConditionItem(), message.getFulFilled(),
                              message.getNeedsUserConfirmation());
    }
    // Hands out what was logged and leaves the list empty, so each expectation covers only the
    // messages since the previous take.
    std::vector<std::tuple<int, bool, bool>> take()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return std::exchange(m_states, {});
    }

private:
    std::mutex m_mutex;
    std::vector<std::tuple<int, bool, bool>> m_states;
};

// Two threads play the two sides: "UMS" carries the blocking controller, "CCV" the log and the
// sender of the condition items. Objects that belong to a thread are made, used and destroyed
// inside run() on that thread.
class UMSBlockingTest : public MSGITest::CMessagingFixture
{
protected:
    void SetUp() override
    {
        CMessagingFixture::SetUp();
        UMSTest::forgetPublishedStates();
        MSGI::CMsgTimer::initTimerSlots();
        m_ums = std::make_unique<MSGITest::CTestThread>("UMS", 13);
        m_peer = std::make_unique<MSGITest::CTestThread>("CCV", 20);
        m_peer->run([&] {
            m_items = std::make_unique<CItemLog>();
            m_itemSender = std::make_unique<
                CCVI::CMsgCCVConditionItemStateChanged::CMsgCCVConditionItemStateChangedSender>();
        });
        // Made after the log, so no item message the controller sends can be missed.
        m_ums->run([&] { m_blocking = std::make_unique<UMS::CBlockingController>(m_ums->get()); });
    }

    // Undoes SetUp backwards: the controller first, then the peer's objects, each on the thread
    // that made it. The threads go only when nothing of theirs is left, and the messaging base
    // goes last.
    void TearDown() override
    {
        m_ums->run([&] { m_blocking.reset(); });
        m_peer->run([&] {
            m_items.reset();
            m_itemSender.reset();
        });
        m_peer.reset();
        m_ums.reset();
        CMessagingFixture::TearDown();
    }

    void start()
    {
        m_ums->run([&] { m_blocking->startMeasure(); });
    }

    // A plain member like the sensor, so both stand before SetUp runs and outlive everything
    // TearDown resets.
    EXMTest::CRecordingExm m_exceptions;
    // The shaft speed the controller samples. Left untouched it reads as a standing shaft, which
    // the first test relies on.
    CFakeSpeedSensor m_sensor;
    std::unique_ptr<MSGITest::CTestThread> m_ums;
    std::unique_ptr<MSGITest::CTestThread> m_peer;
    std::unique_ptr<CItemLog> m_items;
    std::unique_ptr<CCVI::CMsgCCVConditionItemStateChanged::CMsgCCVConditionItemStateChangedSender>
        m_itemSender;
    std::unique_ptr<UMS::CBlockingController> m_blocking;
};

// A current overload as the current observer throws it.
class CCurrentOverload : public EXMI::IException
{
public:
    CCurrentOverload() : IException(EXMI::TAV_CurrentOverload, "overload", EXMI::eSeverityError) {}
    EXMI_EXCEPTION_DISPATCH(handleTAV_CurrentOverload)
};

// The form in which thrownWithIds gives an entry: exception number, slash, severity number, a
// blank and the text.
const std::string kBlocked = std::to_string(EXMI::TAV_MainDriveBlocked) + "/" +
                             std::to_string(EXMI::eSeverityError) + " No Position Change";

TEST_F(UMSBlockingTest, AStandingShaftRaisesTheErrorAfterOneSampleAndTheBlockingTimeOnce)
{
    start();
    // The first sample comes 1000 ms after the start and finds the shaft standing; the blocking
    // time of 5000 ms counts from that sample. The error is thus due at 6000 ms and must still be
    // missing at 5990 ms.
    OXF::stepMs(5990);
    EXPECT_TRUE(m_exceptions.thrown().empty());
    OXF::stepMs(10);
    EXPECT_EQ(m_exceptions.thrownWithIds(), (std::vector<std::string>{kBlocked}));
    // The item message still has to cross to the peer thread before the log is read.
    OXF::waitAllIdle();
    // The flags are fulfilled, then needs confirmation: the drive counts as blocked until the user
    // confirms.
    EXPECT_EQ(m_items->take(),
              (std::vector<std::tuple<int, bool, bool>>{{CCVI::MainDriveUnblocked, false, true}}));
    // Back in start: nothing more until the next start of a measurement.
    OXF::stepMs(10000);
    EXPECT_EQ(m_exceptions.thrown().size(), 1u);
    m_ums->run([&] { EXPECT_STREQ(m_blocking->getCurrentStateName(), "start"); });

    // The user confirms: the item is reported fulfilled without confirmation.
    m_peer->run([&] { (void)m_itemSender->send(CCVI::MainDriveUnblocked, true, true); });
    // One wait for the confirmation to reach the controller, one more for its answer to reach the
    // log.
    OXF::waitAllIdle();
    OXF::waitAllIdle();
    // The log also hears the confirmation the test itself sent, so it comes first; the second
    // entry, with the confirmation flag cleared, is the controller's answer.
    EXPECT_EQ(m_items->take(),
              (std::vector<std::tuple<int, bool, bool>>{{CCVI::MainDriveUnblocked, true, true},
                                                        {CCVI::MainDriveUnblocked, true, false}}));
}

TEST_F(UMSBlockingTest, AnySampleWithSpeedResetsTheWatchAndAStopEndsIt)
{
    m_sensor.m_speed = 100;
    start();
    // Ten sampling periods with the shaft turning, well beyond the 6000 ms after which a standing
    // shaft raises the error.
    OXF::stepMs(10000);
    EXPECT_TRUE(m_exceptions.thrown().empty());

    // Standing from 10 s; the sample at 13 s sees speed again: the watch starts over.
    m_sensor.m_speed = 0;
    OXF::stepMs(2500);
    m_sensor.m_speed = 100;
    OXF::stepMs(1000);
    m_sensor.m_speed = 0;
    // The clock goes from 13.5 s to 18.99 s here. Had the sample at 13 s not reset the watch, the
    // standing sample at 11 s would have brought the error at 16 s, inside this step.
    OXF::stepMs(5490); // the next standing sample at 14 s, the error due at 19 s
    EXPECT_TRUE(m_exceptions.thrown().empty());
    OXF::stepMs(10);
    EXPECT_EQ(m_exceptions.thrown().size(), 1u);

    start();
    // Past the first standing sample at 1000 ms, so the stop falls into the running blocking time.
    // Without it the error would come 6000 ms after the start, within the 10000 ms that follow,
    // and the count would be 2.
    OXF::stepMs(3000);
    m_ums->run([&] { m_blocking->stopMeasure(); });
    OXF::stepMs(10000);
    EXPECT_EQ(m_exceptions.thrown().size(), 1u);
}

TEST_F(UMSBlockingTest, ItsConfigurationHoldsTheSampleAndBlockingTimesInThatOrder)
{
    std::string data;
    m_ums->run([&] {
        // The due times in the two tests above are worked out from these defaults.
        EXPECT_EQ(m_blocking->getWaitTimeMs(), 1000);
        EXPECT_EQ(m_blocking->getWaitBlockingMs(), 5000u);
        // Both differ from the defaults, so the streamed text proves that the set times are
        // written.
        m_blocking->setTimes(500, 2000);
        SERI::CStringBufferWriter writer(&data);
        SERI::CObj2XMLStreamer streamer(&writer, nullptr);
        streamer.stream(static_cast<SERI::IComplexType&>(*m_blocking));
        EXPECT_EQ(streamer.getState(), SERI::IStreamer::eOk);
    });
    const size_t time = data.find("<WaitTimeMs>500 </WaitTimeMs>");
    const size_t blocking = data.find("<WaitBlockingMs>2000 </WaitBlockingMs>");
    // Both must be found before their order is compared: npos is the largest size_t, so a missing
    // second tag would pass the less-than check below.
    ASSERT_NE(time, std::string::npos) << data;
    ASSERT_NE(blocking, std::string::npos) << data;
    EXPECT_LT(time, blocking);
    EXPECT_NE(data.find("UMS_CBlockingController"), std::string::npos) << data;
}

// The exception consumer with the window encoder manager of its thread.
class UMSExceptionConsumerTest : public UMSBlockingTest
{
protected:
    void SetUp() override
    {
        UMSBlockingTest::SetUp();
        IOPI::IIOPointMGR::setInstance(new IOP::CIOPointMGR());
        // The points are registered by address. As members of the fixture they outlive the
        // manager, which TearDown deletes.
        IOPI::IIOPointMGR::getInstance()->registerIOPoint("IO_MachinePosition", &m_point);
        IOPI::IIOPointMGR::getInstance()->registerIOPoint("diUmsAbDirection", &m_direction);
        m_windows = std::make_unique<UMS::CWindowEncoderManager>(m_ums->get());
        m_windows->setEncoderSize(10);
        // On an encoder of ten positions the window lies from 2 to 4, so position 3 is inside and
        // 7 outside. It has to be in the table before the consumer is built, because the
        // consumer's initialization step fails without it.
        m_windows->addWindow("USC_NeedleStopTop", std::make_unique<UMS::CWindow2Encoder>(2, 4));
        m_peer->run([&] {
            m_checks = std::make_unique<CCheckLog>();
            m_results = std::make_unique<
                CCVI::CMsgCCVConditionSetResult::CMsgCCVConditionSetResultSender>();
        });
        m_ums->run([&] {
            std::string error;
            ASSERT_TRUE(m_windows->initialize(error)) << error;
            m_windows->synchronize(0, true);
            m_controller = std::make_unique<CControllerLog>(m_ums->get());
            // 200 is the ExceptionSpeed from which the speed limit in the first consumer test
            // follows.
            m_consumer =
                std::make_unique<UMS::CExceptionConsumer>(m_controller.get(), 200, m_ums->get());
            m_consumer->doInitialize(SYMI::CStepTokenPtr(new SYMI::CStepToken(&m_step)));
        });
        // Lets the consumer's first condition request reach the check log; the condition set test
        // expects it there at once.
        OXF::waitAllIdle();
    }

    void TearDown() override
    {
        // The consumer holds a bare pointer to the controller log, so it goes before it; the
        // window manager goes before the point manager whose points it reads.
        m_ums->run([&] {
            m_consumer.reset();
            m_controller.reset();
            m_windows.reset();
        });
        m_peer->run([&] {
            m_checks.reset();
            m_results.reset();
        });
        IOPI::IIOPointMGR::deleteInstance();
        UMSBlockingTest::TearDown();
    }

    // Read through its public members, unlike CItemLog, so a test that looks at the names takes
    // the mutex itself.
    class CCheckLog
        : public CCVI::CMsgCCVCheckAndAssertConditionSet::CMsgCCVCheckAndAssertConditionSetReceiver
    {
    public:
        void receive(const CCVI::CMsgCCVCheckAndAssertConditionSet& message) override
        {
            std::lock_guard<std::mutex> lock(mutex);
            names.push_back(message.getConditionName());
        }
        std::mutex mutex;
        std::vector<std::string> names;
    };

    // An exception as the exception manager hands it to the handler, on the handler's thread.
    void raise(EXMI::IException* exception)
    {
        // The added reference holds the exception until dispatch has ended on the other thread;
        // run() returns only then, so the release cannot come too early.
        exception->addRef();
        m_ums->run([&] { exception->dispatch(*m_consumer); });
        exception->release();
    }
    std::vector<int> controllerEvents()
    {
        std::vector<int> ids;
        // Fetched on the thread that fills it, and emptied by the exchange: each call returns only
        // the events since the last one, in their order.
        m_ums->run([&] { ids = std::exchange(m_controller->ids, {}); });
        return ids;
    }

    static constexpr int kStart = UMS::toExceptionStart_CPositionController_Event::Id;
    static constexpr int kStop = UMS::toExceptionStop_CPositionController_Event::Id;

    CFakePosition m_point;
    CFakeInput m_direction;
    UMSTest::CStepResult m_step;
    std::unique_ptr<UMS::CWindowEncoderManager> m_windows;
    std::unique_ptr<CControllerLog> m_controller;
    std::unique_ptr<UMS::CExceptionConsumer> m_consumer;
    std::unique_ptr<CCheckLog> m_checks;
    std::unique_ptr<CCVI::CMsgCCVConditionSetResult::CMsgCCVConditionSetResultSender> m_results;
};

TEST_F(UMSExceptionConsumerTest, AnErrorDuringAMoveStopsItAtTheNeedleTopAtLowSpeed)
{
    EXPECT_EQ(m_step.failed, 0);
    // Idle: the controller hears of the error but no exception move starts.
    raise(new EXMI::CTAV_HwError("motor", EXMI::eSeverityError));
    EXPECT_EQ(controllerEvents(), (std::vector<int>{kStart}));
    m_ums->run([&] { EXPECT_FALSE(m_consumer->isExceptionActive()); });

    m_ums->run([&] { m_consumer->activate(); });
    // An information does not count as an error: no event reaches the controller, even during a
    // move.
    raise(new EXMI::CTAV_Info("note", EXMI::eSeverityInfo));
    EXPECT_TRUE(controllerEvents().empty());
    raise(new EXMI::CTAV_HwError("motor", EXMI::eSeverityFatal));
    EXPECT_EQ(controllerEvents(), (std::vector<int>{kStart}));
    m_ums->run([&] { EXPECT_TRUE(m_consumer->isExceptionActive()); });
    // Too fast at the window: no stop; at ExceptionSpeed + 20: stop.
    m_sensor.m_speed = 221;
    m_point.step(2, 10);
    OXF::waitAllIdle();
    EXPECT_TRUE(controllerEvents().empty());
    m_sensor.m_speed = 220;
    m_point.step(3, 10);
    OXF::waitAllIdle();
    EXPECT_EQ(controllerEvents(), (std::vector<int>{kStop}));
    m_ums->run([&] {
        // Ending the move ends the exception move with it.
        m_consumer->deactivate();
        EXPECT_FALSE(m_consumer->isExceptionActive());
    });
}

TEST_F(UMSExceptionConsumerTest, InsideTheWindowOrForABlockedDriveTheMoveStopsAtOnce)
{
    // step() moves on from the position held, so this 3 and the later 4 add up to 7.
    m_point.step(3, 10); // position 3: inside
    OXF::waitAllIdle();
    m_ums->run([&] { m_consumer->activate(); });
    // The stop comes before the controller hears of the exception start.
    raise(new EXMI::CTAV_HwError("motor", EXMI::eSeverityError));
    EXPECT_EQ(controllerEvents(), (std::vector<int>{kStop, kStart}));
    m_ums->run([&] { m_consumer->deactivate(); });

    m_point.step(4, 10); // position 7: outside
    OXF::waitAllIdle();
    m_ums->run([&] { m_consumer->activate(); });
    // Position 7 is outside the window, so the stop is owed to the kind of error alone. No kStart
    // follows as it does for a hardware error, since no exception move begins.
    raise(new EXMI::CTAV_MainDriveBlocked("No Position Change"));
    EXPECT_EQ(controllerEvents(), (std::vector<int>{kStop}));
    // A current overload is treated like a blocked drive: stop at once, no exception move.
    raise(new CCurrentOverload());
    EXPECT_EQ(controllerEvents(), (std::vector<int>{kStop}));
    m_ums->run([&] { EXPECT_FALSE(m_consumer->isExceptionActive()); });
}

TEST_F(UMSExceptionConsumerTest, TheConditionSetUmsIsAskedWhileIdleAndOnlyItsResultCounts)
{
    // The one request so far was sent while SetUp brought up the idle consumer.
    m_peer->run([&] {
        std::lock_guard<std::mutex> lock(m_checks->mutex);
        EXPECT_EQ(m_checks->names, (std::vector<std::string>{"UMS"}));
    });
    m_peer->run([&] { (void)m_results->send(std::string("Other"), false); });
    OXF::waitAllIdle();
    // Still true after a failed result for another name, which also shows that the set counts as
    // fulfilled until its own result says otherwise.
    m_ums->run([&] { EXPECT_TRUE(m_consumer->isConditionSetOk()); });
    m_peer->run([&] { (void)m_results->send(std::string("UMS"), false); });
    OXF::waitAllIdle();
    m_ums->run([&] { EXPECT_FALSE(m_consumer->isConditionSetOk()); });
    // Back to idle after a move: asked again.
    m_ums->run([&] {
        m_consumer->activate();
        m_consumer->deactivate();
    });
    OXF::waitAllIdle();
    m_peer->run([&] {
        std::lock_guard<std::mutex> lock(m_checks->mutex);
        // The request from SetUp and the one sent on the return to idle.
        EXPECT_EQ(m_checks->names.size(), 2u);
    });
}

TEST_F(UMSExceptionConsumerTest, WithoutTheNeedleTopWindowTheStepFailsNamingIt)
{
    // A result of its own, as m_step belongs to the consumer from SetUp. Declared outside the
    // lambda, it outlives the token that points to it.
    UMSTest::CStepResult step;
    m_ums->run([&] {
        // The consumer goes before the windows it was set up with. The old manager is reset
        // explicitly because make_unique would otherwise build the new one while the old one still
        // stood.
        m_consumer.reset();
        m_windows.reset();
        m_windows = std::make_unique<UMS::CWindowEncoderManager>(m_ums->get());
        // Lives only inside the lambda, so it is destroyed on its own thread and before TearDown
        // resets the controller log it points to.
        UMS::CExceptionConsumer consumer(m_controller.get(), 200, m_ums->get());
        EXPECT_FALSE(consumer.hasWindow());
        consumer.doInitialize(SYMI::CStepTokenPtr(new SYMI::CStepToken(&step)));
    });
    EXPECT_EQ(step.failed, 1);
}

} // namespace

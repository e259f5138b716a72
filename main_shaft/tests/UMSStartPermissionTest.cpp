// The start permission of the main drive on the virtual clock: the start lock answered with the
// running state, the start handshake confirming the start to the controller, and the
// minimum-time manager's speed limits, temporary stops and start waits with fake windows.
#include "UMSTestSupport.h"

#include "main_shaft/UMS/CDisableStartManager.h"
#include "main_shaft/UMS/CImmediatelyBeforeStartControl.h"
#include "main_shaft/UMS/CManager2Encoder.h"
#include "main_shaft/UMS/CMinTimeManager.h"
#include "main_shaft/UMS/CPositionControllerEvents.h"
#include "runtime/MSGI/CMsgTimer.h"
#include "runtime/tests/MSGITestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace
{

using UMSTest::CControllerLog;

// Runs the start lock, the start handshake and the minimum-time manager on a test thread named UMS
// and checks their answers. Other test threads play the parties that lock the start or acknowledge
// it, while fake windows and a recording controller surround the minimum-time manager. Objects are
// made, used and destroyed on their own thread through run(). Time moves only when a test steps
// the virtual clock, so answers can be compared to the millisecond, and a test must step it or
// wait for idle threads before it looks at a result.
class CResultLog : public UMSI::CMsgUMSDisableStartResult::CMsgUMSDisableStartResultReceiver
{
public:
    void receive(const UMSI::CMsgUMSDisableStartResult& message) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // State first, then the id, which the tests compare with the serial number returned by
        // send().
        m_answers.emplace_back(message.getState(), message.getId());
    }
    std::vector<std::pair<int32_t, int32_t>> take()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return std::exchange(m_answers, {});
    }

private:
    std::mutex m_mutex;
    std::vector<std::pair<int32_t, int32_t>> m_answers;
};

class UMSStartPermissionTest : public MSGITest::CMessagingFixture
{
protected:
    void SetUp() override
    {
        CMessagingFixture::SetUp();
        UMSTest::forgetPublishedStates();
        // Done before the test thread exists and before a test starts anything that is timed.
        MSGI::CMsgTimer::initTimerSlots();
        m_ums = std::make_unique<MSGITest::CTestThread>("UMS", 13);
    }

    void TearDown() override
    {
        m_ums.reset();
        CMessagingFixture::TearDown();
    }

    std::unique_ptr<MSGITest::CTestThread> m_ums;
};

TEST_F(UMSStartPermissionTest, ALockIsAnsweredWithTheRunningStateAndCountedPerSender)
{
    std::unique_ptr<UMS::CDisableStartManager> manager;
    m_ums->run([&] { manager = std::make_unique<UMS::CDisableStartManager>(); });
    MSGITest::CTestThread mac("MAC", 20);
    MSGITest::CTestThread usc("USC", 20);
    std::unique_ptr<UMSI::CMsgUMSDisableStart::CMsgUMSDisableStartSender> macLock, uscLock;
    std::unique_ptr<CResultLog> answers;
    mac.run([&] {
        macLock = std::make_unique<UMSI::CMsgUMSDisableStart::CMsgUMSDisableStartSender>();
        answers = std::make_unique<CResultLog>();
    });
    usc.run([&] {
        uscLock = std::make_unique<UMSI::CMsgUMSDisableStart::CMsgUMSDisableStartSender>();
    });
    // Asking is not neutral: when nothing holds a lock, isStartLocked() accepts the start and
    // marks it as running. The later check that expects false is therefore also what makes the
    // next lock answer 1.
    const auto isLocked = [&] {
        bool locked = false;
        m_ums->run([&] { locked = manager->isStartLocked(); });
        return locked;
    };

    // Idle: State 0 with the request's serial number; the next start is refused.
    uint32_t serial = 0;
    mac.run([&] { serial = macLock->send(true); });
    OXF::waitAllIdle();
    EXPECT_EQ(answers->take(), (std::vector<std::pair<int32_t, int32_t>>{{0, int32_t(serial)}}));
    EXPECT_TRUE(isLocked());
    // A second party locks too; the first one's release leaves the start locked, unanswered.
    usc.run([&] { (void)uscLock->send(true); });
    mac.run([&] { (void)macLock->send(false); });
    OXF::waitAllIdle();
    // The one answer belongs to the lock from USC. The release from MAC gives none, or there would
    // be two.
    EXPECT_EQ(answers->take().size(), 1u);
    EXPECT_TRUE(isLocked());
    usc.run([&] { (void)uscLock->send(false); });
    OXF::waitAllIdle();
    EXPECT_TRUE(answers->take().empty());
    // Unlocked: accepting a request makes the start run; a lock now answers State 1.
    EXPECT_FALSE(isLocked());
    mac.run([&] { serial = macLock->send(true); });
    OXF::waitAllIdle();
    EXPECT_EQ(answers->take(), (std::vector<std::pair<int32_t, int32_t>>{{1, int32_t(serial)}}));
    m_ums->run([&] { manager->clearRunning(); });
    // MAC still holds its lock from before, yet the repeated request is answered again, now with 0
    // because clearRunning() came first.
    mac.run([&] { serial = macLock->send(true); });
    OXF::waitAllIdle();
    EXPECT_EQ(answers->take(), (std::vector<std::pair<int32_t, int32_t>>{{0, int32_t(serial)}}));

    mac.run([&] {
        macLock.reset();
        answers.reset();
    });
    usc.run([&] { uscLock.reset(); });
    m_ums->run([&] { manager.reset(); });
}

class CBeforeStartPeer
    : public UMSI::CMsgUMSImmediatelyBeforeStart::CMsgUMSImmediatelyBeforeStartReceiver
{
public:
    // Counts and does not acknowledge, so the handshake stays open until the test answers for the
    // peer.
    void receive(const UMSI::CMsgUMSImmediatelyBeforeStart&) override { ++announced; }
    int announced = 0;
};

TEST_F(UMSStartPermissionTest, TheHandshakeConfirmsTheStartOnceEveryActiveReceiverAcknowledged)
{
    std::unique_ptr<CControllerLog> controller;
    std::unique_ptr<UMS::CImmediatelyBeforeStartControl> control;
    m_ums->run([&] {
        controller = std::make_unique<CControllerLog>(m_ums->get());
        control = std::make_unique<UMS::CImmediatelyBeforeStartControl>(controller.get());
    });
    const auto confirmations = [&] {
        size_t n = 0;
        // The controller's list is filled on the UMS thread, so it is read there and the count is
        // copied out.
        m_ums->run([&] { n = controller->ids.size(); });
        return n;
    };
    // Nobody interested: the Ok comes at once.
    m_ums->run([&] { control->startHandshake(); });
    OXF::waitAllIdle();
    EXPECT_EQ(confirmations(), 1u);
    m_ums->run([&] {
        EXPECT_EQ(controller->ids.back(), UMS::toConfirmStart_CPositionController_Event::Id);
    });

    MSGITest::CTestThread swc("SWC", 20);
    std::unique_ptr<CBeforeStartPeer> peer;
    swc.run([&] {
        peer = std::make_unique<CBeforeStartPeer>();
        // An inactive receiver is not waited for, and the start would be confirmed at once as
        // before.
        peer->activate();
    });
    m_ums->run([&] { control->startHandshake(); });
    OXF::waitAllIdle();
    // Still the confirmation of the first handshake; the second one is waiting for the peer.
    EXPECT_EQ(confirmations(), 1u);
    swc.run([&] {
        EXPECT_EQ(peer->announced, 1);
        peer->acknowledge();
    });
    OXF::waitAllIdle();
    EXPECT_EQ(confirmations(), 2u);
    swc.run([&] { peer.reset(); });
    m_ums->run([&] {
        // The control was given a pointer to the controller, so it goes first.
        control.reset();
        controller.reset();
    });
}

// A window as the minimum-time manager sees it, set by the test.
class CFakeWindow : public UMS::CManager2Encoder
{
public:
    CFakeWindow(unsigned long maxSpeed, bool useBrake, unsigned long minTimeUs = 0)
        : CManager2Encoder(0, 0)
    {
        set(maxSpeed, useBrake, minTimeUs);
    }
    // Changes the values without telling anyone. The manager takes them up when the test calls
    // onWindowTimeChanged(). The time is in microseconds: 100000 is 100 ms.
    void set(unsigned long maxSpeed, bool useBrake, unsigned long minTimeUs)
    {
        m_maxSpeed = maxSpeed;
        m_useBrake = useBrake;
        m_minTime = minTimeUs;
    }
    void reach(bool inWindow)
    {
        // Set before notify(), so a subscriber that asks the window during the call already finds
        // the new state.
        m_inWindow = inWindow;
        notify(inWindow, 1);
    }
    const char* getTypeName() const override { return "UMS_Window2Encoder"; }
    unsigned long getMaxSpeed() const override { return m_maxSpeed; }
    void onEdge(unsigned long, bool) override {}
    // The second argument is ignored, so a new subscriber is not called until the test uses
    // reach().
    void subscribe(UMS::CWindowCB* cb, bool) override { m_subscribers.push_back(cb); }
    void unsubscribe(UMS::CWindowCB* cb) override
    {
        m_subscribers.erase(std::find(m_subscribers.begin(), m_subscribers.end(), cb));
    }
};

class CMinTimeController : public UMS::CMinTimeManager::IController
{
public:
    void setMaxSpeedFromWindowControl(unsigned long speedRpm, bool useBrake) override
    {
        limits.emplace_back(speedRpm, useBrake);
    }
    void startAccepted() override { answers.push_back("accepted@" + now()); }
    void startRefused() override { answers.push_back("refused@" + now()); }
    // Virtual time in milliseconds, ticks times the length of a tick; an answer given after one
    // step of 10 ms reads "accepted@10".
    static std::string now() { return std::to_string(OXF::getTicks() * OXF::getTickMs()); }

    std::vector<std::pair<unsigned long, bool>> limits;
    std::vector<std::string> answers;
};

class UMSMinTimeManagerTest : public UMSStartPermissionTest
{
protected:
    void SetUp() override
    {
        UMSStartPermissionTest::SetUp();
        m_ums->run([&] {
            m_manager = std::make_unique<UMS::CMinTimeManager>(m_ums->get());
            // The controller is set before the behaviour starts, so there is someone to answer
            // from the first event on.
            m_manager->setPositionController(&m_controller);
            ASSERT_TRUE(m_manager->startBehavior());
        });
    }
    void TearDown() override
    {
        m_ums->run([&] { m_manager.reset(); });
        UMSStartPermissionTest::TearDown();
    }

    // A window gets its first subscriber and then its limit.
    void add(CFakeWindow& window)
    {
        m_ums->run([&] {
            m_manager->addWindow(&window);
            m_manager->onWindowTimeChanged(&window);
        });
    }
    // Needs at least one limit sent before, as back() on an empty vector is not allowed.
    std::pair<unsigned long, bool> lastLimit()
    {
        std::pair<unsigned long, bool> limit;
        m_ums->run([&] { limit = m_controller.limits.back(); });
        return limit;
    }
    std::vector<std::string> answers()
    {
        std::vector<std::string> out;
        // Takes the answers out, so a later empty result means no new answer since this call.
        m_ums->run([&] { out = std::exchange(m_controller.answers, {}); });
        return out;
    }
    void wantStart()
    {
        m_ums->run([&] { m_manager->wantStart(); });
    }

    // Declared before the manager, which holds a pointer to it, so it is destroyed after it.
    CMinTimeController m_controller;
    std::unique_ptr<UMS::CMinTimeManager> m_manager;
};

TEST_F(UMSMinTimeManagerTest, WithoutWindowsNoLimitAndTheStartIsAcceptedAtOnce)
{
    m_ums->run([&] { m_manager->updateSpeedLimit(); });
    // The largest signed 32-bit value stands for no limit here.
    EXPECT_EQ(lastLimit(), std::make_pair(2147483647UL, true));
    wantStart();
    OXF::stepMs(10);
    EXPECT_EQ(answers(), (std::vector<std::string>{"accepted@10"}));
}

TEST_F(UMSMinTimeManagerTest, TheSmallestLimitWinsAndALimitBelow55MakesATemporaryStop)
{
    CFakeWindow fast(300, true), slow(120, false), stop(30, true, 100000);
    add(fast);
    add(slow);
    // Speed and brake come as a pair from the window with the smallest limit: 120 and false from
    // slow, not the brake setting of fast.
    EXPECT_EQ(lastLimit(), std::make_pair(120UL, false));
    add(stop);
    // The 30 of the stop window is not passed on. It is below 55, so the shaft may approach at 55,
    // without brake, until the window is reached.
    EXPECT_EQ(lastLimit(), std::make_pair(55UL, false));
    m_ums->run([&] { EXPECT_EQ(m_manager->getTempStopCount(), 1u); });

    // The shaft reaches the stop window: held at 0 with brake for its 100 ms.
    m_ums->run([&] { stop.reach(true); });
    EXPECT_EQ(lastLimit(), std::make_pair(0UL, true));
    // A recalculation caused by another window must not lift the hold while the 100 ms are
    // running.
    m_ums->run([&] { m_manager->onWindowTimeChanged(&slow); });
    EXPECT_EQ(lastLimit(), std::make_pair(0UL, true));
    OXF::stepMs(90);
    EXPECT_EQ(lastLimit(), std::make_pair(0UL, true));
    OXF::stepMs(10);
    // 90 + 10 ms have passed, so the hold ends and the approach limit of 55 is back.
    EXPECT_EQ(lastLimit(), std::make_pair(55UL, false));

    // Its limit rises: the temporary stop goes.
    m_ums->run([&] {
        stop.set(200, true, 0);
        m_manager->onWindowTimeChanged(&stop);
        EXPECT_EQ(m_manager->getTempStopCount(), 0u);
        // The temporary stop had subscribed to the window, and it must leave no callback behind
        // when it goes.
        EXPECT_EQ(stop.getSubscriberCount(), 0u);
        // Without slow, 300 and 200 remain and the result is 200 with brake; with slow still there
        // it would be 120.
        m_manager->removeWindow(&slow);
    });
    EXPECT_EQ(lastLimit(), std::make_pair(200UL, true));
    // The calculations are timed on the framework's clock: on the virtual clock no time passes
    // inside a tick, so every run shows the same figure.
    m_ums->run([&] { EXPECT_EQ(m_manager->getLongestCalculationUs(), 0); });
}

TEST_F(UMSMinTimeManagerTest, AStartWaitsForTheLongestMinimumTimeOfTheWindowsTheShaftIsIn)
{
    // If the 9 s of outside counted, the start would be refused. The shaft is only in the first
    // window, so its 2500 us decide.
    CFakeWindow inside(2147483647, true, 2500), outside(2147483647, true, 9000000);
    add(inside);
    add(outside);
    m_ums->run([&] { inside.reach(true); });
    wantStart();
    // 2500 us are rounded up to 3 ms, so the wait is never shorter than the minimum time.
    m_ums->run([&] { EXPECT_EQ(m_manager->getWait(), 3); });
    OXF::stepMs(10);
    EXPECT_EQ(answers(), (std::vector<std::string>{"accepted@10"}));
    // A wish outside waitForStart and a cancel there are ignored.
    m_ums->run([&] { m_manager->cancelStart(); });
    OXF::stepMs(100);
    EXPECT_TRUE(answers().empty());
}

TEST_F(UMSMinTimeManagerTest, AMinimumTimeOver5sIsRefusedAfter5000msAndACancelAnswersNothing)
{
    CFakeWindow window(2147483647, true, 8000000);
    add(window);
    m_ums->run([&] { window.reach(true); });
    wantStart();
    // The 8 s are over the limit, yet the refusal is not given at once: nothing at 4990 ms, the
    // answer at 5000 ms.
    OXF::stepMs(4990);
    EXPECT_TRUE(answers().empty());
    OXF::stepMs(10);
    EXPECT_EQ(answers(), (std::vector<std::string>{"refused@5000"}));

    wantStart();
    OXF::stepMs(100);
    m_ums->run([&] { m_manager->cancelStart(); });
    // Runs well past the 5000 ms at which a wait that was still alive would have been refused.
    OXF::stepMs(6000);
    EXPECT_TRUE(answers().empty());
}

TEST_F(UMSMinTimeManagerTest, ANewMinimumTimeWhileWaitingExtendsTheWait)
{
    CFakeWindow window(2147483647, true, 100000);
    add(window);
    m_ums->run([&] { window.reach(true); });
    wantStart(); // 100 ms
    OXF::stepMs(60);
    m_ums->run([&] {
        window.set(2147483647, true, 200000);
        m_manager->onWindowTimeChanged(&window); // max(100 - 60, 200): 200 ms from now
    });
    // Now at 250 ms: the first deadline of 100 ms has passed without an answer, and the new one is
    // 60 + 200 = 260 ms.
    OXF::stepMs(190);
    EXPECT_TRUE(answers().empty());
    OXF::stepMs(10);
    EXPECT_EQ(answers(), (std::vector<std::string>{"accepted@260"}));
}

} // namespace

// The pointing message in virtual time: a receiver on its own thread that the test holds back
// (its thread busy) while the window thread sends, so pending messages fold as they would for a
// slow user interface; the sensor-change script command against the sensor message.
#include "io/PDCI/CMsgPDCPointingStateChanged.h"
#include "io/PDCI/IPointingDeviceControlMGR.h"
#include "io/PDCI/PDCIRegistration.h"
#include "io/PDOI/IPowerDownObserverMGR.h"
#include "io/UTOI/CMsgUTOSensorValueChanged.h"
#include "io/UTOI/UTOIRegistration.h"
#include "runtime/MSGI/IMsgFactory.h"
#include "scripts/tests/CMDITestSupport.h"

#include <gtest/gtest.h>

#include <future>
#include <mutex>
#include <string>
#include <vector>

namespace
{

using PDCI::CMsgPDCPointingStateChanged;

// Turns each message into one line of action, position, movement and pointer state, such as "2
// @18,25 d8,5 down". Messages arrive on the UI thread while the test's thread calls take(), hence
// the mutex.
class CPointingLog : public CMsgPDCPointingStateChanged::CMsgPDCPointingStateChangedReceiver
{
public:
    using CMsgPDCPointingStateChanged::CMsgPDCPointingStateChangedReceiver::receive;
    void receive(const CMsgPDCPointingStateChanged& m) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_lines.push_back(std::to_string(m.getAction()) + " @" + std::to_string(m.getPositionX()) +
                          "," + std::to_string(m.getPositionY()) + " d" +
                          std::to_string(m.getDeltaX()) + "," + std::to_string(m.getDeltaY()) +
                          (m.wasPointerDown() ? " down" : " up"));
    }
    // Leaves the log empty, so each check sees just the lines that arrived since the last one.
    std::vector<std::string> take()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return std::exchange(m_lines, {});
    }

private:
    std::mutex m_mutex;
    std::vector<std::string> m_lines;
};

using Sender = CMsgPDCPointingStateChanged::CMsgPDCPointingStateChangedSender;

// The sender lives on the window thread and the log on the UI thread; each is built and destroyed
// on its own thread, and so before that thread ends.
class PDCIPointing : public MSGITest::CMessagingFixture
{
protected:
    void SetUp() override
    {
        MSGITest::CMessagingFixture::SetUp();
        PDCI::registerMessageCreators();
        // The pointer state belongs to the class and outlives a test. Movement is counted from the
        // last position, which the reset puts at 0,0: a first press at 10,20 reports d10,20.
        CMsgPDCPointingStateChanged::resetPointerState();
        m_window = std::make_unique<MSGITest::CTestThread>("Win", 0);
        m_ui = std::make_unique<MSGITest::CTestThread>("UI", 5);
        m_window->run([this] { m_sender = std::make_unique<Sender>(); });
        m_ui->run([this] { m_log = std::make_unique<CPointingLog>(); });
    }
    void TearDown() override
    {
        // Delivers what is pending while the receiver still exists. A gate left closed would keep
        // the UI thread busy here, so a test that calls hold() must also call release().
        OXF::waitAllIdle();
        m_ui->run([this] { m_log.reset(); });
        m_window->run([this] { m_sender.reset(); });
        m_ui.reset();
        m_window.reset();
        CMsgPDCPointingStateChanged::resetPointerState();
        MSGITest::CMessagingFixture::TearDown();
    }

    // Sends on the window thread; with hold, the receiver's thread is kept busy until release().
    void send(int action, int x, int y)
    {
        m_window->run([&] { m_sender->send(action, 1, x, y); });
    }
    void hold()
    {
        // A promise can be set just once, so each hold needs a new one.
        m_gate = std::promise<void>();
        // Posted rather than run, because the lambda blocks until release(), which the test's
        // thread must remain free to call. The shared future keeps the lambda copyable.
        m_ui->post([gate = m_gate.get_future().share()] { gate.wait(); });
    }
    void release()
    {
        m_gate.set_value();
        OXF::waitAllIdle();
    }

    std::unique_ptr<MSGITest::CTestThread> m_window;
    std::unique_ptr<MSGITest::CTestThread> m_ui;
    std::unique_ptr<Sender> m_sender;
    std::unique_ptr<CPointingLog> m_log;
    std::promise<void> m_gate;
};

TEST_F(PDCIPointing, MovesPendingAtASlowReceiverFoldIntoOneWithTheSummedMovement)
{
    send(1, 10, 20);
    OXF::waitAllIdle();
    EXPECT_EQ(m_log->take(), (std::vector<std::string>{"1 @10,20 d10,20 down"}));

    hold();
    send(2, 12, 20);
    send(2, 15, 22);
    send(2, 18, 25);
    release();
    // From the press at 10,20 the moves are 2,0, then 3,2, then 3,3: the folded message has the
    // last position and their sum, 8,5.
    EXPECT_EQ(m_log->take(), (std::vector<std::string>{"2 @18,25 d8,5 down"}));

    // Taken: the next move is a message of its own, relative to the previous position.
    send(2, 20, 21);
    OXF::waitAllIdle();
    send(0, 20, 21);
    OXF::waitAllIdle();
    EXPECT_EQ(m_log->take(), (std::vector<std::string>{"2 @20,21 d2,-4 down", "0 @20,21 d0,0 up"}));
    EXPECT_FALSE(CMsgPDCPointingStateChanged::isPointerDown());
    EXPECT_EQ(20, CMsgPDCPointingStateChanged::getLastPositionX());
    EXPECT_EQ(21, CMsgPDCPointingStateChanged::getLastPositionY());
}

// Action 1 sets the pressed state, 0 clears it and 2 leaves it alone. The drag's two moves, 4,2
// and 2,1, lie next to each other in the queue and fold into 6,3.
TEST_F(PDCIPointing, AQuickClickBehindASlowReceiverKeepsItsOrderAndItsPressedState)
{
    hold();
    send(2, 5, 5);
    send(1, 5, 5);
    send(2, 9, 7);
    send(2, 11, 8);
    send(0, 11, 8);
    send(1, 30, 30);
    send(0, 30, 30);
    // Already up, though the receiver has seen nothing yet: sending updates the shared state. Each
    // message keeps the state of its own sending, so the drag still reads "down" below.
    EXPECT_FALSE(CMsgPDCPointingStateChanged::isPointerDown());
    release();
    // The move before the press is not folded with the drag's, and the second tap is not lost
    // in the first.
    EXPECT_EQ(m_log->take(), (std::vector<std::string>{
                                 "2 @5,5 d5,5 up",
                                 "1 @5,5 d0,0 down",
                                 "2 @11,8 d6,3 down",
                                 "0 @11,8 d0,0 up",
                                 "1 @30,30 d19,22 down",
                                 "0 @30,30 d0,0 up",
                             }));
}

TEST_F(PDCIPointing, FactoryMakesTheMessageByNameAndOtherActionsPassUnfolded)
{
    MSGI::IMessage* made =
        MSGI::IMsgFactory::getInstance().createMessage("CMsgPDCPointingStateChanged");
    ASSERT_NE(nullptr, made);
    EXPECT_STREQ("CMsgPDCPointingStateChanged", made->getName());
    made->destroyMessage();

    hold();
    // Two equal actions in a row, yet each arrives with its own movement of 1,1.
    send(7, 1, 1);
    send(7, 2, 2);
    release();
    EXPECT_EQ(m_log->take(), (std::vector<std::string>{"7 @1,1 d1,1 up", "7 @2,2 d1,1 up"}));
}

// getInstance() gives null instead of creating a manager, so users have to check the result.
TEST(PDCIManagers, WithoutAManagerUsersFindNone)
{
    EXPECT_EQ(nullptr, PDCI::IPointingDeviceControlMGR::getInstance());
    EXPECT_EQ(nullptr, PDOI::IPowerDownObserverMGR::getInstance());
}

using namespace CMDITest;

// Runs a script command against sensor messages from another thread. CLog gives "=S" for success,
// "=F" for failure and an empty string while the command waits.
class UTOICommand : public CMDIFixture
{
protected:
    void SetUp() override
    {
        CMDIFixture::SetUp();
        UTOI::registerMessageCreators();
        UTOI::registerCommandCreators();
        // The class keeps the last value, and a new check looks at it first, so one left by an
        // earlier test could decide the result. After the reset it counts as not set.
        UTOI::CMsgUTOSensorValueChanged::resetLastNewValue();
        m_sensor = std::make_unique<MSGITest::CTestThread>("Sensor", 5);
        m_sensor->run([this] { m_sender = std::make_unique<SensorSender>(); });
    }
    void TearDown() override
    {
        OXF::waitAllIdle();
        m_sensor->run([this] { m_sender.reset(); });
        m_sensor.reset();
        CMDIFixture::TearDown();
    }
    void startCheck(bool expected, int32_t timeoutMs)
    {
        const std::string body = "<TimeoutMs>" + std::to_string(timeoutMs) +
                                 "</TimeoutMs><UTOSensorValueSet>" + std::to_string(expected) +
                                 "</UTOSensorValueSet>";
        // On failure ASSERT_NE leaves this method but not the calling test. The bool stands in the
        // script as 1 or 0.
        ASSERT_NE(nullptr, start(script(element("CCmdUTOCheckSensorValueChanged", body), 1)));
        OXF::waitAllIdle();
    }
    void sensor(uint32_t value)
    {
        m_sensor->run([&] { m_sender->send(value); });
        OXF::waitAllIdle();
    }

    using SensorSender = UTOI::CMsgUTOSensorValueChanged::CMsgUTOSensorValueChangedSender;
    std::unique_ptr<MSGITest::CTestThread> m_sensor;
    std::unique_ptr<SensorSender> m_sender;
};

TEST_F(UTOICommand, NotSetSucceedsAtOnceSetTimesOutAfterItsTime)
{
    startCheck(false, 500);
    EXPECT_EQ(CLog::take(), "=S");

    startCheck(true, 500);
    sensor(0); // no match: still waiting
    // 490 ms falls short of the 500 ms limit; the further 20 ms pass it.
    OXF::stepMs(490);
    EXPECT_EQ(CLog::take(), "");
    OXF::stepMs(20);
    EXPECT_EQ(CLog::take(), "=F");
    EXPECT_EQ(0, UTOI::CMsgUTOSensorValueChanged::getReceiverCount());
}

TEST_F(UTOICommand, WithoutTimeoutItWaitsForAMatchingValueAndTheLastValueDecidesNextTime)
{
    startCheck(true, 0);
    OXF::stepMs(60000);
    sensor(0);
    EXPECT_EQ(CLog::take(), "");
    // 3 counts as set, so the match is not a comparison with 1; the value itself is kept as 3.
    sensor(3);
    EXPECT_EQ(CLog::take(), "=S");
    EXPECT_EQ(3u, UTOI::CMsgUTOSensorValueChanged::getLastNewValue());

    startCheck(true, 100);
    // Needs no new message, since the stored 3 already matches. The same 3 does not match false,
    // so the next check waits for the 0.
    EXPECT_EQ(CLog::take(), "=S");
    startCheck(false, -1);
    sensor(0);
    EXPECT_EQ(CLog::take(), "=S");
}

} // namespace

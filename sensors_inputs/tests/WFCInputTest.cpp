// The wireless pedal's input and connection points: the wired scale a position reads, the snap
// zone, the clamp, the receive timeout on the virtual clock that disarms a pressed pedal until a
// 0, and reads from a polling thread while positions arrive (run under ThreadSanitizer too).
#include "io/IOP/CIOPointMGR.h"
#include "runtime/tests/MSGITestSupport.h"
#include "sensors_inputs/WFC/CWirelessFootControlConnection.h"
#include "sensors_inputs/WFC/CWirelessFootControlInput.h"
#include "sensors_inputs/WFCI/CMsgWFCAcceptNewFootControl.h"
#include "sensors_inputs/WFCI/CMsgWFCNewFootControlPedalPressed.h"
#include "sensors_inputs/tests/SensorsInputsTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace WFCInput
{

using WFC::CWirelessFootControlInput;

class WFCInputTest : public MSGITest::CMessagingFixture
{
protected:
    void SetUp() override
    {
        CMessagingFixture::SetUp();
        m_wfc = std::make_unique<MSGITest::CTestThread>("WFC", 12);
        m_wfc->run([this] {
            m_input = std::make_unique<CWirelessFootControlInput>();
            CWirelessFootControlInput::SConfiguration c;
            c.wirelessBackward = 80;
            c.fcBackward = 15;
            c.wirelessOffset = 100;
            c.wirelessOffsetDelta = 10;
            c.wirelessDelta = 400;
            c.fcOffset = 20;
            ASSERT_TRUE(m_input->setConfiguration(c));
        });
    }

    void TearDown() override
    {
        m_wfc->run([this] { m_input.reset(); });
        m_wfc.reset();
        CMessagingFixture::TearDown();
    }

    void position(uint32_t value)
    {
        m_wfc->run([&] { m_input->setWirelessPosition(value); });
    }

    int read()
    {
        int value = -1;
        EXPECT_TRUE(m_input->read(value, 5));
        return value;
    }

    std::unique_ptr<MSGITest::CTestThread> m_wfc;
    std::unique_ptr<CWirelessFootControlInput> m_input;
};

// Heel range 40..80 reads FCBackward 15; the snap zone 90..99 reads as 100; the forward range
// reads 20 + trunc((p - 100) x 101 / 400): 300 -> 20 + trunc(200 x 0.2525) = 70, 500 -> 121.
TEST_F(WFCInputTest, APositionReadsOnTheWiredFootControlsScale)
{
    struct CRow
    {
        uint32_t position;
        int value;
        uint32_t positionAfter;
    } rows[] = {
        {0, 0, 0},      {39, 0, 39},     {40, 15, 40},    {60, 15, 60},  {80, 15, 80},
        {85, 0, 85},    {89, 0, 89},     {90, 20, 100},   {99, 20, 100}, {100, 20, 100},
        {300, 70, 300}, {500, 121, 500}, {900, 121, 500},
    };
    for (const CRow& row : rows)
    {
        position(row.position);
        EXPECT_EQ(read(), row.value) << "position " << row.position;
        EXPECT_EQ(m_input->getPosition(), row.positionAfter) << "position " << row.position;
    }
    EXPECT_EQ(m_input->getRangeMin(), 0u);
    EXPECT_EQ(m_input->getRangeMax(), 185u);
}

// 2000 ms without a position with the pedal pressed: 0 and disarmed. Unarmed, only a clamped
// position beyond the forward range is taken; a 0 arms it again (the position stays), and the
// next position counts. A released pedal's timeout disarms nothing.
TEST_F(WFCInputTest, AfterTheReceiveTimeoutAPressedPedalCountsOnlyAfterAZero)
{
    position(300);
    OXF::stepMs(1990);
    EXPECT_EQ(read(), 70);
    position(300);
    OXF::stepMs(1990);
    EXPECT_EQ(read(), 70) << "each position restarts the timeout";
    OXF::stepMs(10);
    OXF::waitAllIdle();
    EXPECT_EQ(read(), 0);
    EXPECT_FALSE(m_input->isArmed());
    position(300);
    EXPECT_EQ(read(), 0);
    position(900);
    EXPECT_EQ(read(), 121) << "clamped, taken even unarmed";
    position(0);
    EXPECT_TRUE(m_input->isArmed());
    EXPECT_EQ(read(), 121);
    position(300);
    EXPECT_EQ(read(), 70);
    position(0);
    OXF::stepMs(2000);
    OXF::waitAllIdle();
    EXPECT_TRUE(m_input->isArmed());
    m_wfc->run([this] { m_input->resetPosition(); });
    EXPECT_EQ(read(), 0);
}

TEST_F(WFCInputTest, AForwardRangeOfNoWidthIsRefused)
{
    CWirelessFootControlInput::SConfiguration c;
    c.wirelessDelta = 0;
    EXPECT_EQ(CWirelessFootControlInput::checkConfiguration(c), "WirelessDelta 0 must be above 0");
    m_wfc->run([&] { EXPECT_FALSE(m_input->setConfiguration(c)); });
    EXPECT_EQ(m_input->getConfiguration().wirelessDelta, 400u);
}

// A poller reads while positions arrive on the wireless thread: every value read is one the
// positions give (0, 15, 20 or 70), never a torn or stale mixture.
TEST_F(WFCInputTest, ReadsFromAPollingThreadSeeOnlyWholePositions)
{
    std::atomic<bool> stop{false};
    std::set<int> seen;
    std::thread poller([&] {
        while (!stop.load())
        {
            int value = -1;
            m_input->read(value, 1);
            seen.insert(value);
        }
    });
    m_wfc->run([this] {
        for (int i = 0; i < 2000; ++i)
            m_input->setWirelessPosition(static_cast<uint32_t>(i % 4 == 0   ? 0
                                                               : i % 4 == 1 ? 60
                                                               : i % 4 == 2 ? 95
                                                                            : 300));
    });
    stop.store(true);
    poller.join();
    for (int value : seen)
        EXPECT_TRUE(value == 0 || value == 15 || value == 20 || value == 70) << value;
}

TEST(WFCConnection, AlwaysConnectedAndRegisteredUnderItsNameWhileItLives)
{
    IOPI::IIOPointMGR::setInstance(new IOP::CIOPointMGR());
    {
        WFC::CWirelessFootControlConnection connection;
        IOPI::IDigitalInput* point = IOPI::IDigitalInput::castFrom(
            IOPI::IIOPointMGR::getInstance()->getIOPoint("diWirelessFootControlConnection"));
        ASSERT_EQ(point, &connection);
        int value = 0;
        EXPECT_TRUE(point->read(value));
        EXPECT_EQ(value, 1);
        EXPECT_EQ(point->getRangeMin(), 0u);
        EXPECT_EQ(point->getRangeMax(), 1u);
        EXPECT_FALSE(point->setInterruptCB(nullptr));
    }
    EXPECT_EQ(IOPI::IIOPointMGR::getInstance()->getIOPoint("diWirelessFootControlConnection"),
              nullptr);
    IOPI::IIOPointMGR::deleteInstance();
}

// The pairing dialogue's messages carry their ID (and the acceptance) to a receiver on another
// thread.
TEST_F(WFCInputTest, PairingMessagesCarryTheirIdAndAcceptance)
{
    using WFCI::CMsgWFCAcceptNewFootControl;
    using WFCI::CMsgWFCNewFootControlPedalPressed;
    struct CLog : CMsgWFCAcceptNewFootControl::CMsgWFCAcceptNewFootControlReceiver,
                  CMsgWFCNewFootControlPedalPressed::CMsgWFCNewFootControlPedalPressedReceiver
    {
        using CMsgWFCAcceptNewFootControl::CMsgWFCAcceptNewFootControlReceiver::receive;
        using CMsgWFCNewFootControlPedalPressed::CMsgWFCNewFootControlPedalPressedReceiver::receive;
        void receive(const CMsgWFCAcceptNewFootControl& m) override
        {
            lines.add("accept " + m.getID() + (m.getAccept() ? " yes" : " no"));
        }
        void receive(const CMsgWFCNewFootControlPedalPressed& m) override
        {
            lines.add("pressed " + m.getID());
        }
        SensorsInputsTest::CLines lines;
    };
    MSGITest::CTestThread ui("UI", 20);
    std::unique_ptr<CLog> log;
    ui.run([&] { log = std::make_unique<CLog>(); });
    m_wfc->run([] {
        CMsgWFCAcceptNewFootControl::CMsgWFCAcceptNewFootControlSender accept;
        CMsgWFCNewFootControlPedalPressed::CMsgWFCNewFootControlPedalPressedSender pressed;
        pressed.send(std::string("\x01\x02\x03\x04\x05"));
        accept.send(std::string("AB"), true);
    });
    OXF::waitAllIdle();
    EXPECT_EQ(log->lines.take(),
              (std::vector<std::string>{"pressed \x01\x02\x03\x04\x05", "accept AB yes"}));
    ui.run([&] { log.reset(); });
}

} // namespace WFCInput

// The two manual increment encoders on the real message bus in virtual time: a panel turn
// reaches only the subscribers of its encoder's code, the manager finds its encoders by code,
// and a turn that finds the pool without its reserve is dropped and traced.
#include "runtime/MSBI/CMsgSimEncoderValueChanged.h"
#include "runtime/MSGI/CMsgPtr.h"
#include "sensors_inputs/MIEI/MIEIRegistration.h"
#include "sensors_inputs/MIES/CManualIncrementEncoder.h"
#include "sensors_inputs/MIES/CManualIncrementEncoderMGR.h"
#include "sensors_inputs/tests/SensorsInputsTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

using MIEI::CMsgMIEEncoderValueChanged;
using SensorsInputsTest::CEncoderLog;
using EncoderLines = std::vector<std::string>;

// Drives the input manager through a fixture: turn() plays a panel message, and CEncoderLog
// subscribers record what comes out as lines of code, delta and a third number. The tests read a
// log with take(), which also empties it, so each expectation covers only the turns since the
// previous take() on that log.
class MIEEncoder : public SensorsInputsTest::TInputFixture<MIES::CManualIncrementEncoderMGR>
{
protected:
    void SetUp() override
    {
        MIEI::registerMessageCreators();
        TInputFixture::SetUp();
    }

    void turn(uint16_t code, int32_t delta)
    {
        panel(new MSBI::CMsgSimEncoderValueChanged(code, delta));
    }

    CEncoderLog& subscriber(int32_t code)
    {
        CEncoderLog& log = makeLog<CEncoderLog>();
        // The lambda holds references to the parameter and the log, so it must have run before
        // this method returns.
        onSubscribers([&] { log.registerCode(code, true); });
        return log;
    }

    MIES::CManualIncrementEncoder* encoder(uint16_t code)
    {
        // Null both when the manager has no encoder for the code and when the one found is of
        // another class.
        return dynamic_cast<MIES::CManualIncrementEncoder*>(m_input->getEncoder(code));
    }
};

TEST_F(MIEEncoder, ATurnReachesOnlyTheSubscribersOfItsEncodersCode)
{
    CEncoderLog& code1 = subscriber(1);
    CEncoderLog& code2 = subscriber(2);

    turn(2, -3);
    EXPECT_EQ(code2.lines.take(), EncoderLines{"2 -3 96"});
    EXPECT_EQ(code1.lines.take(), EncoderLines{});

    // Code 7 belongs to neither subscriber, so both logs must stay empty.
    turn(7, 5);
    EXPECT_EQ(code1.lines.take(), EncoderLines{});
    EXPECT_EQ(code2.lines.take(), EncoderLines{});

    turn(1, 12);
    EXPECT_EQ(code1.lines.take(), EncoderLines{"1 12 96"});

    // Unsubscribed, the last subscriber of its code takes the code's entry with it.
    onSubscribers([&] { code2.registerCode(2, false); });
    EXPECT_FALSE(CMsgMIEEncoderValueChanged::hasSubscriptionEntry(2));
    turn(2, 1);
    EXPECT_EQ(code2.lines.take(), EncoderLines{});
}

TEST_F(MIEEncoder, TheManagerMakesEncodersOneAndTwoAndFindsThemByCode)
{
    EXPECT_STREQ("MIE", m_input->getName());
    EXPECT_EQ(11u, m_input->getPriority());
    ASSERT_NE(nullptr, encoder(1));
    ASSERT_NE(nullptr, encoder(2));
    EXPECT_NE(encoder(1), encoder(2));
    EXPECT_EQ(1, encoder(1)->getCode());
    EXPECT_EQ(2, encoder(2)->getCode());
    // Asked of the manager directly: through encoder() a null could also mean a failed cast.
    EXPECT_EQ(nullptr, m_input->getEncoder(3));
    for (uint16_t code : {1, 2})
    {
        EXPECT_STREQ("MIES::CManualIncrementEncoder", encoder(code)->getName());
        EXPECT_TRUE(encoder(code)->isIn("initialized"));
        EXPECT_TRUE(encoder(code)->isRegistered());
    }

    CEncoderLog& code1 = subscriber(1);
    onInputThread([this] {
        // A failing ASSERT_TRUE leaves only this lambda, not the test; the checks below would
        // still run.
        for (uint16_t code : {1, 2})
            ASSERT_TRUE(encoder(code)->send(new MIES::evMIESPrepareTerminate({})));
    });
    // send() only hands the event over; the states are read once the threads have processed it.
    OXF::waitAllIdle();
    for (uint16_t code : {1, 2})
    {
        EXPECT_TRUE(encoder(code)->isIn("uninitialized"));
        EXPECT_FALSE(encoder(code)->isRegistered());
    }
    // The log is still subscribed to code 1, so its silence comes from the encoder having
    // unregistered.
    turn(1, 4);
    EXPECT_EQ(code1.lines.take(), EncoderLines{}) << "off the bus";
}

TEST_F(MIEEncoder, WithTwoFreeEncoderMessagesATurnIsDroppedAndTraced)
{
    CEncoderLog& code1 = subscriber(1);
    CMemoryPool& pool = CMsgMIEEncoderValueChanged::getMemoryPool();
    // The count of 14 below rests on a full pool: 16 - 14 leaves exactly the limit of 2.
    ASSERT_EQ(16, pool.getFreeCount());
    // Each pointer keeps its message alive, and with it a pool block, until it is removed from the
    // vector.
    std::vector<MSGI::CMsgPtr<CMsgMIEEncoderValueChanged>> held;
    for (int i = 0; i < 14; ++i)
        held.emplace_back(new CMsgMIEEncoderValueChanged(9, 0, 96));

    SensorsInputsTest::CWarningCapture warnings("CMsgMIEEncoderValueChanged");
    turn(1, 2);
    turn(1, 3);
    EXPECT_EQ(code1.lines.take(), EncoderLines{});
    // The first drop of a run is told, then the 10th, 100th ...
    EXPECT_EQ(warnings.take(),
              EncoderLines{"CMsgMIEEncoderValueChanged for code 1 dropped: pool "
                           "\"CMsgMIEEncoderValueChanged\" has 2 free blocks, limit 2 (1 dropped "
                           "in a row)"});

    // Frees one block: with 3 free, above the limit of 2, the next turn gets through.
    held.pop_back();
    turn(1, 4);
    EXPECT_EQ(code1.lines.take(), EncoderLines{"1 4 96"});
}

} // namespace

// The upper shaft security's two messages: the last delivered value of each class, readable from
// any thread, and the activation request sent only when it changes.
#include "runtime/tests/MSGITestSupport.h"
#include "upper_shaft/USSI/CMsgUSSSet.h"
#include "upper_shaft/USSI/CMsgUSSState.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

namespace
{

// Values arrive in receive() on the thread that runs the receiver while the test body calls take()
// from its own, so both lock the mutex before touching the vector.
template <class Msg> class CValueLog : public MSGI::TMsgReceiver<Msg>
{
public:
    void receive(const Msg& message) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // One log serves both message classes: the branch is chosen at compile time per Msg, and
        // the other is discarded, so a message needs only one of the two getters.
        if constexpr (requires { message.getActive(); })
        {
            m_values.push_back(message.getActive());
        }
        else
        {
            m_values.push_back(message.getActivate());
        }
    }
    std::vector<bool> take()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Taking also empties the log, so a second call returns only what arrived since the first.
        return std::exchange(m_values, {});
    }

private:
    std::mutex m_mutex;
    std::vector<bool> m_values;
};

class USSIMessagesTest : public MSGITest::CMessagingFixture
{
};

TEST_F(USSIMessagesTest, TheStateIsSentEveryTimeAndItsLastValueKept)
{
    MSGITest::CTestThread uss("USS", 20);
    MSGITest::CTestThread ums("UMS", 13);
    std::unique_ptr<USSI::CMsgUSSState::CMsgUSSStateSender> sender;
    std::unique_ptr<CValueLog<USSI::CMsgUSSState>> log;
    uss.run([&] { sender = std::make_unique<USSI::CMsgUSSState::CMsgUSSStateSender>(); });
    ums.run([&] { log = std::make_unique<CValueLog<USSI::CMsgUSSState>>(); });
    EXPECT_FALSE(USSI::CMsgUSSState::getLastActive());
    uss.run([&] {
        (void)sender->send(true);
        (void)sender->send(true);
    });
    // Sending does not wait for the receiver; the log is complete only once all threads are idle.
    OXF::waitAllIdle();
    EXPECT_TRUE(USSI::CMsgUSSState::getLastActive());
    EXPECT_EQ(log->take(), (std::vector<bool>{true, true}));
    // This also leaves the stored value false, as the check at the start expects should the test
    // run again in the same process.
    uss.run([&] { (void)sender->send(false); });
    OXF::waitAllIdle();
    EXPECT_FALSE(USSI::CMsgUSSState::getLastActive());
    // Without these resets the sender and log would be destroyed on the test's thread at scope
    // end, not on the threads that created them.
    uss.run([&] { sender.reset(); });
    ums.run([&] { log.reset(); });
}

TEST_F(USSIMessagesTest, TheActivationRequestIsSentOnlyWhenItChanges)
{
    MSGITest::CTestThread ums("UMS", 13);
    MSGITest::CTestThread uss("USS", 20);
    std::unique_ptr<USSI::CMsgUSSSet::CMsgUSSSetSender> sender;
    std::unique_ptr<CValueLog<USSI::CMsgUSSSet>> log;
    ums.run([&] { sender = std::make_unique<USSI::CMsgUSSSet::CMsgUSSSetSender>(); });
    uss.run([&] { log = std::make_unique<CValueLog<USSI::CMsgUSSSet>>(); });
    std::vector<uint32_t> serials;
    // The four sends run back to back with no idle wait, so the third must be suppressed even if
    // the log has not yet received the second.
    ums.run([&] {
        serials.push_back(sender->send(false)); // the last value starts false: nothing
        serials.push_back(sender->send(true));
        serials.push_back(sender->send(true));
        serials.push_back(sender->send(false));
    });
    OXF::waitAllIdle();
    // A serial of 0 means nothing was sent: false, true, true, false against a stored false sends
    // only the second and fourth, hence the log's {true, false}.
    EXPECT_EQ(serials[0], 0u);
    EXPECT_NE(serials[1], 0u);
    EXPECT_EQ(serials[2], 0u);
    EXPECT_NE(serials[3], 0u);
    EXPECT_EQ(log->take(), (std::vector<bool>{true, false}));
    EXPECT_FALSE(USSI::CMsgUSSSet::getLastActivate());
    ums.run([&] { sender.reset(); });
    uss.run([&] { log.reset(); });
}

} // namespace

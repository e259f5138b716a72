// The service test messages: their value texts, the last delivered response, and creation by
// class name after registration.
#include "runtime/tests/MSGITestSupport.h"

#include "runtime/MSGI/IMsgFactory.h"
#include "service_mode/SRCI/CMsgSRCTestCommand.h"
#include "service_mode/SRCI/CMsgSRCTestResponse.h"
#include "service_mode/SRCI/CMsgSRCTestUserConfirmed.h"
#include "service_mode/SRCI/SRCIRegistration.h"

#include <memory>

namespace
{

using MSGITest::CTestThread;

class SRCIMessages : public MSGITest::CMessagingFixture
{
};

TEST_F(SRCIMessages, ValuesHaveTheirTexts)
{
    EXPECT_STREQ("Start", SRCI::CMsgSRCTestCommand::getValueText(0));
    EXPECT_STREQ("Step", SRCI::CMsgSRCTestCommand::getValueText(1));
    EXPECT_STREQ("Stop", SRCI::CMsgSRCTestCommand::getValueText(2));
    EXPECT_STREQ("Not yet started", SRCI::CMsgSRCTestResponse::getValueText(0));
    EXPECT_STREQ("Stepping", SRCI::CMsgSRCTestResponse::getValueText(2));
    EXPECT_STREQ("Failed", SRCI::CMsgSRCTestResponse::getValueText(4));
    EXPECT_STREQ("OK", SRCI::CMsgSRCTestUserConfirmed::getValueText(0));
    EXPECT_STREQ("Cancelled", SRCI::CMsgSRCTestUserConfirmed::getValueText(1));
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(SRCI::CMsgSRCTestResponse::getValueText(5),
                 "CMsgSRCTestResponse\\.cpp:[0-9]+\\) response >= 0 && response < 5");
}

// A receiver that only counts.
class CResponseCounter : public SRCI::CMsgSRCTestResponse::CMsgSRCTestResponseReceiver
{
public:
    void receive(const SRCI::CMsgSRCTestResponse&) override { ++count; }
    std::atomic<int> count{0};
};

TEST_F(SRCIMessages, TheLastDeliveredResponseIsKeptForTheClass)
{
    CTestThread sender("sender", 1), receiver("receiver", 1);
    std::unique_ptr<CResponseCounter> counter;
    receiver.run([&] { counter = std::make_unique<CResponseCounter>(); });
    sender.run([] {
        SRCI::CMsgSRCTestResponse::CMsgSRCTestResponseSender responses;
        responses.send(SRCI::eSRCTestResponseFailed);
        responses.send(SRCI::eSRCTestResponsePassed);
    });
    OXF::waitAllIdle();
    EXPECT_EQ(2, counter->count.load());
    EXPECT_EQ(SRCI::eSRCTestResponsePassed, SRCI::CMsgSRCTestResponse::getLastResponse());
    receiver.run([&] { counter.reset(); });
}

TEST_F(SRCIMessages, RegisteredClassesAreMadeByName)
{
    SRCI::registerMessageCreators();
    for (const char* name :
         {"CMsgSRCTestCommand", "CMsgSRCTestResponse", "CMsgSRCTestUserConfirmed"})
    {
        MSGI::IMessage* message =
            MSGI::IMsgFactory::IMsgFactoryNotPooled::getInstance().createMessage(name);
        ASSERT_NE(nullptr, message) << name;
        EXPECT_STREQ(name, message->getName());
        message->destroyMessage();
    }
}

} // namespace

// The service test messages: their value texts and send traces, the last delivered response,
// and creation by class name after registration.
#include "runtime/tests/MSGITestSupport.h"
#include "service_mode/tests/SRCTraceLines.h"

#include "runtime/MSGI/IMsgFactory.h"
#include "service_mode/SRCI/CMsgSRCTestCommand.h"
#include "service_mode/SRCI/CMsgSRCTestResponse.h"
#include "service_mode/SRCI/CMsgSRCTestUserConfirmed.h"
#include "service_mode/SRCI/SRCIRegistration.h"

#include <memory>
#include <string>
#include <vector>

namespace
{

using MSGITest::CTestThread;

// The tests use the three service test messages directly, without scripts or the bus. Senders and
// receivers live on named test threads, and a test waits for idle before it looks at traces or
// counts. Trace levels and the last response are state of the message classes, shared by all their
// senders.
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
    // The response table has five texts, 0 to 4, so 5 is the first value refused. Here an outside
    // value ends the process, whereas the send trace writes it as a number.
    EXPECT_DEATH(SRCI::CMsgSRCTestResponse::getValueText(5),
                 "CMsgSRCTestResponse\\.cpp:[0-9]+\\) response >= 0 && response < 5");
}

// Raises the zones of the three channels to Info while it lives.
class CInfoChannels
{
public:
    CInfoChannels()
    {
        for (TCSI::CTraceZone* zone : zones())
            zone->setLevel(TCSI::eInfo);
    }
    ~CInfoChannels()
    {
        for (TCSI::CTraceZone* zone : zones())
            zone->resetLevel();
    }

private:
    // Constructor and destructor use this one list, so exactly the zones that were raised are
    // reset.
    static std::vector<TCSI::CTraceZone*> zones()
    {
        return {&SRCI::CMsgSRCTestCommand::getStaticChannel().getZone(),
                &SRCI::CMsgSRCTestResponse::getStaticChannel().getZone(),
                &SRCI::CMsgSRCTestUserConfirmed::getStaticChannel().getZone()};
    }
};

// The tail of a send line from its " >>> " on, with the sender's name left out.
std::string sendTail(const std::string& line)
{
    const size_t arrow = line.find(" >>> ");
    if (arrow == std::string::npos)
        return "no send header: " + line;
    // The search starts at the arrow because the line's head also ends in a colon. For example, "Z
    // 4 1: a >>> b: M: Step" becomes "Z 4 1: M: Step": the head up to the first colon, then what
    // follows the name.
    const size_t name = line.find(": ", arrow);
    return line.substr(0, line.find(':')) + ":" + line.substr(name + 1);
}

TEST_F(SRCIMessages, SendTracesEndInTheTextOfTheValue)
{
    SRCTest::CTraceLines trace;
    // Declared after the trace collector, so the levels are reset before the collector goes away.
    CInfoChannels info;
    CTestThread sender("sender", 1);
    // The three senders are made, used and destroyed on the sender thread.
    sender.run([] {
        SRCI::CMsgSRCTestCommand::CMsgSRCTestCommandSender commands;
        SRCI::CMsgSRCTestResponse::CMsgSRCTestResponseSender responses;
        SRCI::CMsgSRCTestUserConfirmed::CMsgSRCTestUserConfirmedSender confirmations;
        commands.send(SRCI::eSRCTestCommandStep);
        responses.send(SRCI::eSRCTestResponseStepping);
        confirmations.send(SRCI::eSRCTestConfirmationCancelled);
        // A value from a bus peer outside the table is traced as its number.
        commands.send(9);
    });
    OXF::waitAllIdle();
    // Zone, level Info (4) and channel Default (1), then the send header and the value's text.
    const char* const expected[] = {
        "CMsgSRCTestCommand 4 1: CMsgSRCTestCommand: Step",
        "CMsgSRCTestResponse 4 1: CMsgSRCTestResponse: Stepping",
        "CMsgSRCTestUserConfirmed 4 1: CMsgSRCTestUserConfirmed: Cancelled",
    };
    std::vector<std::string> sends;
    for (const std::string& line : trace.take(""))
    {
        // Only lines with the arrow are send lines; others captured at this level are left out of
        // the count.
        if (line.find(" >>> ") != std::string::npos)
            sends.push_back(sendTail(line));
    }
    // This has to be an ASSERT, as the lines below index up to sends[3]. The four are the three
    // named values and the 9.
    ASSERT_EQ(4u, sends.size());
    // One thread sent the messages one after another and the trace is written while sending, so
    // the lines stand in the order of the calls.
    for (size_t n = 0; n < 3; ++n)
        EXPECT_EQ(expected[n], sends[n]);
    EXPECT_EQ("CMsgSRCTestCommand 4 1: CMsgSRCTestCommand: 9", sends[3]);
}

// A receiver that only counts.
class CResponseCounter : public SRCI::CMsgSRCTestResponse::CMsgSRCTestResponseReceiver
{
public:
    void receive(const SRCI::CMsgSRCTestResponse&) override { ++count; }
    // Atomic because the test thread reads the count while receive may run on another thread.
    std::atomic<int> count{0};
};

TEST_F(SRCIMessages, TheLastDeliveredResponseIsKeptForTheClass)
{
    CTestThread sender("sender", 1), receiver("receiver", 1);
    std::unique_ptr<CResponseCounter> counter;
    // The counter must exist before the first send, or it would miss a response. It is made on the
    // receiver thread and reset there at the end, while that thread still lives.
    receiver.run([&] { counter = std::make_unique<CResponseCounter>(); });
    sender.run([] {
        SRCI::CMsgSRCTestResponse::CMsgSRCTestResponseSender responses;
        responses.send(SRCI::eSRCTestResponseFailed);
        responses.send(SRCI::eSRCTestResponsePassed);
    });
    OXF::waitAllIdle();
    EXPECT_EQ(2, counter->count.load());
    // Both responses reached the counter, but the class keeps only the later one: Passed replaced
    // Failed.
    EXPECT_EQ(SRCI::eSRCTestResponsePassed, SRCI::CMsgSRCTestResponse::getLastResponse());
    receiver.run([&] { counter.reset(); });
}

TEST_F(SRCIMessages, RegisteredClassesAreMadeByName)
{
    // The factory finds a class by its name only once its creator is registered, so this comes
    // before the loop.
    SRCI::registerMessageCreators();
    for (const char* name :
         {"CMsgSRCTestCommand", "CMsgSRCTestResponse", "CMsgSRCTestUserConfirmed"})
    {
        MSGI::IMessage* message =
            MSGI::IMsgFactory::IMsgFactoryNotPooled::getInstance().createMessage(name);
        // ASSERT stops the test before a null message would be used in the next line.
        ASSERT_NE(nullptr, message) << name;
        EXPECT_STREQ(name, message->getName());
        // The test holds the created message itself and never sends it, so it has to destroy it
        // here.
        message->destroyMessage();
    }
}

} // namespace

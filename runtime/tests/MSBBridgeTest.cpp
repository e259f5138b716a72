// The bridge between the bus and the typed channels of the service test messages: each of the
// three kinds crosses from either side exactly once, and no receiver on either side gets a
// message twice.
#include "MSBTestSupport.h"

#include "runtime/MSBI/CMsgPTUserConfirmed.h"
#include "runtime/MSBI/CMsgSrcCommand.h"
#include "runtime/MSBI/CMsgSrcResponse.h"
#include "service_mode/SRCI/CMsgSRCTestCommand.h"
#include "service_mode/SRCI/CMsgSRCTestResponse.h"
#include "service_mode/SRCI/CMsgSRCTestUserConfirmed.h"

#include <memory>

namespace
{

using MSBTest::CBusLog;
using MSGITest::CTestThread;

class MSBBridge : public MSBTest::CBusFixture
{
};

// A bus handler of the three ids: logs "bus:Name=value".
class CBusSide : public MSBI::CMsgHandler
{
public:
    // The ids are set before the test registers the handler, so it is ready for its three kinds
    // from the first message on.
    explicit CBusSide(CBusLog& log) : m_log(log)
    {
        setSubscription(MSBI::CMsgSrcCommand::ID, true);
        setSubscription(MSBI::CMsgSrcResponse::ID, true);
        setSubscription(MSBI::CMsgPTUserConfirmed::ID, true);
    }
    const char* getName() const override { return "CBusSide"; }
    // Double dispatch: the message calls back the handle overload for its own type, so no switch
    // over the ids is needed.
    void dispatchMsg(MSBI::IMsg& message) override { message.dispatch(*this); }
    void handle(MSBI::CMsgSrcCommand& m) override { add(m, m.getCommand()); }
    void handle(MSBI::CMsgSrcResponse& m) override { add(m, m.getResponse()); }
    void handle(MSBI::CMsgPTUserConfirmed& m) override { add(m, m.getConfirmation()); }

private:
    void add(MSBI::IMsg& m, int32_t value)
    {
        // The prefix tells the two sides apart in the shared log, where entries from several
        // threads end up together.
        m_log.add(std::string("bus:") + m.getName() + "=" + std::to_string(value));
    }
    CBusLog& m_log;
};

// Receivers and senders of the three typed messages on one test thread: logs "channel:Name=value".
class CChannelSide : public SRCI::CMsgSRCTestCommand::CMsgSRCTestCommandReceiver,
                     public SRCI::CMsgSRCTestResponse::CMsgSRCTestResponseReceiver,
                     public SRCI::CMsgSRCTestUserConfirmed::CMsgSRCTestUserConfirmedReceiver
{
public:
    // Each receiver is told which sender belongs to this object, so that its own sends do not come
    // back to it. The calls are qualified because all three bases bring a setOwnSender.
    explicit CChannelSide(CBusLog& log) : m_log(log)
    {
        SRCI::CMsgSRCTestCommand::CMsgSRCTestCommandReceiver::setOwnSender(&commandSender);
        SRCI::CMsgSRCTestResponse::CMsgSRCTestResponseReceiver::setOwnSender(&responseSender);
        SRCI::CMsgSRCTestUserConfirmed::CMsgSRCTestUserConfirmedReceiver::setOwnSender(
            &confirmationSender);
    }
    void receive(const SRCI::CMsgSRCTestCommand& m) override { add(m, m.getCommand()); }
    void receive(const SRCI::CMsgSRCTestResponse& m) override { add(m, m.getResponse()); }
    void receive(const SRCI::CMsgSRCTestUserConfirmed& m) override { add(m, m.getConfirmation()); }

    // Public, so that a test can send through them from the thread the object lives on.
    SRCI::CMsgSRCTestCommand::CMsgSRCTestCommandSender commandSender;
    SRCI::CMsgSRCTestResponse::CMsgSRCTestResponseSender responseSender;
    SRCI::CMsgSRCTestUserConfirmed::CMsgSRCTestUserConfirmedSender confirmationSender;

private:
    void add(const MSGI::IMessage& m, int32_t value)
    {
        m_log.add(std::string("channel:") + m.getName() + "=" + std::to_string(value));
    }
    CBusLog& m_log;
};

// Three sends must give six entries: three on the bus and three at the listener. Both channel
// sides write to the same log, so an echo to the script or a second delivery to the listener would
// show as an extra entry.
TEST_F(MSBBridge, EachKindCrossesFromTheChannelToTheBusExactlyOnce)
{
    CBusLog log;
    CBusSide busSide(log);
    registerHandler(busSide);
    // The script's side does not hear its own sends; the listener on another thread hears each
    // original once.
    CTestThread scriptThread("script", 1), listenerThread("listener", 1);
    // Both objects are made, used and destroyed on their own test threads, which is why creation
    // and reset go through run.
    std::unique_ptr<CChannelSide> script, listener;
    scriptThread.run([&] { script = std::make_unique<CChannelSide>(log); });
    listenerThread.run([&] { listener = std::make_unique<CChannelSide>(log); });

    scriptThread.run([&] {
        script->commandSender.send(1);
        script->responseSender.send(3);
        script->confirmationSender.send(1);
    });
    OXF::waitAllIdle();

    std::vector<std::string> entries = log.get();
    // The bus and the listener log from different threads, so their interleaving is not fixed;
    // sorting leaves just the contents and the number of entries to compare.
    std::sort(entries.begin(), entries.end());
    // The listener hears the script's original once; the bridge does not send it back.
    EXPECT_EQ((std::vector<std::string>{"bus:MsgPTUserConfirmed=1", "bus:MsgSrcCommand=1",
                                        "bus:MsgSrcResponse=3", "channel:CMsgSRCTestCommand=1",
                                        "channel:CMsgSRCTestResponse=3",
                                        "channel:CMsgSRCTestUserConfirmed=1"}),
              entries);
    // The response class also remembers the last value, here the 3 sent by the script.
    EXPECT_EQ(3, SRCI::CMsgSRCTestResponse::getLastResponse());
    scriptThread.run([&] { script.reset(); });
    listenerThread.run([&] { listener.reset(); });
}

// The opposite direction: four bus messages must give eight entries, one on the bus and one on the
// channel for each. The bus handler stays registered, so a message that the bridge returned to the
// bus would appear there twice.
TEST_F(MSBBridge, EachKindCrossesFromTheBusToTheChannelExactlyOnce)
{
    CBusLog log;
    CBusSide busSide(log);
    registerHandler(busSide);
    CTestThread listenerThread("listener", 1);
    std::unique_ptr<CChannelSide> listener;
    listenerThread.run([&] { listener = std::make_unique<CChannelSide>(log); });

    bus().sendMsg(new MSBI::CMsgSrcCommand(2));
    bus().sendMsg(new MSBI::CMsgSrcResponse(4));
    bus().sendMsg(new MSBI::CMsgPTUserConfirmed(0));
    // Values outside the enumerations are copied as they are.
    bus().sendMsg(new MSBI::CMsgSrcCommand(9));
    OXF::waitAllIdle();

    std::vector<std::string> entries = log.get();
    // Sorted because two threads log; this comparison proves values and counts, not the order of
    // delivery.
    std::sort(entries.begin(), entries.end());
    EXPECT_EQ(
        (std::vector<std::string>{
            "bus:MsgPTUserConfirmed=0", "bus:MsgSrcCommand=2", "bus:MsgSrcCommand=9",
            "bus:MsgSrcResponse=4", "channel:CMsgSRCTestCommand=2", "channel:CMsgSRCTestCommand=9",
            "channel:CMsgSRCTestResponse=4", "channel:CMsgSRCTestUserConfirmed=0"}),
        entries);
    listenerThread.run([&] { listener.reset(); });
}

// Compares the log unsorted, so the bus entry has to come before the channel entry.
TEST_F(MSBBridge, TheBridgeIsOfferedItsMessagesAfterEveryOtherHandler)
{
    CBusLog log;
    CBusSide busSide(log);
    registerHandler(busSide);
    CTestThread listenerThread("listener", 1);
    std::unique_ptr<CChannelSide> listener;
    listenerThread.run([&] { listener = std::make_unique<CChannelSide>(log); });
    // Hold the listener's thread so its delivery cannot overtake the bus handler's.
    std::promise<void> release;
    // A shared future can be copied into the closure, which std::function requires; a plain future
    // could not.
    std::shared_future<void> released = release.get_future().share();
    // Queued before the message is sent, so the channel's delivery has to wait behind this closure
    // on the listener's thread.
    listenerThread.post([released] { released.wait(); });
    bus().sendMsg(new MSBI::CMsgSrcCommand(0));
    // The bus entry must be in the log before the listener is let go, otherwise the two threads
    // would race for the first place.
    log.waitFor(1);
    // Has to come before waitAllIdle, since the listener's thread is still held inside the closure
    // until then.
    release.set_value();
    OXF::waitAllIdle();
    EXPECT_EQ((std::vector<std::string>{"bus:MsgSrcCommand=0", "channel:CMsgSRCTestCommand=0"}),
              log.get());
    listenerThread.run([&] { listener.reset(); });
}

} // namespace

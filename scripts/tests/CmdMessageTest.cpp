// The message commands and the script output message: scripts that send, expect and copy typed
// messages, included script files, and the output that scripts report per session.
#include "scripts/tests/CMDITestSupport.h"
#include "scripts/tests/CMDITraceCapture.h"

#include "runtime/MSGI/CMsgValue.h"
#include "runtime/MSGI/CMsgXXXYYY.h"
#include "runtime/MSGI/MSGIRegistration.h"
#include "scripts/CMDI/CMsgCMDOutput.h"

#include <cstdio>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

using namespace CMDITest;

namespace
{

// Sends its "Text" as script output of its session, as the trace commands do.
class CCmdTestOutput : public CMDI::ICmd
{
    CMDI_COMMAND(CCmdTestOutput)

public:
    void serializeAttributes(SERI::ISerContext& context) override
    {
        SERI::declare(context, "Text", m_text);
    }

protected:
    // The sender is made here and not with the command, and a further call keeps the one already
    // there, so doExecute() can rely on it.
    void onInitialize() override
    {
        if (!m_sender)
            m_sender = std::make_unique<CMDI::CMsgCMDOutput::CMsgCMDOutputSender>();
    }
    // Sends under the id of the command's own session, which is what lets a receiver tell the
    // output of two scripts apart.
    void doExecute() override
    {
        m_sender->send(getSession()->getId(), m_text);
        notifySuccessful();
    }

private:
    std::string m_text;
    std::unique_ptr<CMDI::CMsgCMDOutput::CMsgCMDOutputSender> m_sender;
};

// The text goes between the quotes unescaped, so it must hold no quotes or markup characters.
std::string output(const std::string& text)
{
    return element("CCmdTestOutput", "<Text>\"" + text + "\"</Text>");
}

// std::to_string writes six decimals, so 10 goes into the script as 10.000000 and anything finer
// than a millionth is lost.
std::string cmdSet(const std::string& name, double value)
{
    return element("CCmdSetVariable",
                   "<Name>\"" + name + "\"</Name><Value>" + std::to_string(value) + "</Value>");
}

std::string cmdIncrement(const std::string& name)
{
    return element("CCmdIncrementVariable", "<Name>\"" + name + "\"</Name><Value>1</Value>");
}

// A repeat of one command, count times.
std::string cmdRepeat(int count, const std::string& command)
{
    // The type name starts at 15, the length of the opening Element tag up to and including the
    // quote after TYPE=. For cmdMsg("5") this gives CCmdMsg. A command with another attribute in
    // front of TYPE would be cut wrongly.
    const std::string type = command.substr(15, command.find('"', 15) - 15);
    const size_t open = command.find('>');
    // The body is what lies between the first '>' and the closing Element tag, whose length is the
    // 10 taken off at the end.
    return element("CCmdRepeat",
                   "<RepeatCount>" + std::to_string(count) +
                       "</RepeatCount><AbortOnFailure>1</AbortOnFailure><CommandRepeat TYPE=\"" +
                       type + "\">" + command.substr(open + 1, command.size() - open - 1 - 10) +
                       "</CommandRepeat>");
}

// Groups one or two commands into one, since a repeat takes a single command. SIZE has to agree
// with the number of commands given, so an empty second one makes it 1.
std::string cmdSequence(const std::string& first, const std::string& second = "")
{
    return element("CCmdComposite", std::string("<Commands SIZE=\"") +
                                        (second.empty() ? "1" : "2") + "\">" + first + second +
                                        "</Commands>");
}

// The field of CMsgXXXYYY: a value, or bound to a variable ("=name").
std::string argument(const std::string& value)
{
    // "=x" gives an Argument1 with the ALIAS x and no content, while "5" gives one with the
    // content 5. The '=' itself is not part of the variable's name.
    if (!value.empty() && value[0] == '=')
        return "<Argument1 ALIAS=\"" + value.substr(1) + "\"/>";
    return "<Argument1>" + value + "</Argument1>";
}

std::string cmdMsg(const std::string& value)
{
    return element("CCmdMsg", "<Message TYPE=\"CMsgXXXYYY\">" + argument(value) + "</Message>");
}

// A timeout of 0 waits without a limit; any test that uses it has to send the matching value
// itself or the script never ends.
std::string cmdReceive(int32_t timeoutMs, const std::string& value)
{
    return element("CCmdReceiveMsg", "<TimeoutMs>" + std::to_string(timeoutMs) +
                                         "</TimeoutMs><Message TYPE=\"CMsgXXXYYY\">" +
                                         argument(value) + "</Message>");
}

// Takes the message's fields as finished XML, because tests also use CMsgValue, whose fields
// differ from the single argument of CMsgXXXYYY.
std::string cmdReceiveToVar(const std::string& messageBody, const std::string& type = "CMsgXXXYYY")
{
    return element("CCmdReceiveMsgToVariable",
                   "<Message TYPE=\"" + type + "\">" + messageBody + "</Message>");
}

std::string cmdSendVar(const std::string& name)
{
    return element("CCmdSendVariable", "<Name>\"" + name + "\"</Name>");
}

// Collects the arguments of CMsgXXXYYY and the named values of CMsgValue, on its own thread.
class CValueCollector : public MSGI::CMsgXXXYYY::CMsgXXXYYYReceiver
{
public:
    // Runs on the listener's thread while the test reads from its own, hence the lock. Values are
    // joined by blanks in order of arrival, so 5 and then -7 read "5 -7".
    void receive(const MSGI::CMsgXXXYYY& message) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_seen += (m_seen.empty() ? "" : " ") + std::to_string(message.getArgument1());
        m_serials.push_back(message.getSerialNumber());
    }
    using MSGI::CMsgXXXYYY::CMsgXXXYYYReceiver::receive;

    // Writes into the owner's text under the owner's lock, so both kinds of message end up in one
    // string in the order they came. It records no serial numbers.
    class CNamedValues : public MSGI::CMsgValue::CMsgValueReceiver
    {
    public:
        // Keeps a reference, so the owner has to outlive this receiver; TearDown() destroys them
        // in that order.
        explicit CNamedValues(CValueCollector& owner) : m_owner(owner) {}
        void receive(const MSGI::CMsgValue& message) override
        {
            std::lock_guard<std::mutex> lock(m_owner.m_mutex);
            char value[32];
            // %g drops trailing zeros, so 1200.0 is collected as "speed=1200" and 2.5 as
            // "speed=2.5".
            std::snprintf(value, sizeof value, "%g", message.getValue());
            m_owner.m_seen +=
                (m_owner.m_seen.empty() ? "" : " ") + message.getValueName() + "=" + value;
        }
        using MSGI::CMsgValue::CMsgValueReceiver::receive;

    private:
        CValueCollector& m_owner;
    };

    // Empties the serial numbers along with the text, so a test that needs both has to call
    // serials() first.
    std::string take()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_serials.clear();
        return std::exchange(m_seen, {});
    }
    std::vector<uint32_t> serials()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_serials;
    }

private:
    std::mutex m_mutex;
    std::string m_seen;
    std::vector<uint32_t> m_serials;
};

// Collects the script output of every session, synchronously on the sender's thread.
class COutputCollector : public CMDI::CMsgCMDOutput::CMsgCMDOutputReceiver
{
public:
    // Synchronous receipt puts receive() on the script's thread although the collector is made on
    // the listener's; take() runs on the test's thread, so the lines are locked.
    COutputCollector() { setSynchronous(true); }
    void receive(const CMDI::CMsgCMDOutput& message) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_lines.emplace_back(message.getSessionId(), message.getText());
    }
    std::vector<std::pair<int32_t, std::string>> take()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return std::exchange(m_lines, {});
    }

private:
    std::mutex m_mutex;
    std::vector<std::pair<int32_t, std::string>> m_lines;
};

class CmdMessageTest : public CMDIFixture
{
protected:
    void SetUp() override
    {
        CMDIFixture::SetUp();
        // Scripts name messages and commands by their class, so the creators and CCmdTestOutput
        // have to be registered before a test loads its first script.
        MSGI::registerMessageCreators();
        CMDI::registerMessageCreators();
        CCmdTestOutput::registerClass();
        m_listener = std::make_unique<MSGITest::CTestThread>("Listener", 10);
        // Receivers are made inside run(), so that they belong to the listener's thread and not to
        // the test's.
        m_listener->run([this] { m_output = std::make_unique<COutputCollector>(); });
    }

    // Takes things down in order of dependence: messages under way are finished first, then the
    // kept executers end on the script thread, then receivers and sender go on the listener's
    // thread, where they were made, and last that thread itself. The base fixture comes after all
    // of them because m_thread is still needed for the executers.
    void TearDown() override
    {
        OXF::waitAllIdle();
        for (CMDI::CCmdExecuter* executer : m_kept)
            m_thread->run([executer] { executer->terminate(); });
        OXF::waitAllIdle();
        m_listener->run([this] {
            m_output.reset();
            // Goes before m_values, to which it holds a reference.
            m_namedValues.reset();
            m_values.reset();
            m_argumentSender.reset();
        });
        m_listener.reset();
        CMDIFixture::TearDown();
    }

    // Starts the script in an executer that ends itself; answers the session id, 0 when the
    // script did not load.
    int32_t startScript(const std::string& text)
    {
        // Stays 0 when loading fails. The executer is then terminated by hand, since no run will
        // end it.
        int32_t id = 0;
        m_thread->run([&] {
            auto* executer = new CMDI::CCmdExecuter(m_thread->get());
            if (executer->loadFromString(text))
                id = executer->execute(&m_result, true);
            else
                executer->terminate();
        });
        return id;
    }

    // Starts the script in an executer that stays after the run, so its variables can be read.
    CMDI::CCmdExecuter* startKept(const std::string& text)
    {
        // Set back to null after a failed load, so the caller can test for it and TearDown() does
        // not terminate the same executer a second time.
        CMDI::CCmdExecuter* executer = nullptr;
        m_thread->run([&] {
            executer = new CMDI::CCmdExecuter(m_thread->get());
            if (executer->loadFromString(text))
                executer->execute(&m_result, false);
            else
            {
                executer->terminate();
                executer = nullptr;
            }
        });
        // From here on TearDown() ends the executer; a test must not terminate it itself.
        if (executer != nullptr)
            m_kept.push_back(executer);
        return executer;
    }

    // The variable's value as text, "none" when it is not set.
    std::string variable(CMDI::CCmdExecuter* executer, const std::string& name)
    {
        // Stays "none" both when the session has no variables at all and when this one is missing.
        // The lookup runs on the script thread, and the executer has to be one from startKept(),
        // as others end with their run.
        std::string text = "none";
        m_thread->run([&] {
            CMDI::CCmdSession::CVariableContext* variables =
                executer->getSession().getVariableContext(false);
            double value = 0.0;
            if (variables != nullptr && variables->getVariable(name, value))
            {
                char buffer[32];
                std::snprintf(buffer, sizeof buffer, "%g", value);
                text = buffer;
            }
        });
        return text;
    }

    // Sends CMsgXXXYYY with the argument from the listener's thread; answers whether a receiver
    // took it.
    bool sendArgument(int32_t value)
    {
        // True means that a receiver was there, not that the value was the one it expected: a
        // waiting CCmdReceiveMsg that drops the message still counts.
        bool delivered = false;
        m_listener->run([&] {
            if (!m_argumentSender)
                m_argumentSender = std::make_unique<MSGI::CMsgXXXYYY::CMsgXXXYYYSender>();
            delivered = m_argumentSender->trySend(value);
        });
        // Lets the receiving script react before the answer is given, so a test can check the log
        // or a variable straight after the call.
        OXF::waitAllIdle();
        return delivered;
    }

    // Not part of SetUp(), because several tests need a send to fail for want of a receiver. The
    // named-value receiver is made second, as it refers to the first.
    void makeCollector()
    {
        m_listener->run([this] {
            m_values = std::make_unique<CValueCollector>();
            m_namedValues = std::make_unique<CValueCollector::CNamedValues>(*m_values);
        });
    }

    std::unique_ptr<MSGITest::CTestThread> m_listener;
    std::unique_ptr<COutputCollector> m_output;
    std::unique_ptr<CValueCollector> m_values;
    std::unique_ptr<CValueCollector::CNamedValues> m_namedValues;
    std::unique_ptr<MSGI::CMsgXXXYYY::CMsgXXXYYYSender> m_argumentSender;
    // Executers from startKept() that did load, held until TearDown() terminates them on the
    // script thread.
    std::vector<CMDI::CCmdExecuter*> m_kept;
};

TEST_F(CmdMessageTest, ScriptOutputIsCreatedByNameFromItsPool)
{
    MSGI::CMsgPtr<MSGI::IMessage> message(
        MSGI::IMsgFactory::getInstance().createMessage("CMsgCMDOutput"));
    ASSERT_NE(message.get(), nullptr);
    EXPECT_STREQ(message->getName(), "CMsgCMDOutput");
    EXPECT_STREQ(message->getChannel()->getName(), "CMsgCMDOutput");
    EXPECT_TRUE(message->isPooled());
    EXPECT_STREQ(CMDI::CMsgCMDOutput::getMemoryPool().getName(), "CMsgCMDOutput");
    // The exact pool size is checked, so a change to the pool has to be made here too.
    EXPECT_EQ(CMDI::CMsgCMDOutput::getMemoryPool().getCount(), 32);
}

TEST_F(CmdMessageTest, TwoScriptsReportOutputUnderDistinctSessionIds)
{
    // The first script is still waiting when the second reports.
    const int32_t first = startScript(script(output("first a") + wait(100) + output("first b"), 3));
    const int32_t second = startScript(script(output("second"), 1));
    OXF::waitAllIdle();
    ASSERT_NE(first, 0);
    ASSERT_NE(second, 0);
    EXPECT_NE(first, second);
    // The first script has stopped at its wait, so its second line is still missing here and
    // arrives after the 100 ms below.
    EXPECT_EQ(m_output->take(), (std::vector<std::pair<int32_t, std::string>>{{first, "first a"},
                                                                              {second, "second"}}));
    OXF::stepMs(100);
    EXPECT_EQ(m_output->take(), (std::vector<std::pair<int32_t, std::string>>{{first, "first b"}}));
    EXPECT_EQ(CLog::take(), "=S =S");
}

TEST_F(CmdMessageTest, MsgSendsTheScriptedMessageAndFailsWhenNobodyListens)
{
    EXPECT_EQ(run(script(cmdMsg("5"), 1)), "=F") << "no receiver";
    makeCollector();
    EXPECT_EQ(run(script(cmdMsg("5") + cmdMsg("-7"), 2)), "=S");
    EXPECT_EQ(m_values->take(), "5 -7");
    // The two cases fail at different points: a NULL message loads and fails when the command
    // executes, while an unknown class already stops the script from loading.
    EXPECT_EQ(run(script(element("CCmdMsg", "<Message TYPE=\"NULL\"/>"), 1)), "=F") << "no message";
    EXPECT_EQ(run(script(element("CCmdMsg", "<Message TYPE=\"CMsgNoSuchClass\"/>"), 1)),
              "load failed");
}

TEST_F(CmdMessageTest, MsgWithAStringTooLongForAMessageFailsInsteadOfStopping)
{
    makeCollector();
    const auto named = [](size_t length) {
        return element("CCmdMsg", "<Message TYPE=\"CMsgValue\"><Name>\"" +
                                      std::string(length, 'n') +
                                      "\"</Name><Value>1</Value></Message>");
    };
    EXPECT_EQ(run(script(named(65535), 1)), "=S");
    // The 2 is for "=1", which the collector adds after the 65535 letters of the name.
    EXPECT_EQ(m_values->take().size(), 65535u + 2);
    // One character more is over the limit: the command fails, the script ends in the ordinary way
    // and the receiver gets nothing.
    EXPECT_EQ(run(script(named(65536), 1)), "=F");
    EXPECT_EQ(m_values->take(), "");
}

TEST_F(CmdMessageTest, MsgWithAnAliasedFieldSendsTheCurrentValueAtEachExecution)
{
    makeCollector();
    // x starts at 10 and is raised before each send, so the three rounds send 11, 12 and 13. A
    // value bound once at loading would give the same number three times.
    EXPECT_EQ(run(script(
                  cmdSet("x", 10) + cmdRepeat(3, cmdSequence(cmdIncrement("x"), cmdMsg("=x"))), 2)),
              "=S");
    EXPECT_EQ(m_values->take(), "11 12 13");
    EXPECT_EQ(run(script(cmdMsg("=missing"), 1)), "=F") << "a bound variable that is not set";
}

TEST_F(CmdMessageTest, MsgSendsAFreshCopySoAQueuedMessageKeepsItsValue)
{
    makeCollector();
    // The receiver's thread is held while the script sends twice: both messages wait in its queue.
    std::promise<void> release;
    // A shared_future can be copied, so the posted lambda holds its own copy of it.
    std::shared_future<void> released = release.get_future().share();
    // post() and not run(), which would wait for the blocked task and never return.
    m_listener->post([released] { released.wait(); });
    // One command executed twice.
    start(script(cmdSet("x", 0) + cmdRepeat(2, cmdSequence(cmdIncrement("x"), cmdMsg("=x"))), 2));
    std::string log;
    // The listener is held, so waiting for all threads to be idle would not end here. Empty tasks
    // on the script thread are used instead to give the script time until its result appears in
    // the log.
    while ((log = CLog::take()).empty())
        m_thread->run([] {});
    EXPECT_EQ(log, "=S");
    // Has to come before waitAllIdle(), which needs the listener free to work off the two queued
    // messages.
    release.set_value();
    OXF::waitAllIdle();
    // Read before take(), which clears the serial numbers too.
    const std::vector<uint32_t> serials = m_values->serials();
    ASSERT_EQ(serials.size(), 2u);
    EXPECT_NE(serials[0], serials[1]) << "two messages, not one sent twice";
    // Had both sends queued one and the same message, the second round would have overwritten the
    // 1 before the receiver saw it.
    EXPECT_EQ(m_values->take(), "1 2");
}

} // namespace

namespace
{

TEST_F(CmdMessageTest, ReceiveMsgDropsDifferingMessagesAndEndsOnTheEqualOne)
{
    start(script(cmdReceive(0, "1") + step("after"), 2));
    OXF::waitAllIdle();
    // The send itself succeeds, as the command is listening; the empty log shows that the script
    // went on waiting.
    EXPECT_TRUE(sendArgument(0));
    EXPECT_EQ(CLog::take(), "") << "a differing message is dropped";
    EXPECT_TRUE(sendArgument(1));
    EXPECT_EQ(CLog::take(), "after =S");
    EXPECT_EQ(MSGI::CMsgXXXYYY::getReceiverCount(), 0) << "unregistered after the match";
}

TEST_F(CmdMessageTest, ReceiveMsgFailsAtItsTimeoutAndWaitsForEverWithoutOne)
{
    start(script(cmdReceive(500, "1"), 1));
    // 490 ms is just short of the limit; the 10 ms after it make up the full 500.
    OXF::stepMs(490);
    EXPECT_EQ(CLog::take(), "");
    OXF::stepMs(10);
    EXPECT_EQ(CLog::take(), "=F");
    EXPECT_FALSE(sendArgument(1)) << "no longer listening";

    start(script(cmdReceive(0, "1"), 1));
    // Ten times the timeout used above passes without an end, so 0 is no limit rather than one
    // that expires at once.
    OXF::stepMs(5000);
    EXPECT_EQ(CLog::take(), "");
    EXPECT_TRUE(sendArgument(1));
    EXPECT_EQ(CLog::take(), "=S");
}

TEST_F(CmdMessageTest, ReceiveMsgExpectsTheValueItsBoundVariableHoldsAtEachExecution)
{
    // Each round waits for the value of x, then raises x.
    start(script(cmdSet("x", 3) +
                     cmdRepeat(2, cmdSequence(cmdReceive(0, "=x"), cmdIncrement("x"))) +
                     step("done"),
                 3));
    OXF::waitAllIdle();
    // Round one expects 3, so the 4 is dropped and the first 3 matches, which raises x to 4. Round
    // two then drops the second 3 and ends on the last 4. An expectation fixed at the start would
    // have ended on the second 3.
    EXPECT_TRUE(sendArgument(4));
    EXPECT_TRUE(sendArgument(3));
    EXPECT_TRUE(sendArgument(3));
    EXPECT_EQ(CLog::take(), "");
    EXPECT_TRUE(sendArgument(4));
    EXPECT_EQ(CLog::take(), "done =S");
    EXPECT_EQ(
        run(script(element("CCmdReceiveMsg", "<TimeoutMs>0</TimeoutMs><Message TYPE=\"NULL\"/>"),
                   1)),
        "=F");
}

TEST_F(CmdMessageTest, ReceiveMsgToVariableKeepsFillingVariablesAfterTheScript)
{
    // The repeat binds the variables of the commands nested in it when it starts: a is set first.
    CMDI::CCmdExecuter* executer =
        startKept(script(cmdSet("a", 0) + cmdRepeat(2, cmdReceiveToVar(argument("=a"))), 2));
    ASSERT_NE(executer, nullptr);
    OXF::waitAllIdle();
    EXPECT_EQ(CLog::take(), "=S");
    EXPECT_EQ(MSGI::CMsgXXXYYY::getReceiverCount(), 1) << "the second execution adds no receiver";
    // The script has already ended, yet each send finds the receiver. The values overwrite each
    // other, so a holds the last one, 6.
    for (int32_t value : {4, 5, 6})
        EXPECT_TRUE(sendArgument(value));
    EXPECT_EQ(variable(executer, "a"), "6");
}

TEST_F(CmdMessageTest, ReceiveMsgToVariableSkipsFieldsWithoutNumbersAndNeedsAnAlias)
{
    // Both fields are bound, but Name is text and Value is a number, which is why v is set below
    // and n is not.
    CMDI::CCmdExecuter* executer = startKept(
        script(cmdReceiveToVar("<Name ALIAS=\"n\"/><Value ALIAS=\"v\"/>", "CMsgValue"), 1));
    ASSERT_NE(executer, nullptr);
    OXF::waitAllIdle();
    EXPECT_EQ(CLog::take(), "=S");
    m_listener->run([] {
        MSGI::CMsgValue::CMsgValueSender sender;
        EXPECT_TRUE(sender.trySend("speed", 2.5));
    });
    OXF::waitAllIdle();
    EXPECT_EQ(variable(executer, "v"), "2.5");
    EXPECT_EQ(variable(executer, "n"), "none") << "a string field sets no variable";

    // With no field bound to a variable there is nothing to fill, so the command fails instead of
    // registering a receiver.
    EXPECT_EQ(run(script(cmdReceiveToVar(argument("1")), 1)), "=F") << "no ALIAS in the message";
    EXPECT_EQ(run(script(element("CCmdReceiveMsgToVariable", "<Message TYPE=\"NULL\"/>"), 1)),
              "=F");
}

TEST_F(CmdMessageTest, SendVariableSendsTheNamedValueOrFailsWhenNotSet)
{
    makeCollector();
    EXPECT_EQ(run(script(cmdSendVar("speed"), 1)), "=F");
    // The run before this one sets no variable at all, this one sets a different one; the command
    // has to fail in both.
    EXPECT_EQ(run(script(cmdSet("other", 1) + cmdSendVar("speed"), 2)), "=F");
    EXPECT_EQ(m_values->take(), "") << "nothing sent";
    EXPECT_EQ(run(script(cmdSet("speed", 1200) + cmdSendVar("speed"), 2)), "=S");
    EXPECT_EQ(m_values->take(), "speed=1200");
}

TEST_F(CmdMessageTest, PatternCommandReadsItsArgumentAndSucceeds)
{
    // The step after the command shows that it ended successfully, as a failure would have left
    // "next" out of the log.
    EXPECT_EQ(run(script(element("CCmdXXXYYY", "<MyArgument>7</MyArgument>") + step("next"), 2)),
              "next =S");
}

// What a failing message command tells the trace, as the command's class, its level and text.
TEST_F(CmdMessageTest, FailingMessageCommandsSayWhyInTheTrace)
{
    // className picks the traces to look at and labels the case in a failure message; trace is the
    // part that must occur in them, beginning with the level.
    struct Case
    {
        std::string command;
        const char* className;
        std::string trace;
    };
    const Case cases[] = {
        {cmdMsg("5"), "CCmdMsg", "3 CCmdMsg: No Receiver for: CMsgXXXYYY"},
        {element("CCmdReceiveMsg", "<TimeoutMs>0</TimeoutMs><Message TYPE=\"NULL\"/>"),
         "CCmdReceiveMsg", "2 CCmdReceiveMsg: No Message!"},
        {element("CCmdReceiveMsgToVariable", "<Message TYPE=\"NULL\"/>"),
         "CCmdReceiveMsgToVariable",
         "2 CCmdReceiveMsgToVariable: No ALIAS-Attributes defined for Message!"},
        {cmdSendVar("x"), "CCmdSendVariable", "2 CCmdSendVariable: VariableName: x not defined!"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.className);
        // A new capture for each case keeps the traces of the case before it out of the search.
        CTraceCapture traces;
        EXPECT_EQ(run(script(c.command, 1)), "=F");
        const std::string traced = traces.take(c.className);
        // Searches for a part of the text, so further traces of the same class do not matter.
        EXPECT_NE(traced.find(c.trace), std::string::npos) << traced;
    }
}

} // namespace

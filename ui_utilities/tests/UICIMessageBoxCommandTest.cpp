// The user interface's input and message-box script commands, run as XML scripts on a script
// thread: the input check against the last input or the next one, and the message box answered
// by a box service that a test plays on a window thread of its own (it records each request and
// the test answers with the box's result).
#include "scripts/tests/CMDITestSupport.h"
#include "scripts/tests/CMDITraceCapture.h"
#include "ui_utilities/UICI/CMsgUICInput.h"
#include "ui_utilities/UICI/CMsgUICMessageBoxResult.h"
#include "ui_utilities/UICI/CMsgUICMessageBoxShow.h"
#include "ui_utilities/UICI/UICIRegistration.h"

#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace UICITest
{

using CMDITest::element;
using CMDITest::script;

// The box service's side: every show request as (id, type, text).
class CBoxService : public UICI::CMsgUICMessageBoxShow::CMsgUICMessageBoxShowReceiver
{
public:
    // The id is the show message's serial number. A result must quote it to reach the command that
    // opened the box.
    struct CRequest
    {
        uint32_t id;
        int32_t type;
        std::string text;
    };
    using UICI::CMsgUICMessageBoxShow::CMsgUICMessageBoxShowReceiver::receive;
    void receive(const UICI::CMsgUICMessageBoxShow& message) override
    {
        // Requests arrive on the window thread, where the service is created, while the test takes
        // them on its own thread.
        std::lock_guard<std::mutex> lock(m_mutex);
        m_requests.push_back({message.getSerialNumber(), message.getBoxType(), message.getText()});
    }
    std::vector<CRequest> take()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Hands out the list and leaves an empty one, so each call returns only the requests since
        // the previous call.
        return std::exchange(m_requests, {});
    }

private:
    std::mutex m_mutex;
    std::vector<CRequest> m_requests;
};

class UICIScriptCommands : public CMDITest::CMDIFixture
{
protected:
    void SetUp() override
    {
        CMDIFixture::SetUp();
        // The scripts name commands and messages by their type text, so both sets of creators must
        // be registered before a test runs its first script.
        UICI::registerMessageCreators();
        UICI::registerCommandCreators();
        m_window = std::make_unique<MSGITest::CTestThread>("Window", 14);
        // The sender is created on the window thread, and TearDown destroys it there too.
        m_window->run([this] { m_results = std::make_unique<ResultSender>(); });
    }
    void TearDown() override
    {
        // The order matters: let pending messages finish, destroy sender and service on their own
        // thread while it still runs, then end the thread, and only then take down the base
        // fixture.
        OXF::waitAllIdle();
        m_window->run([this] {
            m_results.reset();
            m_service.reset();
        });
        m_window.reset();
        CMDIFixture::TearDown();
    }

    // Not part of SetUp, because one test needs the show request to find no receiver.
    void openService()
    {
        m_window->run([this] { m_service = std::make_unique<CBoxService>(); });
    }
    void answer(uint32_t boxId, int32_t result)
    {
        // The box id travels as a signed number in the result message, hence the cast. Waiting for
        // idle afterwards lets the caller read the script's outcome straight away.
        m_window->run([&] { m_results->send(static_cast<int32_t>(boxId), result); });
        OXF::waitAllIdle();
    }
    // The script's own input, sent with the generic message command.
    static std::string input(const std::string& text)
    {
        // The text goes into the XML as it is, between quotes and without escaping, so test texts
        // must not contain quotes or markup.
        return element("CCmdMsg",
                       "<Message TYPE=\"CMsgUICInput\"><Text>\"" + text + "\"</Text></Message>");
    }
    static std::string check(const std::string& text, bool wait)
    {
        return element("CCmdUICInput", "<Text>\"" + text + "\"</Text><WaitForInput>" +
                                           (wait ? "1" : "0") + "</WaitForInput>");
    }
    static std::string box(int32_t type, const std::string& text, int32_t requested)
    {
        return element("CCmdUICMessageBox", "<BoxType>" + std::to_string(type) +
                                                "</BoxType><Text>\"" + text +
                                                "\"</Text><RequestedResult>" +
                                                std::to_string(requested) + "</RequestedResult>");
    }

    using ResultSender = UICI::CMsgUICMessageBoxResult::CMsgUICMessageBoxResultSender;
    std::unique_ptr<MSGITest::CTestThread> m_window;
    std::unique_ptr<ResultSender> m_results;
    std::unique_ptr<CBoxService> m_service;
};

TEST_F(UICIScriptCommands, AnInputCheckComparesTheLastInputExactly)
{
    const struct
    {
        const char* name;
        std::string commands;
        // The number of commands joined in the text, passed on to script(): two inputs and one
        // check make 3.
        int count;
        const char* outcome;
    } cases[] = {
        {"no input yet, empty text", check("", false), 1, "=S"},
        {"no input yet, a text", check("abc", false), 1, "=F"},
        {"the same bytes", input("abc") + check("abc", false), 2, "=S"},
        {"case matters", input("ABC") + check("abc", false), 2, "=F"},
        {"the last input counts", input("abc") + input("abd") + check("abc", false), 3, "=F"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(run(script(c.commands, c.count)), c.outcome) << c.name;
}

TEST_F(UICIScriptCommands, AWaitingInputCheckEndsOnTheNextInput)
{
    const struct
    {
        const char* sent;
        const char* outcome;
    } cases[] = {{"a", "=F"}, {"ABC", "=F"}, {"abc", "=S"}};
    for (const auto& c : cases)
    {
        ASSERT_NE(nullptr, start(script(check("abc", true), 1)));
        // A minute of stepped time passes without an outcome, so only an input can end the check.
        OXF::stepMs(60000);
        EXPECT_EQ(CMDITest::CLog::take(), "") << "it waits without a time-out";
        // The input comes from outside the script here, since the script's single command is still
        // waiting. A wrong text ends the wait as well, with "=F", instead of waiting for a better
        // one.
        m_window->run([&] {
            UICI::CMsgUICInput::CMsgUICInputSender sender;
            sender.send(std::string(c.sent));
        });
        OXF::waitAllIdle();
        EXPECT_EQ(CMDITest::CLog::take(), c.outcome) << c.sent;
    }
}

TEST_F(UICIScriptCommands, InputsReceivedWhileNotWaitingAreKeptTheLastOneCounting)
{
    // Both checks hear every input from the start of the script: the second compares "x".
    EXPECT_EQ(run(script(input("abc") + check("abc", false) + input("x") + check("abc", false), 4)),
              "=F");
    // The check sees "abc", the later of the two inputs; the earlier "x" no longer counts.
    EXPECT_EQ(run(script(input("x") + input("abc") + check("abc", false), 3)), "=S");
}

TEST_F(UICIScriptCommands, AMessageBoxSucceedsOnTheRequestedAnswerOfItsOwnBox)
{
    openService();
    CMDITest::CTraceCapture traces;
    for (int32_t result : {1, 0})
    {
        ASSERT_NE(nullptr, start(script(box(3, "Download?", 1), 1)));
        OXF::waitAllIdle();
        const auto requests = m_service->take();
        // Stops the test here if the request is missing, because the lines below index the first
        // element.
        ASSERT_EQ(requests.size(), 1u);
        EXPECT_EQ(requests[0].type, 3);
        EXPECT_EQ(requests[0].text, "Download?");
        EXPECT_EQ(CMDITest::CLog::take(), "");
        // The value 1 is the requested one, so a command that ignored the id would wrongly end
        // with "=S" here.
        answer(requests[0].id + 1000, 1);
        EXPECT_EQ(CMDITest::CLog::take(), "") << "another box's result";
        answer(requests[0].id, result);
        EXPECT_EQ(CMDITest::CLog::take(), result == 1 ? "=S" : "=F");
        // A second answer to the same box, again with the requested value, must not produce
        // another outcome.
        answer(requests[0].id, 1);
        EXPECT_EQ(CMDITest::CLog::take(), "") << "the run has ended";
    }
}

TEST_F(UICIScriptCommands, TwoMessageBoxesInParallelEachEndOnTheirOwnBox)
{
    openService();
    ASSERT_NE(nullptr, start(script(element("CCmdParallel",
                                            "<Command1 TYPE=\"CCmdUICMessageBox\"><BoxType>1"
                                            "</BoxType><Text>\"one\"</Text><RequestedResult>1"
                                            "</RequestedResult></Command1>"
                                            "<Command2 TYPE=\"CCmdUICMessageBox\"><BoxType>1"
                                            "</BoxType><Text>\"two\"</Text><RequestedResult>0"
                                            "</RequestedResult></Command2>"),
                                    1)));
    OXF::waitAllIdle();
    const auto requests = m_service->take();
    ASSERT_EQ(requests.size(), 2u);
    ASSERT_NE(requests[0].id, requests[1].id);
    // The two requests may arrive in either order, so the ids are matched by text. If "two" came
    // first, requests[1] belongs to "one".
    const uint32_t one = requests[0].text == "one" ? requests[0].id : requests[1].id;
    const uint32_t two = requests[0].text == "one" ? requests[1].id : requests[0].id;
    // "two" answered 0 ends its command successfully; the script waits for "one".
    answer(two, 0);
    EXPECT_EQ(CMDITest::CLog::take(), "");
    answer(one, 1);
    EXPECT_EQ(CMDITest::CLog::take(), "=S");
}

TEST_F(UICIScriptCommands, AMessageBoxWithoutABoxServiceFailsAtOnce)
{
    // Set up before the run so that the trace written during it is captured.
    CMDITest::CTraceCapture traces;
    // No test code answers here: the failed delivery alone must end the command, and with it the
    // script.
    EXPECT_EQ(run(script(box(1, "nobody", 1), 1)), "=F");
    EXPECT_NE(traces.takeContaining("No Receiver for: CMsgUICMessageBoxShow"), "");
}

} // namespace UICITest

// The upper shaft security's check commands, run by the script engine in virtual time while
// the test sends the security's states and the drive's activation requests.
#include "scripts/tests/CMDITestSupport.h"

#include "upper_shaft/USSI/CMsgUSSSet.h"
#include "upper_shaft/USSI/CMsgUSSState.h"
#include "upper_shaft/USSI/USSIRegistration.h"

#include <memory>
#include <string>
#include <vector>

namespace
{

using namespace CMDITest;

struct CSenders
{
    USSI::CMsgUSSState::CMsgUSSStateSender state;
    USSI::CMsgUSSSet::CMsgUSSSetSender set;
};

class USSICommands : public CMDIFixture
{
protected:
    void SetUp() override
    {
        CMDIFixture::SetUp();
        USSI::registerMessageCreators();
        USSI::registerCommandCreators();
        m_uss = std::make_unique<MSGITest::CTestThread>("USS", 11);
        m_uss->run([this] { m_senders = std::make_unique<CSenders>(); });
        // Earlier tests of the process may have left the last values true.
        send("state 0");
        send("set 0");
    }

    void TearDown() override
    {
        OXF::waitAllIdle();
        // Later tests of the process start from the values of a fresh start.
        send("state 0");
        send("set 0");
        m_uss->run([this] { m_senders.reset(); });
        m_uss.reset();
        CMDIFixture::TearDown();
    }

    void send(const std::string& action)
    {
        const bool value = action.back() == '1';
        m_uss->run([&] {
            if (action.rfind("state", 0) == 0)
                m_senders->state.send(value);
            else
                static_cast<void>(m_senders->set.send(value));
        });
        OXF::waitAllIdle();
    }

    std::unique_ptr<MSGITest::CTestThread> m_uss;
    std::unique_ptr<CSenders> m_senders;
};

std::string check(const char* command, const char* attribute, int32_t timeoutMs, bool expected)
{
    return element(command, "<TimeoutMs>" + std::to_string(timeoutMs) + "</TimeoutMs><" +
                                attribute + ">" + (expected ? "1" : "0") + "</" + attribute + ">");
}

// Each row: the command, what the security and the drive send ("state 1", "set 0") or how long
// the time runs ("step 100"), and the script's outcome after each of those.
TEST_F(USSICommands, ACheckSucceedsAtTheExpectedValueAndFailsOnlyAtItsTimeout)
{
    const struct
    {
        const char* name;
        std::string command;
        std::vector<std::string> actions;
        const char* expected;
    } cases[] = {
        {"false at start-up succeeds at once",
         check("CCmdUSSCheckState", "Active", 0, false),
         {},
         "start:=S"},
        {"TimeoutMs 0 decides at once",
         check("CCmdUSSCheckSet", "Activate", 0, true),
         {},
         "start:=F"},
        {"another value first does not end the wait",
         check("CCmdUSSCheckState", "Active", 500, true),
         {"step 100", "state 0", "step 100", "state 1"},
         "start: | step 100: | state 0: | step 100: | state 1:=S"},
        {"the time-out fails",
         check("CCmdUSSCheckState", "Active", 200, true),
         {"state 0", "step 190", "step 10"},
         "start: | state 0: | step 190: | step 10:=F"},
        {"without limit until the request comes",
         check("CCmdUSSCheckSet", "Activate", -1, true),
         {"step 60000", "set 1"},
         "start: | step 60000: | set 1:=S"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        send("state 0");
        send("set 0");
        ASSERT_NE(start(script(c.command, 1)), nullptr);
        OXF::waitAllIdle();
        std::string transcript = "start:" + CLog::take();
        for (const std::string& action : c.actions)
        {
            if (action.rfind("step", 0) == 0)
                OXF::stepMs(static_cast<uint32_t>(std::stoul(action.substr(5))));
            else
                send(action);
            OXF::waitAllIdle();
            transcript += " | " + action + ":" + CLog::take();
        }
        EXPECT_EQ(transcript, c.expected);
    }
}

} // namespace

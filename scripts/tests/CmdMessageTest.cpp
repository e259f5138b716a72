// The message commands and the script output message: scripts that send, expect and copy typed
// messages, included script files, and the output that scripts report per session.
#include "scripts/tests/CMDITestSupport.h"

#include "runtime/MSGI/CMsgValue.h"
#include "runtime/MSGI/CMsgXXXYYY.h"
#include "runtime/MSGI/MSGIRegistration.h"
#include "scripts/CMDI/CMsgCMDOutput.h"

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
    void serializeAttributes(SERI::ISerContext& context) override { SERI::declare(context, "Text", m_text); }

protected:
    void onInitialize() override
    {
        if (!m_sender)
            m_sender = std::make_unique<CMDI::CMsgCMDOutput::CMsgCMDOutputSender>();
    }
    void doExecute() override
    {
        m_sender->send(getSession()->getId(), m_text);
        notifySuccessful();
    }

private:
    std::string m_text;
    std::unique_ptr<CMDI::CMsgCMDOutput::CMsgCMDOutputSender> m_sender;
};

std::string output(const std::string& text)
{
    return element("CCmdTestOutput", "<Text>\"" + text + "\"</Text>");
}

// Collects the script output of every session, synchronously on the sender's thread.
class COutputCollector : public CMDI::CMsgCMDOutput::CMsgCMDOutputReceiver
{
public:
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
        MSGI::registerMessageCreators();
        CMDI::registerMessageCreators();
        CCmdTestOutput::registerClass();
        m_listener = std::make_unique<MSGITest::CTestThread>("Listener", 10);
        m_listener->run([this] { m_output = std::make_unique<COutputCollector>(); });
    }

    void TearDown() override
    {
        OXF::waitAllIdle();
        m_listener->run([this] { m_output.reset(); });
        m_listener.reset();
        CMDIFixture::TearDown();
    }

    // Starts the script in an executer that ends itself; answers the session id, 0 when the
    // script did not load.
    int32_t startScript(const std::string& text)
    {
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

    std::unique_ptr<MSGITest::CTestThread> m_listener;
    std::unique_ptr<COutputCollector> m_output;
};

TEST_F(CmdMessageTest, ScriptOutputIsCreatedByNameFromItsPool)
{
    MSGI::CMsgPtr<MSGI::IMessage> message(MSGI::IMsgFactory::getInstance().createMessage("CMsgCMDOutput"));
    ASSERT_NE(message.get(), nullptr);
    EXPECT_STREQ(message->getName(), "CMsgCMDOutput");
    EXPECT_STREQ(message->getChannel()->getName(), "CMsgCMDOutput");
    EXPECT_TRUE(message->isPooled());
    EXPECT_STREQ(CMDI::CMsgCMDOutput::getMemoryPool().getName(), "CMsgCMDOutput");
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
    EXPECT_EQ(m_output->take(), (std::vector<std::pair<int32_t, std::string>>{{first, "first a"}, {second, "second"}}));
    OXF::stepMs(100);
    EXPECT_EQ(m_output->take(), (std::vector<std::pair<int32_t, std::string>>{{first, "first b"}}));
    EXPECT_EQ(CLog::take(), "=S =S");
}

} // namespace

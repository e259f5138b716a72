// Errors met before the exception manager runs: written to the error output at once, whether
// there is no manager yet or its registration server does not run yet, and handed to the
// handlers in the order they were raised once it runs; information is kept but not written.
#include "EXMTestSupport.h"

#include "serialisation/EXMI/EXMIEarlyExceptions.h"

#include <gtest/gtest.h>

#include <future>
#include <memory>
#include <string>
#include <vector>

namespace
{

using EXMTest::CCountedException;
using EXMTest::CRecordingHandler;

class EXMEarlyExceptions : public MSGITest::CMessagingFixture
{
protected:
    void SetUp() override
    {
        MSGITest::CMessagingFixture::SetUp();
        THM::CThreadMGR::createInstance();
        m_exmThread = std::make_unique<MSGITest::CTestThread>("EXM", 0);
        EXMI::forgetKeptExceptions();
    }
    void TearDown() override
    {
        OXF::waitAllIdle();
        if (m_manager != nullptr)
        {
            m_manager->doTerminate();
            OXF::waitAllIdle();
            delete m_manager;
        }
        m_exmThread.reset();
        EXMI::forgetKeptExceptions();
        THM::CThreadMGR::deleteInstance();
        MSGITest::CMessagingFixture::TearDown();
    }

    std::unique_ptr<MSGITest::CTestThread> m_exmThread;
    EXM::CExmMGR* m_manager = nullptr;
};

TEST_F(EXMEarlyExceptions, AnErrorMetBeforeTheManagerRunsIsSaidAtOnceAndHandedOnWhenItRuns)
{
    ::testing::internal::CaptureStderr();
    EXMI::raiseException(new CCountedException(3, EXMI::eSeverityError, "before any manager"));
    EXMI::raiseException(new CCountedException(7, EXMI::eSeverityInfo, "quiet information"));
    std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("t52sim: exception 3 severity 1: before any manager\n"), std::string::npos)
        << said;
    EXPECT_EQ(said.find("quiet information"), std::string::npos) << said;

    m_manager = new EXM::CExmMGR();
    m_manager->setThread(m_exmThread->get());
    EXMI::IExmMGR::setInstance(m_manager);
    m_manager->doCreateSubSystem();
    // The manager's thread holds still until the server runs, so that the handler's
    // registration, made now, reaches the server before what the server hands on.
    std::promise<void> gate;
    m_exmThread->post([held = gate.get_future().share()] { held.wait(); });
    MSGITest::CTestThread thread("handler", 0);
    CRecordingHandler* handler = nullptr;
    thread.run([&] {
        handler = new CRecordingHandler(thread.get());
        EXPECT_TRUE(handler->start());
        handler->setRegistered(true);
    });
    ::testing::internal::CaptureStderr();
    EXMI::raiseException(new CCountedException(3, EXMI::eSeverityError, "before the server runs"));
    said = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("t52sim: exception 3 severity 1: before the server runs\n"),
              std::string::npos)
        << said;
    EXPECT_TRUE(handler->entries().empty());

    m_manager->doResolveRelations();
    m_manager->doInitialize(SYMI::CStepTokenPtr());
    gate.set_value();
    OXF::waitAllIdle();
    const std::vector<std::string> expected = {"generic 3 before any manager",
                                               "generic 7 quiet information",
                                               "generic 3 before the server runs"};
    EXPECT_EQ(handler->entries(), expected);
    EXPECT_TRUE(EXMI::takeKeptExceptions().empty());
    thread.run([&] { delete handler; });
    OXF::waitAllIdle();
    EXPECT_EQ(CCountedException::living.load(), 0);
}

} // namespace

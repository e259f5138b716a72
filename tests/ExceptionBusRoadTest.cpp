// Machine errors on their way to the user interface, through the real exception manager and the
// real message bus: which exceptions a bus client sees as CMsgException, and a bus client whose
// event queue is full turning into an abort through the exception manager. The bus manager is
// made first, so the exception manager finds it when it resolves its relations, as at boot.
#include "runtime/MSBI/CMsgException.h"
#include "runtime/MSBI/CMsgSimKeyPressed.h"
#include "runtime/tests/MSBTestSupport.h"
#include "serialisation/EXMI/CTAV_Abort.h"
#include "serialisation/EXMI/CTAV_LowMemory.h"
#include "serialisation/tests/EXMTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{

using EXMTest::CCountedException;
using EXMTest::CRecordingHandler;
using MSBTest::CBusLog;
using MSGITest::CTestThread;

// A bus client on a thread of the test: logs "severity id text" of every exception message and
// the key of every key message.
class CExceptionClient : public MSBI::CMsgBusClient
{
public:
    CExceptionClient(CBusLog& log, OMThread* thread) : MSBI::CMsgBusClient(thread), m_log(log)
    {
        setShouldDelete(false);
    }

    const char* getName() const override { return "ExceptionClient"; }
    void handle(MSBI::CMsgException& message) override
    {
        m_log.add(std::to_string(message.getSeverity()) + " " +
                  std::to_string(message.getExceptionId()) + " " + message.getText());
    }

private:
    CBusLog& m_log;
};

// A client that takes key messages only.
class CKeyClient : public MSBI::CMsgBusClient
{
public:
    explicit CKeyClient(OMThread* thread) : MSBI::CMsgBusClient(thread) { setShouldDelete(false); }
    const char* getName() const override { return "SlowKeys"; }
    void handle(MSBI::CMsgSimKeyPressed&) override {}
};

class ExceptionBusRoad : public MSBTest::CBusFixture
{
protected:
    void SetUp() override
    {
        MSBTest::CBusFixture::SetUp();
        m_exm = new EXM::CExmMGR();
        SYMI::registerThreadOwner(m_exm);
        EXMI::IExmMGR::setInstance(m_exm);
        m_exm->doCreateSubSystem();
        ASSERT_TRUE(m_exm->doResolveRelations());
        m_exm->doInitialize(SYMI::CStepTokenPtr());

        m_clientThread = std::make_unique<CTestThread>("exceptionClient", 1);
        m_clientThread->run([this] {
            m_client = std::make_unique<CExceptionClient>(m_log, m_clientThread->get());
            m_client->startBehavior();
        });
        m_client->setSubscription(MSBI::CMsgException::ID, true);
        registerHandler(*m_client);
        OXF::waitAllIdle();
    }

    void TearDown() override
    {
        OXF::waitAllIdle();
        m_clientThread->run([this] { m_client.reset(); });
        m_clientThread.reset();
        m_exm->doTerminate();
        OXF::waitAllIdle();
        delete m_exm;
        MSBTest::CBusFixture::TearDown();
    }

    void throwAndSettle(EXMI::IException* exception)
    {
        m_exm->throwException(exception);
        OXF::waitAllIdle();
    }

    EXM::CExmMGR* m_exm = nullptr;
    CBusLog m_log;
    std::unique_ptr<CTestThread> m_clientThread;
    std::unique_ptr<CExceptionClient> m_client;
};

TEST_F(ExceptionBusRoad, ErrorsFatalErrorsAndLowMemoryReachABusClientInformationDoesNot)
{
    throwAndSettle(new CCountedException(0, 0, "information"));
    throwAndSettle(new CCountedException(5, 1, "error"));
    throwAndSettle(new CCountedException(9, 2, "fatal"));
    throwAndSettle(new CCountedException(28, 1, "quiet error"));
    throwAndSettle(new EXMI::CTAV_LowMemory());
    const std::vector<std::string> got = m_log.get();
    ASSERT_EQ(got.size(), 4u);
    EXPECT_EQ(got[0], "1 5 error");
    EXPECT_EQ(got[1], "2 9 fatal");
    EXPECT_EQ(got[2], "1 28 quiet error");
    EXPECT_EQ(got[3].rfind("0 31 ", 0), 0u) << got[3];
    EXPECT_EQ(CCountedException::living.load(), 0);
}

TEST_F(ExceptionBusRoad, AClientWithAFullQueueIsAbortedThroughTheExceptionManager)
{
    CTestThread handlerThread("abortHandler", 1);
    std::unique_ptr<CRecordingHandler> handler;
    handlerThread.run([&] {
        handler = std::make_unique<CRecordingHandler>(handlerThread.get());
        EXPECT_TRUE(handler->start());
        handler->setRegistered(true);
    });
    OXF::waitAllIdle();

    // The slow client's thread has room for two events and is kept busy by the test.
    CTestThread slow("slowKeys", 1, 2);
    std::unique_ptr<CKeyClient> keys;
    slow.run([&] {
        keys = std::make_unique<CKeyClient>(slow.get());
        keys->startBehavior();
    });
    keys->setSubscription(MSBI::CMsgSimKeyPressed::ID, true);
    registerHandler(*keys);
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    std::promise<void> blocking;
    slow.post([released, &blocking] {
        blocking.set_value();
        released.wait();
    });
    blocking.get_future().wait();

    for (uint16_t key = 1; key <= 3; ++key)
        bus().sendMsg(new MSBI::CMsgSimKeyPressed(key));
    m_log.waitFor(1);
    release.set_value();
    OXF::waitAllIdle();

    const std::string abortId = std::to_string(EXMI::TAV_Abort);
    EXPECT_EQ(handler->entries(),
              std::vector<std::string>{"generic " + abortId + " EventQueue is Full!"});
    EXPECT_EQ(m_log.get(), std::vector<std::string>{"2 " + abortId + " EventQueue is Full!"});
    slow.run([&] { keys.reset(); });
    handlerThread.run([&] { handler.reset(); });
    OXF::waitAllIdle();
}

} // namespace

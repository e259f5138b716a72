// The thread watchdog on a test clock: the operating-system time stamps and the message-timer
// ticks advance together, 10 ms per tick, driven by the test, so a watched thread can be held
// for exactly 150 ms while the others keep taking their messages. Covers the round of
// checkNext, a late thread, a thread that never takes its message again, reset and stop.
#include "MSGITestSupport.h"
#include "OSSTestClock.h"

#include "platform/oxf/OMOSEventFlag.h"
#include "runtime/MSGI/CMsgTimer.h"
#include "runtime/SYMI/CStepToken.h"
#include "runtime/THM/CThreadMGR.h"
#include "runtime/THMI/IThreadOwner.h"
#include "runtime/TWD/CThreadParasite.h"
#include "runtime/TWD/CThreadWatchDog.h"

#include <atomic>
#include <memory>
#include <string>
#include <vector>

namespace
{

using MSGITest::CTestThread;
using MSGITest::CThreadRunner;

std::atomic<int64_t> s_twdTestNowNs{0};

void testClockNow(OSSI::TimeStamp& out)
{
    out = s_twdTestNowNs.load();
}

// The host's services with time stamps from the test clock.
using CTestClockOSServiceMGR = OSSTest::TClockOSServiceMGR<&testClockNow>;

class COwner : public THMI::IThreadOwner
{
public:
    COwner(const char* name, unsigned priority) : m_name(name), m_priority(priority) {}
    const char* getName() const override { return m_name; }
    unsigned getPriority() const override { return m_priority; }

private:
    const char* m_name;
    unsigned m_priority;
};

class CDoneCounter : public SYMI::IManagerCB
{
public:
    void onDone() override { ++done; }
    void onFatalError() override {}
    std::atomic<int> done{0};
};

class TWDThreadWatchDog : public MSGITest::CMessagingFixture
{
protected:
    void SetUp() override
    {
        if (OSSI::IOSServiceMGR::hasInstance())
            OSSI::IOSServiceMGR::deleteInstance();
        OSSI::IOSServiceMGR::setInstance(new CTestClockOSServiceMGR());
        s_twdTestNowNs = 1000000000;
        MSGITest::CMessagingFixture::SetUp();
        MSGI::CMsgTimer::initTimerSlots();
        THM::CThreadMGR::createInstance();
        // Operating-system priority 0 for the three watched owners, 1 for the one left out.
        for (COwner* owner : {&m_a, &m_b, &m_c, &m_unwatched})
            THM::CThreadMGR::getInstance()->registerThreadOwner(owner);
        m_owner = std::make_unique<CTestThread>("USS", 0);
    }

    void TearDown() override
    {
        if (m_watchDog != nullptr)
        {
            release();
            CDoneCounter stopped;
            m_owner->run([&] { m_watchDog->stopAll(new SYMI::CStepToken(&stopped)); });
            OXF::waitAllIdle();
            EXPECT_EQ(stopped.done.load(), 1);
            m_owner->run([&] { m_watchDog.reset(); });
        }
        m_runners.clear();
        m_owner.reset();
        for (COwner* owner : {&m_a, &m_b, &m_c, &m_unwatched})
            THM::CThreadMGR::getInstance()->unregisterThreadOwner(owner);
        THM::CThreadMGR::deleteInstance();
        MSGITest::CMessagingFixture::TearDown();
        OSSI::IOSServiceMGR::deleteInstance();
        OSSI::IOSServiceMGR::setInstance(new OSSWin32::COSServiceMGR());
    }

    void watch()
    {
        m_owner->run([&] {
            m_watchDog = std::make_unique<TWD::CThreadWatchDog>(m_owner->get());
            m_watchDog->watchAllThreads(100, 0, SYMI::CStepTokenPtr());
        });
    }

    bool checkNext()
    {
        bool alive = false;
        m_owner->run([&] { alive = m_watchDog->checkNext(); });
        return alive;
    }

    OMThread* cursor() { return m_watchDog->getCursorThread(); }

    // Holds the owner's thread until release().
    void hold(COwner& owner)
    {
        m_runners.push_back(std::make_unique<CThreadRunner>(owner.getThread()));
        m_held = owner.getThread();
        m_runners.back()->post([this] { m_release.wait(); });
    }
    void release()
    {
        m_release.signal();
        if (m_held != nullptr)
            m_held->waitIdle();
        m_held = nullptr;
    }

    // Ticks of the test clock: time moves on, the message timers count, and every thread that
    // is not held takes what it was sent.
    void tick(int n)
    {
        for (int i = 0; i < n; ++i)
        {
            s_twdTestNowNs += 10000000;
            MSGI::CMsgTimer::onTick();
            for (COwner* owner : {&m_a, &m_b, &m_c})
                if (owner->getThread() != m_held)
                    owner->getThread()->waitIdle();
        }
    }

    COwner m_a{"A", 21};
    COwner m_b{"B", 22};
    COwner m_c{"C", 23};
    COwner m_unwatched{"D", 13};
    std::unique_ptr<CTestThread> m_owner;
    std::unique_ptr<TWD::CThreadWatchDog> m_watchDog;
    std::vector<std::unique_ptr<CThreadRunner>> m_runners;
    OMOSEventFlag m_release;
    OMThread* m_held = nullptr;
};

TEST_F(TWDThreadWatchDog, WithoutParasitesEveryCheckPasses)
{
    m_owner->run([&] { m_watchDog = std::make_unique<TWD::CThreadWatchDog>(m_owner->get()); });
    EXPECT_TRUE(checkNext());
    EXPECT_TRUE(checkNext());
}

TEST_F(TWDThreadWatchDog, ChecksVisitTheWatchedThreadsInTurnAndStartOverAfterTheLast)
{
    watch();
    ASSERT_EQ(m_watchDog->getParasiteCount(), 3u);
    std::vector<OMThread*> visited;
    for (int i = 0; i < 4; ++i)
    {
        tick(5);
        visited.push_back(cursor());
        EXPECT_TRUE(checkNext());
    }
    EXPECT_EQ(visited, (std::vector<OMThread*>{m_a.getThread(), m_b.getThread(), m_c.getThread(),
                                               m_a.getThread()}));
}

TEST_F(TWDThreadWatchDog, ThreadTakingItsTimer150MsLateIsReportedUntilReset)
{
    watch();
    // The timer (every 50 ms) posts at the fifth tick while A is held; A takes it 150 ms later.
    hold(m_a);
    tick(5);
    tick(15);
    release();
    tick(1);
    EXPECT_EQ(cursor(), m_a.getThread());
    EXPECT_FALSE(checkNext());
    EXPECT_FALSE(checkNext());
    EXPECT_EQ(cursor(), m_a.getThread());
    m_owner->run([&] { m_watchDog->resetAll(); });
    EXPECT_TRUE(checkNext());
    EXPECT_EQ(cursor(), m_b.getThread());
}

TEST_F(TWDThreadWatchDog, ThreadThatNeverTakesItsTimerAgainIsReportedOnceOverdue)
{
    watch();
    hold(m_b);
    EXPECT_TRUE(checkNext());
    // The expiry posted at 50 ms is due by 150 ms.
    tick(15);
    EXPECT_EQ(cursor(), m_b.getThread());
    EXPECT_TRUE(checkNext());
    m_owner->run([&] { m_watchDog->resetAll(); });
    // Back to B: 160 ms without a taken expiry.
    tick(1);
    EXPECT_TRUE(checkNext());
    EXPECT_TRUE(checkNext());
    EXPECT_EQ(cursor(), m_b.getThread());
    EXPECT_FALSE(checkNext());
}

TEST_F(TWDThreadWatchDog, StopCompletesOnlyWhenEveryWatchedThreadHasStopped)
{
    watch();
    hold(m_c);
    CDoneCounter stopped;
    m_owner->run([&] { m_watchDog->stopAll(new SYMI::CStepToken(&stopped)); });
    m_a.getThread()->waitIdle();
    m_b.getThread()->waitIdle();
    EXPECT_EQ(stopped.done.load(), 0);
    EXPECT_TRUE(checkNext());
    release();
    OXF::waitAllIdle();
    EXPECT_EQ(stopped.done.load(), 1);
    m_owner->run([&] { m_watchDog.reset(); });
}

} // namespace

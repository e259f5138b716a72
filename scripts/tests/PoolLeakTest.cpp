// Nothing the machine does over and over may keep a pool block: a statechart made, driven and
// deleted, a message sent and delivered, and a script loaded, run and ended, a thousand times
// each, leave every pool's used count where it was.
#include "scripts/tests/CMDITestSupport.h"

#include "ExternalSource/PrecompiledHeader/CMemoryPool.h"
#include "platform/oxf/OMLeafState.h"
#include "platform/oxf/OMReactive.h"
#include "runtime/MSGI/CMsgXXXYYY.h"

#include <map>
#include <memory>
#include <string>

namespace
{

using CMDITest::CMDIFixture;

struct evLeakGo : OMEventOf<61201>
{
};

// Idle -- evLeakGo --> Busy, which arms a timeout back to Idle: an event and a timeout per run.
class CLeakChart : public OMReactive
{
public:
    explicit CLeakChart(OMThread* thread) : OMReactive(thread)
    {
        OMLeafState& idle = root().leaf("Idle");
        OMLeafState& busy = root().leaf("Busy");
        idle.on<evLeakGo>(busy);
        busy.timeout(BUSY_TIMEOUT, 100, idle);
        setShouldDelete(false);
    }

private:
    static constexpr uint16_t BUSY_TIMEOUT = 1;
};

class CLeakReceiver : public MSGI::CMsgXXXYYY::CMsgXXXYYYReceiver
{
public:
    void receive(const MSGI::CMsgXXXYYY&) override { ++received; }
    int received = 0;
};

struct CPoolUse
{
    std::string name;
    int used = 0;
};

std::map<const CMemoryPool*, CPoolUse> poolUse()
{
    std::map<const CMemoryPool*, CPoolUse> use;
    CMemoryPool::forEachPool([&use](const CMemoryPool& pool) {
        use[&pool] = {pool.getName(), pool.getUsedCount()};
    });
    return use;
}

class PoolLeak : public CMDIFixture
{
protected:
    void runOnce(MSGITest::CTestThread& sender)
    {
        std::unique_ptr<CLeakChart> chart;
        m_thread->run([&] {
            chart = std::make_unique<CLeakChart>(m_thread->get());
            ASSERT_TRUE(chart->startBehavior());
            ASSERT_TRUE(chart->send(new evLeakGo()));
        });
        OXF::waitAllIdle();
        ASSERT_TRUE(chart->isIn("Busy"));
        m_thread->run([&] { chart.reset(); });

        sender.run([] {
            MSGI::CMsgXXXYYY::CMsgXXXYYYSender send;
            EXPECT_TRUE(send.trySend(7));
        });
        OXF::waitAllIdle();

        ASSERT_EQ(run(CMDITest::script(CMDITest::step("a"), 1)), "a =S");
    }
};

TEST_F(PoolLeak, ChartMessageAndScriptAThousandTimesLeaveEveryPoolAsItWas)
{
    MSGITest::CTestThread sender("Sender", 0);
    std::unique_ptr<CLeakReceiver> receiver;
    m_thread->run([&] { receiver = std::make_unique<CLeakReceiver>(); });
    // Once first, so that pools and caches made on first use exist before the count.
    runOnce(sender);
    const std::map<const CMemoryPool*, CPoolUse> before = poolUse();
    ASSERT_FALSE(before.empty());

    for (int i = 0; i < 1000 && !HasFatalFailure(); ++i)
        runOnce(sender);
    EXPECT_EQ(receiver->received, 1001);

    for (const auto& [pool, after] : poolUse())
    {
        const auto found = before.find(pool);
        const int expected = found != before.end() ? found->second.used : 0;
        EXPECT_EQ(after.used, expected) << "pool " << after.name;
    }
    m_thread->run([&] { receiver.reset(); });
}

} // namespace

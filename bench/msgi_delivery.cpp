// What a typed message costs, beside the raw mechanism it is built on, in the same run:
// - a synchronous send (pooled message, channel walk, typed dispatch, release) beside a virtual
//   call that allocates and frees an object of the same size on the heap;
// - an asynchronous send to a receiver on another framework thread, a batch at a time until
//   handled, beside posting plain framework events to a reactive on such a thread.
#include "bench/BenchMode.h"
#include "platform/oxf/OMEvent.h"
#include "platform/oxf/OMReactive.h"
#include "platform/oxf/OMThread.h"
#include "platform/oxf/OXF.h"
#include "runtime/MSGI/CMsgXXXYYY.h"
#include "runtime/MSGI/CPendingMessages.h"
#include "runtime/MSGI/IThreadDirectory.h"
#include "runtime/OSSI/IOSServiceMGR.h"
#include "runtime/OSSWin32/COSServiceMGR.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <memory>

namespace
{

using MSGI::CMsgXXXYYY;

// The benchmark's own thread counts as the framework thread `benchThread`; every other thread
// is answered by the framework.
class CBenchDirectory : public MSGI::IThreadDirectory
{
public:
    explicit CBenchDirectory(OMThread* benchThread) : m_benchThread(benchThread) {}
    OMThread* findThread(uint32_t id) override
    {
        OMThread* own = OMThread::getCurrentThread();
        return own != nullptr ? own : (id == OMThread::getCurrentOsId() ? m_benchThread : nullptr);
    }
    uint32_t getThreadPriority(uint32_t id) override
    {
        OMThread* thread = findThread(id);
        return thread != nullptr ? static_cast<uint32_t>(thread->getPriority()) : 0;
    }

private:
    OMThread* m_benchThread;
};

struct CBenchCounter : CMsgXXXYYY::CMsgXXXYYYReceiver
{
    void receive(const CMsgXXXYYY& message) override
    {
        sum.fetch_add(message.getArgument1(), std::memory_order_relaxed);
    }
    std::atomic<long> sum{0};
};

struct CBenchWorld
{
    CBenchWorld()
    {
        OSSI::IOSServiceMGR::setInstance(new OSSWin32::COSServiceMGR());
        OXF::init(0, nullptr, 10, 100);
        benchThread = std::make_unique<OMThread>("Bench", 0);
        directory = std::make_unique<CBenchDirectory>(benchThread.get());
        MSGI::IThreadDirectory::setInstance(directory.get());
        MSGI::startMessaging();
    }
    std::unique_ptr<OMThread> benchThread;
    std::unique_ptr<CBenchDirectory> directory;
};

CBenchWorld& world()
{
    static CBenchWorld* w = new CBenchWorld;
    return *w;
}

void BM_SyncMessageSend(benchmark::State& state)
{
    world();
    CBenchCounter receiver;
    receiver.setSynchronous(true);
    CMsgXXXYYY::CMsgXXXYYYSender sender;
    for (auto _ : state)
    {
        sender.send(1);
    }
    benchmark::DoNotOptimize(receiver.sum.load());
}
BENCHMARK(BM_SyncMessageSend);

struct CBenchHandler
{
    virtual ~CBenchHandler() = default;
    virtual void handle(const CMsgXXXYYY& message) = 0;
};
struct CBenchSum : CBenchHandler
{
    void handle(const CMsgXXXYYY& message) override { sum += message.getArgument1(); }
    long sum = 0;
};

void BM_BaselineHeapObjectAndVirtualCall(benchmark::State& state)
{
    world();
    CBenchSum sum;
    CBenchHandler* handler = &sum;
    benchmark::DoNotOptimize(handler);
    for (auto _ : state)
    {
        auto* message = ::new CMsgXXXYYY(1);
        handler->handle(*message);
        message->setPooled(false);
        message->destroyMessage();
    }
    benchmark::DoNotOptimize(sum.sum);
}
BENCHMARK(BM_BaselineHeapObjectAndVirtualCall);

constexpr int kBatch = 64;

void BM_AsyncMessageSendBatch(benchmark::State& state)
{
    world();
    OMThread receiverThread("BenchReceiver", 0, 0, 1000);
    receiverThread.start();
    std::unique_ptr<CBenchCounter> receiver;
    {
        // Receivers belong to the thread that makes them: make it there.
        struct CMake : OMReactive
        {
            using OMReactive::OMReactive;
            std::unique_ptr<CBenchCounter>* out = nullptr;
            bool takeEvent(OMEvent&) override
            {
                *out = std::make_unique<CBenchCounter>();
                return true;
            }
        } maker(&receiverThread);
        maker.out = &receiver;
        static_cast<void>(maker.send(new OMEvent(1)));
        receiverThread.waitIdle();
    }
    CMsgXXXYYY::CMsgXXXYYYSender sender;
    for (auto _ : state)
    {
        for (int i = 0; i < kBatch; ++i)
        {
            sender.send(1);
        }
        receiverThread.waitIdle();
    }
    state.SetItemsProcessed(state.iterations() * kBatch);
    receiverThread.stop();
    receiver.reset();
}
BENCHMARK(BM_AsyncMessageSendBatch);

void BM_BaselineRawEventBatch(benchmark::State& state)
{
    world();
    OMThread receiverThread("BenchRaw", 0, 0, 1000);
    receiverThread.start();
    struct CRawCounter : OMReactive
    {
        using OMReactive::OMReactive;
        bool takeEvent(OMEvent&) override
        {
            ++count;
            return true;
        }
        long count = 0;
    } counter(&receiverThread);
    for (auto _ : state)
    {
        for (int i = 0; i < kBatch; ++i)
        {
            static_cast<void>(counter.send(new OMEvent(1)));
        }
        receiverThread.waitIdle();
    }
    state.SetItemsProcessed(state.iterations() * kBatch);
    receiverThread.stop();
}
BENCHMARK(BM_BaselineRawEventBatch);

} // namespace

int main(int argc, char** argv)
{
    std::vector<char*> arguments = benchmode::benchmarkArguments(argc, argv);
    int count = static_cast<int>(arguments.size()) - 1;
    benchmark::Initialize(&count, arguments.data());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The real clock's tick thread must be gone before the program's static objects.
    OXF::end();
    return 0;
}

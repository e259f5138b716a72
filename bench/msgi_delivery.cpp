// What a typed message costs, beside the raw mechanism it is built on, in the same run:
// - a synchronous send (pooled message, channel walk, typed dispatch, release) beside a virtual
//   call that allocates and frees an object of the same size on the heap;
// - an asynchronous send to a receiver on another framework thread, a batch at a time until
//   handled, beside posting plain framework events to a reactive on such a thread.
// Rounds alternate between each pair, on the processors the whole run is bound to, and each side
// reports its median. Goals: a synchronous send within 10 times the heap object's virtual call,
// an asynchronous message within 2 times a plain event.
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

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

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

using Clock = std::chrono::steady_clock;
const int Rounds = benchmode::count(9);
const int SyncSends = benchmode::count(200000, 100);
const int Batches = benchmode::count(2000, 4);
constexpr int kBatch = 64;

using benchmode::median;

double nsPer(const std::function<void()>& fn, long items)
{
    const auto start = Clock::now();
    fn();
    return std::chrono::duration<double, std::nano>(Clock::now() - start).count() /
           static_cast<double>(items);
}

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

// Makes fn's object on the thread (receivers belong to the thread that makes them).
void onThread(OMThread& thread, const std::function<void()>& fn)
{
    struct CMake : OMReactive
    {
        using OMReactive::OMReactive;
        const std::function<void()>* fn = nullptr;
        bool takeEvent(OMEvent&) override
        {
            (*fn)();
            return true;
        }
    } maker(&thread);
    maker.fn = &fn;
    static_cast<void>(maker.send(new OMEvent(1)));
    thread.waitIdle();
}

struct CRawCounter : OMReactive
{
    using OMReactive::OMReactive;
    bool takeEvent(OMEvent&) override
    {
        ++count;
        return true;
    }
    long count = 0;
};

} // namespace

int main()
{
    benchmode::pinProcess(2);
    world();
    CBenchCounter syncReceiver;
    syncReceiver.setSynchronous(true);
    CBenchSum sum;
    CBenchHandler* handler = &sum;

    OMThread receiverThread("BenchReceiver", 0, 0, 1000);
    OMThread rawThread("BenchRaw", 0, 0, 1000);
    receiverThread.start();
    rawThread.start();
    std::unique_ptr<CBenchCounter> asyncReceiver;
    onThread(receiverThread, [&] {
        asyncReceiver = std::make_unique<CBenchCounter>();
        asyncReceiver->unregisterFromChannel();
    });
    CRawCounter rawCounter(&rawThread);
    CMsgXXXYYY::CMsgXXXYYYSender sender;

    std::vector<double> syncNs, heapNs, asyncNs, rawNs;
    for (int round = 0; round <= Rounds; ++round)
    {
        const double sync = nsPer(
            [&] {
                for (int i = 0; i < SyncSends; ++i)
                    sender.send(1);
            },
            SyncSends);
        const double heap = nsPer(
            [&] {
                for (int i = 0; i < SyncSends; ++i)
                {
                    auto* message = ::new CMsgXXXYYY(1);
                    handler->handle(*message);
                    message->setPooled(false);
                    message->destroyMessage();
                }
            },
            SyncSends);
        // Each pair's receiver alone takes the messages of the class while its pair runs.
        syncReceiver.unregisterFromChannel();
        asyncReceiver->registerAtChannel();
        const double async = nsPer(
            [&] {
                for (int b = 0; b < Batches; ++b)
                {
                    for (int i = 0; i < kBatch; ++i)
                        sender.send(1);
                    receiverThread.waitIdle();
                }
            },
            static_cast<long>(Batches) * kBatch);
        const double raw = nsPer(
            [&] {
                for (int b = 0; b < Batches; ++b)
                {
                    for (int i = 0; i < kBatch; ++i)
                        static_cast<void>(rawCounter.send(new OMEvent(1)));
                    rawThread.waitIdle();
                }
            },
            static_cast<long>(Batches) * kBatch);
        asyncReceiver->unregisterFromChannel();
        syncReceiver.registerAtChannel();
        // The first round warms the pools and caches.
        if (round == 0)
            continue;
        syncNs.push_back(sync);
        heapNs.push_back(heap);
        asyncNs.push_back(async);
        rawNs.push_back(raw);
    }
    onThread(receiverThread, [&] { asyncReceiver.reset(); });
    receiverThread.stop();
    rawThread.stop();

    const double syncRatio = median(syncNs) / median(heapNs);
    const double asyncRatio = median(asyncNs) / median(rawNs);
    std::printf("typed messages against the mechanisms beneath them, median of %d rounds "
                "(checksum %ld):\n",
                Rounds, (sum.sum + syncReceiver.sum.load() + rawCounter.count) & 1);
    std::printf("  heap object and virtual call            : %8.1f ns\n", median(heapNs));
    std::printf("  synchronous typed send                  : %8.1f ns\n", median(syncNs));
    std::printf("  ratio synchronous / heap call           : %8.2f (goal: at most 10) %s\n",
                syncRatio, benchmode::verdict(syncRatio <= 10.0));
    std::printf("  plain event to another thread, batch %d : %8.1f ns an event\n", kBatch,
                median(rawNs));
    std::printf("  typed message to another thread         : %8.1f ns a message\n",
                median(asyncNs));
    std::printf("  ratio typed / plain event               : %8.2f (goal: at most 2) %s\n",
                asyncRatio, benchmode::verdict(asyncRatio <= 2.0));
    // The real clock's tick thread must be gone before the program's static objects.
    OXF::end();
    return 0;
}

// Cross-thread delivery of a typed message beside a raw queue between the same two threads, in
// the same run.
//
// Two framework threads, a sender and a receiver (its event queue of the configured size, 100).
// The typed message goes the whole way a component's message goes: pooled message, channel,
// receiver list, delivery event on the receiver's thread, typed receive. The baseline is the
// textbook queue: a std::deque under a std::mutex, notify_one on every push, the consumer taking
// one item per lock, run as a loop on the same receiver thread and fed from the same sender
// thread. Both carry a time stamp and do the same work on arrival, and both receivers watch for
// the next item for up to 10 us before they sleep (the framework thread's own watch, and
// bench/WatchingWait.h for the queue): the processor time the receiver's thread takes a message,
// that watching included, is printed beside each ratio. The throughput's goal stays against the
// queue that sleeps at once (what it was set against), the watching queue's stream beside it.
// - Latency: one item at a time (the receiver is idle when it comes); the time from just before
//   the send to the receiver's handling, median and 99th percentile.
// - Throughput: a stream of items with at most WINDOW in flight, from the first send to the last
//   handling.
// The machine may be shared: every measure is taken in ROUNDS rounds, the mechanisms taking turns
// in each; the medians over the rounds are reported, and each ratio typed / raw is the median of
// the rounds' own ratios.
// A third row shows the framework's own event between the same threads (no message layer), for
// telling the two layers' shares apart; its stream stays within half the receiver's queue.
// Goals: latency within 1.5 times the raw queue, throughput at least half of it.
#include "bench/BenchMode.h"
#include "bench/WatchingWait.h"
#include "platform/oxf/OMEvent.h"
#include "platform/oxf/OMReactive.h"
#include "platform/oxf/OMThread.h"
#include "platform/oxf/OXF.h"
#include "runtime/MSGI/CPendingMessages.h"
#include "runtime/MSGI/IThreadDirectory.h"
#include "runtime/MSGI/TMessage.h"
#include "runtime/OSSI/IOSServiceMGR.h"
#include "runtime/OSSWin32/COSServiceMGR.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <sys/prctl.h>
#include <thread>
#include <vector>

namespace
{

const int ROUNDS = benchmode::count(15);
const int LATENCY_SAMPLES = benchmode::count(10000, 200);
const long STREAM = benchmode::count(100000, 2000);
constexpr long WINDOW = 1000;
constexpr uint32_t RECEIVER_QUEUE_SIZE = 100;

int64_t nowNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

class CMsgBenchStamp : public MSGI::TMessage<CMsgBenchStamp>
{
    MSGI_MESSAGE(CMsgBenchStamp, 2000)

public:
    CMsgBenchStamp() = default;
    explicit CMsgBenchStamp(int64_t stamp) : m_stamp(stamp) {}
    int64_t getStamp() const { return m_stamp; }
    void serializeAttributes(SERI::ISerContext&) override {}

private:
    int64_t m_stamp = 0;
};

// What arrives, whichever way: latencies while sampling, and the count.
struct CArrivals
{
    void arrive(int64_t stamp)
    {
        const long n = count.load(std::memory_order_relaxed);
        if (sampling && n < static_cast<long>(latencies.size()))
            latencies[static_cast<std::size_t>(n)] = nowNs() - stamp;
        count.store(n + 1, std::memory_order_release);
    }
    void reset(bool sample)
    {
        sampling = sample;
        count.store(0);
    }
    std::vector<int64_t> latencies = std::vector<int64_t>(LATENCY_SAMPLES);
    bool sampling = false;
    std::atomic<long> count{0};
};

class CStampReceiver : public CMsgBenchStamp::CMsgBenchStampReceiver
{
public:
    explicit CStampReceiver(CArrivals& arrivals) : m_arrivals(arrivals) {}
    void receive(const CMsgBenchStamp& message) override { m_arrivals.arrive(message.getStamp()); }

private:
    CArrivals& m_arrivals;
};

// The baseline.
class CRawQueue
{
public:
    void push(int64_t stamp)
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_items.push_back(stamp);
            m_watch.posted();
        }
        m_ready.notify_one();
    }
    void stop()
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_stopping = true;
            m_watch.posted();
        }
        m_ready.notify_one();
    }
    // Takes items until stopped and empty.
    void consume(CArrivals& arrivals)
    {
        for (;;)
        {
            int64_t stamp = 0;
            {
                std::unique_lock<std::mutex> lock(m_mutex);
                m_watch.wait(lock, m_ready, [this] { return !m_items.empty() || m_stopping; });
                if (m_items.empty())
                {
                    m_stopping = false;
                    return;
                }
                stamp = m_items.front();
                m_items.pop_front();
            }
            arrivals.arrive(stamp);
        }
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_ready;
    benchmode::CWatchingWait m_watch;
    std::deque<int64_t> m_items;

public:
    void setWatching(bool on) { m_watch.setOn(on); }

private:
    bool m_stopping = false;
};

// Runs closures on a framework thread.
class CRunner : public OMReactive
{
public:
    explicit CRunner(OMThread* thread) : OMReactive(thread)
    {
        setShouldDelete(false);
        startBehavior();
    }
    void run(std::function<void()> fn)
    {
        std::future<void> done = post(std::move(fn));
        done.wait();
    }
    std::future<void> post(std::function<void()> fn)
    {
        auto* event = new CRun(std::move(fn));
        std::future<void> done = event->done.get_future();
        if (!send(event))
            std::abort();
        return done;
    }

protected:
    bool takeEvent(OMEvent& event) override
    {
        auto& run = static_cast<CRun&>(event);
        run.fn();
        run.done.set_value();
        return true;
    }

private:
    struct CRun : OMEventOf<62001>
    {
        explicit CRun(std::function<void()> f) : fn(std::move(f)) {}
        std::function<void()> fn;
        std::promise<void> done;
    };
};

// A plain framework event with the stamp, to a reactive on the receiver thread: the framework
// alone, without the message layer.
struct evBenchStamp : OMEventOf<62002>
{
    explicit evBenchStamp(int64_t s) : stamp(s) {}
    int64_t stamp;
};

class CStampReactive : public OMReactive
{
public:
    CStampReactive(OMThread* thread, CArrivals& arrivals) : OMReactive(thread), m_arrivals(arrivals)
    {
        setShouldDelete(false);
        startBehavior();
    }

protected:
    bool takeEvent(OMEvent& event) override
    {
        m_arrivals.arrive(static_cast<evBenchStamp&>(event).stamp);
        return true;
    }

private:
    CArrivals& m_arrivals;
};

class CBenchDirectory : public MSGI::IThreadDirectory
{
public:
    OMThread* findThread(uint32_t) override { return OMThread::getCurrentThread(); }
    uint32_t getThreadPriority(uint32_t) override { return 1; }
};

// The sender's own wait for the receiver, between samples and for room in a stream's window (not
// measured: every latency is stamped before its send). A yield hands the processor to a thread of
// the benchmark sharing it, as a receiver placed on the sender's processor; but where another
// program spins there, the yield gives that program its whole slice (milliseconds) for every
// sample. A yield that came back late therefore rests the yields for the next waits, which then
// sleep briefly instead: the processor goes to whoever is runnable there (a receiver placed there
// too, which a sender looking at the count would keep from running), and a sleeper's wake-up
// takes it back from a spinning program at once. What a sample measures stays what it was: after
// a late yield the receiver had been idle that long before the next send, so a resting wait
// between latency samples lasts as long as a late yield (not a whole slice). Only the sender's
// thread.
class CSenderWait
{
public:
    // between: a wait between latency samples (not one for room in a stream's window).
    void until(const CArrivals& arrivals, long count, bool between)
    {
        auto arrived = [&] { return arrivals.count.load(std::memory_order_acquire) >= count; };
        if (m_rest == 0)
        {
            if (arrived())
                return;
            while (!arrived())
            {
                const auto since = std::chrono::steady_clock::now();
                std::this_thread::yield();
                if (std::chrono::steady_clock::now() - since > kLongYield)
                {
                    m_rest = kRest;
                    break;
                }
            }
            if (arrived())
                return;
        }
        else
        {
            --m_rest;
        }
        const auto since = std::chrono::steady_clock::now();
        while (!arrived() || (between && std::chrono::steady_clock::now() - since < kLongYield))
        {
            // Timer slack of a microsecond: the default 50 would make each such wait that long.
            if (!m_slackSet)
            {
                ::prctl(PR_SET_TIMERSLACK, 1000UL, 0UL, 0UL, 0UL);
                m_slackSet = true;
            }
            std::this_thread::sleep_for(std::chrono::microseconds(5));
        }
    }

private:
    static constexpr std::chrono::nanoseconds kLongYield = std::chrono::microseconds(200);
    static constexpr uint32_t kRest = 256;

    uint32_t m_rest = 0;
    bool m_slackSet = false;
};

CSenderWait s_senderWait;

void waitUntil(const CArrivals& arrivals, long count, bool between = false)
{
    s_senderWait.until(arrivals, count, between);
}

struct CRoundResult
{
    double medianUs = 0;
    double p99Us = 0;
    double perSecond = 0;
    // The receiver thread's processor time a message, one at a time and in the stream.
    double latencyCpuUs = 0;
    double streamCpuUs = 0;
    // The stream with the baseline's receiver watching too (the framework's always does).
    double watchingPerSecond = 0;
    double watchingStreamCpuUs = 0;
};

void latencyStatistics(std::vector<int64_t> samples, CRoundResult& result)
{
    std::sort(samples.begin(), samples.end());
    result.medianUs = static_cast<double>(samples[samples.size() / 2]) / 1000.0;
    result.p99Us = static_cast<double>(samples[samples.size() * 99 / 100]) / 1000.0;
}

using benchmode::median;

// The processor time the receiver's thread took so far, read on that thread.
double receiverCpuSeconds(CRunner& receiver)
{
    double seconds = 0;
    receiver.run([&] { seconds = benchmode::threadCpuSeconds(); });
    return seconds;
}

// One mechanism: how to send one item from the sender thread.
struct CMechanism
{
    const char* name;
    std::function<void(int64_t)> send;
    std::function<void()> startConsumer;
    std::function<void()> stopConsumer;
    long window = WINDOW;
    // The baseline's watch switched on or off; empty for the framework's mechanisms.
    std::function<void(bool)> setWatching = {};
};

CRoundResult measure(CMechanism& mechanism, CRunner& sender, CRunner& receiver, CArrivals& arrivals)
{
    CRoundResult result;
    if (mechanism.setWatching)
        mechanism.setWatching(true);
    arrivals.reset(true);
    double cpuBefore = receiverCpuSeconds(receiver);
    mechanism.startConsumer();
    sender.run([&] {
        for (long i = 0; i < LATENCY_SAMPLES; ++i)
        {
            mechanism.send(nowNs());
            waitUntil(arrivals, i + 1, true);
        }
    });
    mechanism.stopConsumer();
    result.latencyCpuUs = (receiverCpuSeconds(receiver) - cpuBefore) * 1e6 / LATENCY_SAMPLES;
    latencyStatistics(arrivals.latencies, result);

    // A stream: its items a second and the receiver's processor a message.
    auto stream = [&](double& perSecond, double& cpuUs) {
        arrivals.reset(false);
        const double before = receiverCpuSeconds(receiver);
        mechanism.startConsumer();
        int64_t elapsed = 0;
        sender.run([&] {
            const int64_t start = nowNs();
            for (long i = 0; i < STREAM; ++i)
            {
                if (i - arrivals.count.load(std::memory_order_acquire) >= mechanism.window)
                    waitUntil(arrivals, i - mechanism.window + 1);
                mechanism.send(start);
            }
            waitUntil(arrivals, STREAM);
            elapsed = nowNs() - start;
        });
        mechanism.stopConsumer();
        cpuUs = (receiverCpuSeconds(receiver) - before) * 1e6 / STREAM;
        perSecond = static_cast<double>(STREAM) * 1e9 / static_cast<double>(elapsed);
    };
    stream(result.watchingPerSecond, result.watchingStreamCpuUs);
    if (mechanism.setWatching)
    {
        mechanism.setWatching(false);
        stream(result.perSecond, result.streamCpuUs);
    }
    else
    {
        result.perSecond = result.watchingPerSecond;
        result.streamCpuUs = result.watchingStreamCpuUs;
    }
    return result;
}

} // namespace

int main()
{
    benchmode::pinProcess(2);
    OSSI::IOSServiceMGR::setInstance(new OSSWin32::COSServiceMGR());
    OXF::init(0, nullptr, 10, 100);
    CBenchDirectory directory;
    MSGI::IThreadDirectory::setInstance(&directory);
    MSGI::startMessaging();

    OMThread senderThread("BenchSender", 0);
    OMThread receiverThread("BenchReceiver", 0, 0, RECEIVER_QUEUE_SIZE);
    senderThread.start();
    receiverThread.start();
    {
        CRunner sender(&senderThread);
        CRunner receiver(&receiverThread);
        CArrivals arrivals;

        std::unique_ptr<CStampReceiver> stampReceiver;
        receiver.run([&] { stampReceiver = std::make_unique<CStampReceiver>(arrivals); });
        std::unique_ptr<CMsgBenchStamp::CMsgBenchStampSender> stampSender;
        sender.run([&] { stampSender = std::make_unique<CMsgBenchStamp::CMsgBenchStampSender>(); });
        CMechanism typed{"typed message", [&](int64_t stamp) { stampSender->send(stamp); }, [] {},
                         [] {}};

        CRawQueue raw;
        std::future<void> rawConsumer;
        CMechanism rawQueue{"raw queue",
                            [&](int64_t stamp) { raw.push(stamp); },
                            [&] { rawConsumer = receiver.post([&] { raw.consume(arrivals); }); },
                            [&] {
                                raw.stop();
                                rawConsumer.wait();
                            },
                            WINDOW,
                            [&](bool on) { raw.setWatching(on); }};

        CStampReactive stampReactive(&receiverThread, arrivals);
        CMechanism event{"framework event",
                         [&](int64_t stamp) {
                             if (!stampReactive.send(new evBenchStamp(stamp)))
                                 std::abort();
                         },
                         [] {}, [] {}, RECEIVER_QUEUE_SIZE / 2};

        std::vector<double> medians[3];
        std::vector<double> p99s[3];
        std::vector<double> rates[3];
        std::vector<double> latencyCpus[3];
        std::vector<double> streamCpus[3];
        std::vector<double> watchingRates[3];
        std::vector<double> watchingStreamCpus[3];
        CMechanism* mechanisms[3] = {&typed, &rawQueue, &event};
        for (int round = 0; round < ROUNDS; ++round)
        {
            // Take turns at going first, so that none always meets another's leftovers.
            for (int k = 0; k < 3; ++k)
            {
                const int m = (round + k) % 3;
                const CRoundResult result = measure(*mechanisms[m], sender, receiver, arrivals);
                latencyCpus[m].push_back(result.latencyCpuUs);
                streamCpus[m].push_back(result.streamCpuUs);
                watchingRates[m].push_back(result.watchingPerSecond);
                watchingStreamCpus[m].push_back(result.watchingStreamCpuUs);
                medians[m].push_back(result.medianUs);
                p99s[m].push_back(result.p99Us);
                rates[m].push_back(result.perSecond);
            }
        }

        const double typedMedian = median(medians[0]);
        const double rawMedian = median(medians[1]);
        const double typedP99 = median(p99s[0]);
        const double rawP99 = median(p99s[1]);
        const double typedRate = median(rates[0]);
        const double rawRate = median(rates[1]);
        std::printf("cross-thread delivery, medians of %d rounds (%d latency samples, %ld items "
                    "per stream, "
                    "at most %ld in flight)\n",
                    ROUNDS, LATENCY_SAMPLES, STREAM, WINDOW);
        std::printf("%-22s %14s %14s %8s\n", "", "typed message", "raw queue", "ratio");
        const double latencyRatio = benchmode::medianRatio(medians[0], medians[1]);
        const double rateRatio = benchmode::medianRatio(rates[0], rates[1]);
        std::printf("%-22s %14.2f %14.2f %8.2f   goal <= 1.50 %s\n", "latency median (us)",
                    typedMedian, rawMedian, latencyRatio, benchmode::verdict(latencyRatio <= 1.5));
        std::printf("%-22s %14.2f %14.2f %8.2f   (receiver's processor a message, one at a "
                    "time)\n",
                    "  processor (us)", median(latencyCpus[0]), median(latencyCpus[1]),
                    benchmode::medianRatio(latencyCpus[0], latencyCpus[1]));
        std::printf("%-22s %14.2f %14.2f %8.2f\n", "latency p99 (us)", typedP99, rawP99,
                    benchmode::medianRatio(p99s[0], p99s[1]));
        std::printf("%-22s %14.0f %14.0f %8.2f   goal >= 0.50 %s\n", "throughput (items/s)",
                    typedRate, rawRate, rateRatio, benchmode::verdict(rateRatio >= 0.5));
        std::printf("%-22s %14.3f %14.3f %8.2f   (receiver's processor a message, streamed)\n",
                    "  processor (us)", median(streamCpus[0]), median(streamCpus[1]),
                    benchmode::medianRatio(streamCpus[0], streamCpus[1]));
        std::printf("%-22s %14.0f %14.0f %8.2f   (the queue's receiver watching too)\n",
                    "  beside: throughput", median(watchingRates[0]), median(watchingRates[1]),
                    benchmode::medianRatio(watchingRates[0], watchingRates[1]));
        std::printf("%-22s %14.3f %14.3f %8.2f\n", "  processor (us)",
                    median(watchingStreamCpus[0]), median(watchingStreamCpus[1]),
                    benchmode::medianRatio(watchingStreamCpus[0], watchingStreamCpus[1]));
        std::printf("framework event alone: latency median %.2f us, p99 %.2f us, %.0f items/s\n",
                    median(medians[2]), median(p99s[2]), median(rates[2]));
        std::printf("receiver queue: high-water %u of %u, refused %u\n",
                    receiverThread.getHighWaterMark(), receiverThread.getQueueSize(),
                    receiverThread.getRefusedCount());

        receiver.run([&] { stampReceiver.reset(); });
        sender.run([&] { stampSender.reset(); });
    }
    senderThread.stop();
    receiverThread.stop();
    OXF::end();
    return 0;
}

// Event round trip between two framework threads, beside the same ping-pong done with a bare
// std::condition_variable between two std::threads, in one run. A round trip is one event from
// the first thread to the second and one back; the framework's side allocates each event, queues
// it, wakes the receiving thread, offers it to a statechart and deletes it. Each side's receiver
// watches for its next event for up to 10 us before it sleeps (bench/WatchingWait.h for the bare
// side), so both do the same job; the processor time both threads take for a round trip is printed
// beside the ratio. Rounds alternate between the two sides and each side reports its median, so
// load from other processes hits both.
#include "bench/BenchMode.h"
#include "bench/WatchingWait.h"
#include "platform/oxf/OMOSEventFlag.h"
#include "platform/oxf/OMReactive.h"
#include "platform/oxf/OMThread.h"
#include "platform/oxf/OXF.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <vector>

namespace
{

using Clock = std::chrono::steady_clock;

const int RoundTrips = benchmode::count(20000, 200);
const int Rounds = benchmode::count(9);

// --- bare condition-variable ping-pong -------------------------------------------------------

struct Mailbox
{
    std::mutex mutex;
    std::condition_variable cv;
    benchmode::CWatchingWait watch;
    bool full = false;

    void post()
    {
        {
            std::lock_guard<std::mutex> lock(mutex);
            full = true;
            watch.posted();
        }
        cv.notify_one();
    }
    void take()
    {
        std::unique_lock<std::mutex> lock(mutex);
        watch.wait(lock, cv, [this] { return full; });
        full = false;
    }
};

// A round's time and the processor time of the process, both a round trip's, in ns.
struct SRound
{
    double wallNs;
    double cpuNs;
};

SRound rawRound()
{
    Mailbox toPong;
    Mailbox toPing;
    std::thread pong([&] {
        for (int i = 0; i < RoundTrips; ++i)
        {
            toPong.take();
            toPing.post();
        }
    });
    const double cpuBefore = benchmode::processCpuSeconds();
    const auto start = Clock::now();
    std::thread ping([&] {
        for (int i = 0; i < RoundTrips; ++i)
        {
            toPong.post();
            toPing.take();
        }
    });
    ping.join();
    const auto end = Clock::now();
    pong.join();
    const double cpu = benchmode::processCpuSeconds() - cpuBefore;
    return {std::chrono::duration<double, std::nano>(end - start).count() / RoundTrips,
            cpu * 1e9 / RoundTrips};
}

// --- the framework: two statecharts on two threads -------------------------------------------

struct evBall : OMEventOf<1>
{
};

class Player : public OMReactive
{
public:
    Player(OMThread* thread, OMOSEventFlag& done) : OMReactive(thread)
    {
        OMLeafState& playing = root().leaf("Playing");
        playing.on<evBall>([this, &done] {
            if (m_isServer && ++m_returns == RoundTrips)
            {
                done.signal();
                return;
            }
            if (!m_partner->send(new evBall))
                std::abort();
        });
        setShouldDelete(false);
    }
    void setup(Player* partner, bool isServer)
    {
        m_partner = partner;
        m_isServer = isServer;
    }
    void serve()
    {
        m_returns = 0;
        if (!m_partner->send(new evBall))
            std::abort();
    }

private:
    Player* m_partner = nullptr;
    bool m_isServer = false;
    int m_returns = 0;
};

} // namespace

int main()
{
    benchmode::pinProcess(2);
    if (!OXF::init(0, nullptr, 10, 100, OXF::Clock::Virtual) || !OXF::start())
        return 1;
    OMThread pingThread("Ping");
    OMThread pongThread("Pong");
    if (!pingThread.start() || !pongThread.start())
        return 1;
    OMOSEventFlag done;
    Player ping(&pingThread, done);
    Player pong(&pongThread, done);
    ping.setup(&pong, true);
    pong.setup(&ping, false);
    if (!ping.startBehavior() || !pong.startBehavior())
        return 1;

    std::vector<double> raw, rawCpu;
    std::vector<double> oxf, oxfCpu;
    rawRound(); // warm-up
    for (int round = 0; round < Rounds; ++round)
    {
        const SRound bare = rawRound();
        raw.push_back(bare.wallNs);
        rawCpu.push_back(bare.cpuNs);
        done.reset();
        OXF::waitAllIdle();
        const double cpuBefore = benchmode::processCpuSeconds();
        const auto start = Clock::now();
        ping.serve();
        done.wait();
        const auto end = Clock::now();
        oxf.push_back(std::chrono::duration<double, std::nano>(end - start).count() / RoundTrips);
        oxfCpu.push_back((benchmode::processCpuSeconds() - cpuBefore) * 1e9 / RoundTrips);
    }
    OXF::waitAllIdle();
    const double rawNs = benchmode::median(raw);
    const double oxfNs = benchmode::median(oxf);
    const double ratio = benchmode::medianRatio(oxf, raw);
    std::printf("round trip between two threads, median of %d rounds of %d (processor time of "
                "both threads a round trip beside it):\n",
                Rounds, RoundTrips);
    std::printf("  std::condition_variable ping-pong, watching: %9.0f ns  processor %7.0f ns\n",
                rawNs, benchmode::median(rawCpu));
    std::printf("  OMThread/OMReactive event ping-pong:         %9.0f ns  processor %7.0f ns\n",
                oxfNs, benchmode::median(oxfCpu));
    std::printf("  ratio framework / raw (rounds' median): %.2f (goal: at most 1.50) %s; "
                "processor %.2f\n",
                ratio, benchmode::verdict(ratio <= 1.5), benchmode::medianRatio(oxfCpu, rawCpu));

    pingThread.stop();
    pongThread.stop();
    OXF::end();
    return 0;
}

// What a user feels of the machine's processor: the machine booted in this process as the program
// boots it, in real time (the framework's 10 ms tick, the headless host window), on a fresh copy of
// the build's data folder. In Sewing, past the welcome, it stands for a stretch; then the pedal is
// pressed as a click on the simulator panel presses it (to 0.8, the stitch the boot loaded), and
// the machine sews for a stretch; the pedal's second click releases it. The processor time of
// every thread of the process (CLOCK_PROCESS_CPUTIME_ID) over the wall time of each stretch is
// printed as a share of one processor beside its goal: at most 1 % standing and 3 % sewing.
// The stitches sewn are counted by the work feeds (one a stitch), so a run that sewed nothing
// fails. This program's main thread only sleeps meanwhile. Runs unbound, as a user starts the
// program (its threads spread over the machine's processors as the system places them).
// Beside each share stands its floor, measured after the machine has ended: plain threads that
// do nothing but sleep and wake as often a second as the machine's threads did in that stretch
// (a 10 ms ticker waking them in turn), so a share is read against what its wake-ups alone cost
// on this machine.
#include "actuators/FFYI/CMsgFFYSetWorkFeedMm.h"
#include "bench/BenchMode.h"
#include "bench/BootedMachine.h"
#include "main_shaft/UMSI/CMsgUMSDriveState.h"
#include "platform/oxf/OMThread.h"
#include "platform/oxf/OXF.h"
#include "platform/peg/PegMessage.h"
#include "platform/peg/PegMessageQueue.h"
#include "runtime/SYM/CSystemMGR.h"
#include "runtime/SYM/runApplication.h"
#include "runtime/THM/CThreadMGR.h"
#include "runtime/THMI/IWinThread.h"
#include "runtime/tests/ClosureRunner.h"
#include "ui_app/UICKR7/CUICKR7MGR.h"
#include "ui_app/UICKR7/CUIMainApp.h"
#include "ui_app/UICKR7/CUISubAppSewing.h"
#include "ui_framework/UIF/UIFKit.h"
#include "ui_utilities/UICI/IUICMGR.h"

#include <sys/resource.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace
{

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

const double kStretchSeconds = benchmode::isShort() ? 1.0 : 10.0;
// Past the welcome screen, and the pedal's press until the shaft runs at its speed.
constexpr double kWelcomeSeconds = 2.0;
constexpr double kStartSeconds = 1.0;
constexpr double kStandingGoal = 0.01;
constexpr double kSewingGoal = 0.03;
// The simulator panel's pedal (its hot spot's centre): a click presses it, the next releases it.
constexpr int16_t kPedalX = 151 + 50;
constexpr int16_t kPedalY = 499 + 22;

// Runs closures on a framework thread and waits for each.
class CRunnerThread
{
public:
    explicit CRunnerThread(OMThread* thread)
        : m_runner(std::make_unique<MSGITest::CClosureRunner>(thread))
    {
        m_runner->startBehavior();
    }
    bool run(std::function<void()> fn) { return m_runner->run(std::move(fn)); }

private:
    std::unique_ptr<MSGITest::CClosureRunner> m_runner;
};

// Counts the work feeds, one a stitch, on a framework thread of this program.
class CFeedCount : public FFYI::CMsgFFYSetWorkFeedMm::CMsgFFYSetWorkFeedMmReceiver
{
public:
    void receive(const FFYI::CMsgFFYSetWorkFeedMm&) override { ++feeds; }
    std::atomic<long> feeds{0};
};

void sleepSeconds(double seconds)
{
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

// Whether the user interface shows Sewing, asked on the window thread.
bool inSewing(CRunnerThread& win)
{
    bool sewing = false;
    win.run([&] {
        auto* manager = dynamic_cast<UICKR7::CUICKR7MGR*>(UICI::IUICMGR::getInstance());
        auto* mainApp =
            manager != nullptr ? dynamic_cast<UICKR7::CUIMainApp*>(manager->getMainApp()) : nullptr;
        sewing = mainApp != nullptr && mainApp->getCurrentSubApp() == mainApp->getSewing();
    });
    return sewing;
}

// Waits in real time, up to limit seconds, for done.
bool waitFor(const std::function<bool()>& done, double limit)
{
    const auto until = Clock::now() + std::chrono::duration<double>(limit);
    while (!done())
    {
        if (Clock::now() >= until)
            return false;
        sleepSeconds(0.01);
    }
    return true;
}

// Boots the machine of the copy in real time; false when it did not start.
bool bootInRealTime(const bootedmachine::CDataCopy& copy)
{
    ::setenv("T52_HEADLESS", "1", 1);
    if (!bootedmachine::start(copy, OXF::Clock::Real))
        return false;
    return waitFor(
        [] {
            return SYM::CSystemMGR::hasInstance() &&
                   SYM::CSystemMGR::getInstance()->isIn("Started");
        },
        60.0);
}

void terminateInRealTime()
{
    SYM::CSystemMGR::requestTermination();
    finishApplication();
}

// A click of the pointer on the simulator window, as the host window passes it on.
void click(CRunnerThread& win, int16_t x, int16_t y)
{
    win.run([x, y] {
        for (const bool down : {true, false})
        {
            PegMessage message(down ? PegMsg::PointerDown : PegMsg::PointerUp, nullptr);
            message.setPoint(PegPoint{x, y});
            UIF::getMessageQueue()->push(message);
        }
    });
}

// Times every thread of the process went to sleep so far (the threads that ended included).
long voluntarySwitches()
{
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return usage.ru_nvcsw;
}

// What a stretch of wall time cost: the process's processor time as a share of one processor,
// and its threads' sleeps (each the end of a wake-up) a second.
struct CStretch
{
    double share = 0;
    double wakesPerSecond = 0;
};

CStretch stretchOver(double seconds)
{
    const double cpuBefore = benchmode::processCpuSeconds();
    const long switchesBefore = voluntarySwitches();
    const auto start = Clock::now();
    sleepSeconds(seconds);
    const double wall = std::chrono::duration<double>(Clock::now() - start).count();
    return {(benchmode::processCpuSeconds() - cpuBefore) / wall,
            static_cast<double>(voluntarySwitches() - switchesBefore) / wall};
}

// The floor of a stretch: a ticker sleeping to each 10 ms and waking, in turn, sleepers that do
// nothing, as many a tick as make wakesPerSecond with the ticker's own.
CStretch bareWakesOver(double wakesPerSecond, double seconds)
{
    constexpr int kSleepers = 24; // more than a tick wakes, so none is woken twice in one
    struct CSleeper
    {
        std::mutex mutex;
        std::condition_variable woken;
        bool due = false;
        bool stop = false;
        std::thread thread;
    };
    std::vector<std::unique_ptr<CSleeper>> sleepers;
    for (int i = 0; i < kSleepers; ++i)
    {
        auto sleeper = std::make_unique<CSleeper>();
        CSleeper* self = sleeper.get();
        sleeper->thread = std::thread([self] {
            std::unique_lock<std::mutex> lock(self->mutex);
            while (!self->stop)
            {
                self->woken.wait(lock, [self] { return self->due || self->stop; });
                self->due = false;
            }
        });
        sleepers.push_back(std::move(sleeper));
    }
    std::atomic<bool> ending{false};
    std::thread ticker([&] {
        const double perTick = wakesPerSecond / 100.0 - 1.0;
        double owed = 0;
        int next = 0;
        auto due = Clock::now();
        while (!ending.load(std::memory_order_relaxed))
        {
            due += std::chrono::milliseconds(10);
            std::this_thread::sleep_until(due);
            for (owed += perTick; owed >= 1.0; owed -= 1.0)
            {
                CSleeper& sleeper = *sleepers[next];
                next = (next + 1) % kSleepers;
                {
                    std::lock_guard<std::mutex> lock(sleeper.mutex);
                    sleeper.due = true;
                }
                sleeper.woken.notify_one();
            }
        }
    });
    sleepSeconds(0.5);
    const CStretch stretch = stretchOver(seconds);
    ending = true;
    ticker.join();
    for (auto& sleeper : sleepers)
    {
        {
            std::lock_guard<std::mutex> lock(sleeper->mutex);
            sleeper->stop = true;
        }
        sleeper->woken.notify_one();
        sleeper->thread.join();
    }
    return stretch;
}

} // namespace

int main()
{
    benchmode::loadIfAsked();
    bootedmachine::CDataCopy copy;
    if (!copy.ok())
    {
        std::fprintf(stderr, "no temporary copy of the data folder\n");
        return 1;
    }
    const fs::path ownFolder = fs::current_path();
    const auto bootStart = Clock::now();
    if (!bootInRealTime(copy))
    {
        std::fprintf(stderr, "the machine did not boot\n");
        if (SYM::CSystemMGR::hasInstance())
            terminateInRealTime();
        return 1;
    }
    auto win = std::make_unique<CRunnerThread>(THMI::IWinThread::getInstance()->getThread());
    if (!waitFor([&] { return inSewing(*win); }, 60.0))
    {
        std::fprintf(stderr, "the machine did not reach Sewing\n");
        win.reset();
        terminateInRealTime();
        return 1;
    }
    const double bootSeconds = std::chrono::duration<double>(Clock::now() - bootStart).count();

    auto probeThread = std::make_unique<OMThread>("BenchProbe", 0, 0);
    probeThread->start();
    THM::CThreadMGR::getInstance()->registerThread(probeThread.get(), "BenchProbe");
    auto probe = std::make_unique<CRunnerThread>(probeThread.get());
    std::unique_ptr<CFeedCount> feeds;
    probe->run([&] { feeds = std::make_unique<CFeedCount>(); });

    sleepSeconds(kWelcomeSeconds);
    const CStretch standing = stretchOver(kStretchSeconds);
    click(*win, kPedalX, kPedalY);
    sleepSeconds(kStartSeconds);
    const bool running = UMSI::CMsgUMSDriveState::getLastState() == 1;
    const long feedsBefore = feeds->feeds.load();
    const auto sewStart = Clock::now();
    const CStretch sewing = stretchOver(kStretchSeconds);
    const long stitches = feeds->feeds.load() - feedsBefore;
    const double sewSeconds = std::chrono::duration<double>(Clock::now() - sewStart).count();
    click(*win, kPedalX, kPedalY);

    win->run([] {});
    win.reset();
    probe->run([&] { feeds.reset(); });
    probeThread->waitIdle();
    probeThread->stop();
    probe.reset();
    probeThread.reset();
    terminateInRealTime();
    std::error_code ignored;
    fs::current_path(ownFolder, ignored);
    const CStretch standingFloor = bareWakesOver(standing.wakesPerSecond, kStretchSeconds);
    const CStretch sewingFloor = bareWakesOver(sewing.wakesPerSecond, kStretchSeconds);

    std::printf("the booted machine in real time, headless (boot to Sewing %.1f s), %.0f s each:\n",
                bootSeconds, kStretchSeconds);
    std::printf("  standing in Sewing: %.2f %% of one processor (goal: at most %.0f %%) %s\n",
                standing.share * 100, kStandingGoal * 100,
                benchmode::verdict(standing.share <= kStandingGoal));
    std::printf("    its %.0f wake-ups a second bare (plain threads doing nothing; %.0f a second): "
                "%.2f %% of one processor\n",
                standing.wakesPerSecond, standingFloor.wakesPerSecond, standingFloor.share * 100);
    std::printf("  sewing, the pedal pressed from the panel (%ld stitches, %.0f a minute): %.2f %% "
                "of one processor (goal: at most %.0f %%) %s\n",
                stitches, static_cast<double>(stitches) * 60.0 / sewSeconds, sewing.share * 100,
                kSewingGoal * 100, benchmode::verdict(sewing.share <= kSewingGoal));
    std::printf("    its %.0f wake-ups a second bare (plain threads doing nothing; %.0f a second): "
                "%.2f %% of one processor\n",
                sewing.wakesPerSecond, sewingFloor.wakesPerSecond, sewingFloor.share * 100);
    if (!running || stitches == 0)
    {
        std::fprintf(stderr, "the pedal did not start the machine sewing\n");
        return 1;
    }
    return 0;
}

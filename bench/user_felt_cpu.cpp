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

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>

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

// The process's processor time over seconds of wall time, as a share of one processor.
double shareOver(double seconds)
{
    const double cpuBefore = benchmode::processCpuSeconds();
    const auto start = Clock::now();
    sleepSeconds(seconds);
    const double wall = std::chrono::duration<double>(Clock::now() - start).count();
    return (benchmode::processCpuSeconds() - cpuBefore) / wall;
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
    const double standing = shareOver(kStretchSeconds);
    click(*win, kPedalX, kPedalY);
    sleepSeconds(kStartSeconds);
    const bool running = UMSI::CMsgUMSDriveState::getLastState() == 1;
    const long feedsBefore = feeds->feeds.load();
    const auto sewStart = Clock::now();
    const double sewing = shareOver(kStretchSeconds);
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

    std::printf("the booted machine in real time, headless (boot to Sewing %.1f s), %.0f s each:\n",
                bootSeconds, kStretchSeconds);
    std::printf("  standing in Sewing: %.2f %% of one processor (goal: at most %.0f %%) %s\n",
                standing * 100, kStandingGoal * 100, benchmode::verdict(standing <= kStandingGoal));
    std::printf("  sewing, the pedal pressed from the panel (%ld stitches, %.0f a minute): %.2f %% "
                "of one processor (goal: at most %.0f %%) %s\n",
                stitches, static_cast<double>(stitches) * 60.0 / sewSeconds, sewing * 100,
                kSewingGoal * 100, benchmode::verdict(sewing <= kSewingGoal));
    if (!running || stitches == 0)
    {
        std::fprintf(stderr, "the pedal did not start the machine sewing\n");
        return 1;
    }
    return 0;
}

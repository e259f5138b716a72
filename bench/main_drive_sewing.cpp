// What sewing costs the whole machine: the booted machine (a fresh copy of the build's data
// folder, the virtual clock) sews the zigzag ("Practical", "2.xml") for 60 simulated seconds with
// the pedal fully pressed under a speed limit of 1000 rpm, then stands for 60; the CPU of every
// thread of the process (CLOCK_PROCESS_CPUTIME_ID) is read over the ticks stepped in each. The
// baseline, in the same run and before the boot, is the least a stitch needs: a processor of its
// own holding the same zigzag hands out the stitches as the sewing controller takes them, and
// plain calls clamp the needle position, fit it into the allowed needle-bar range and balance the
// feed, into counting sinks. Prints the CPU per simulated second of sewing and of standing,
// sewing's extra CPU per stitch, the baseline's CPU per stitch and their ratio; the goal is a
// ratio within 500. The whole run, baseline and machine, is bound to one processor, so both are
// measured on the same one. The stitches sewn and the speed they give are reported as measured: the
// run does not fail on a shaft slower than the limit.
//
// The main thread of this program moves the virtual time; a probe thread of the framework holds
// the senders (pedal, parameters, load request) and counts the work feeds, one per stitch.
#include "actuators/FFYI/CMsgFFYSetWorkFeedMm.h"
#include "bench/BenchMode.h"
#include "bench/BootedMachine.h"
#include "emulator/PFEI/CMsgPFEChangeItemValue.h"
#include "parameters/PARI/CMsgPARParameterChanged.h"
#include "parameters/PARI/CParameter.h"
#include "parameters/PARI/CVariant.h"
#include "parameters/PARI/EParameterId.h"
#include "parameters/PARI/EParameterLayer.h"
#include "pattern_model/USP/AElement.h"
#include "pattern_model/USP/CElementFactory.h"
#include "pattern_model/USP/CMachineDefaultFactory.h"
#include "pattern_model/USP/COperandFactory.h"
#include "pattern_model/USP/IErrorHandler.h"
#include "pattern_processor/USP/CCommand.h"
#include "pattern_processor/USP/CElementTreePacker.h"
#include "pattern_processor/USP/CProcessor.h"
#include "persistence/PCC/CCatalogEntry.h"
#include "persistence/PCC/CCatalogFolder.h"
#include "persistence/SDDI/CDeviceCatalogReader.h"
#include "persistence/SDDI/CSynchronousStorageDeviceCatalog.h"
#include "platform/oxf/OMEvent.h"
#include "platform/oxf/OMReactive.h"
#include "platform/oxf/OMThread.h"
#include "platform/oxf/OXF.h"
#include "platform/win/WinFolders.h"
#include "runtime/MSBI/CMsgSewLoadNewCombination.h"
#include "runtime/MSBI/IMsgBus.h"
#include "runtime/MSBI/IMsgBusMGR.h"
#include "runtime/MSGI/CPendingMessages.h"
#include "runtime/OSSI/IOSServiceMGR.h"
#include "runtime/OSSWin32/COSServiceMGR.h"
#include "runtime/SYM/CSystemMGR.h"
#include "runtime/SYM/runApplication.h"
#include "runtime/THM/CThreadMGR.h"
#include "runtime/tests/ClosureRunner.h"
#include "serialisation/SERI/CStringBufferReader.h"
#include "serialisation/SERI/CXML2ObjStreamer.h"
#include "sewing_control/SWC/CIntervalSet.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <list>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace
{

namespace fs = std::filesystem;

const uint32_t kSewingSeconds = static_cast<uint32_t>(benchmode::count(60, 2));
const uint32_t kStandingSeconds = static_cast<uint32_t>(benchmode::count(60, 2));
constexpr int32_t kSpeedLimit = 1000;
// The shaft's stop after the release is neither sewing nor standing.
constexpr uint32_t kStopMs = 3000;
const int kBaselineStitches = benchmode::count(50000, 1000);
const int kBaselineRounds = benchmode::count(7);
constexpr double kGoalRatio = 500.0;

// The needle's travel as the emulated stepper gives it to the needle state, and the set "SWC"'s
// factory needle-bar range: the machine clamps and fits each stitch between these.
constexpr double kNeedleLow = -3.5;
constexpr double kNeedleHigh = 3.5;
const std::vector<double> kAllowedNeedleBarRange{-4.5, 4.5};
// The feed's default travel and the shipped configuration's balance resolution in Y.
constexpr float kFeedLimit = 5.0F;
constexpr double kBalanceResolution = 0.05;

using benchmode::processCpuSeconds;

using benchmode::median;

// The build's data folder, copied for the run, and the zigzag in it.
class CDataCopy : public bootedmachine::CDataCopy
{
public:
    fs::path zigzag() const
    {
        return dir() / "AppData" / "V" / "SEW_DATA" / "INTERN_SEW_STITCHES" / "Practical" / "2.xml";
    }
};

// Pattern errors of the baseline's reading and processing: counted, the first one said.
class CCountingErrors : public USP::IErrorHandler
{
public:
    void error(int id, const char*) override { count(id); }
    void error(int id, int, const char*) override { count(id); }
    void error(int id, int) override { count(id); }
    void error(int id, const PARI::CParameterPtr&) override { count(id); }
    void error(int id) override { count(id); }
    void warning(int, const char*) override {}
    void warning(int, int, const char*) override {}
    void warning(int, int) override {}
    void warning(int, const PARI::CParameterPtr&) override {}
    void warning(int) override {}

    int errors = 0;

private:
    void count(int id)
    {
        if (errors++ == 0)
            std::fprintf(stderr, "pattern error %d\n", id);
    }
};

// What the baseline's plain calls leave behind, so that none of them is optimised away.
struct SSinks
{
    long stitches = 0;
    long fitted = 0;
    double needleSum = 0.0;
    double feedSum = 0.0;
};

// Seconds of CPU per stitch of the baseline (the median of kBaselineRounds rounds after a
// warm-up round), or a negative value when the zigzag cannot be read or yields no stitch.
double measureBaseline(const fs::path& zigzag, SSinks& sinks)
{
    std::ifstream in(zigzag, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    // A stored entry wraps its packer in an object frame.
    std::string bytes = text.str();
    const std::string start = "<OBJECT>\r\n";
    const std::string end = "</OBJECT>\r\n";
    if (bytes.size() >= start.size() + end.size() && bytes.compare(0, start.size(), start) == 0)
        bytes = bytes.substr(start.size(), bytes.size() - start.size() - end.size());

    CCountingErrors errors;
    USP::COperandFactory::createInstance();
    USP::CElementFactory::create();
    USP::CElementFactory* factory = USP::CElementFactory::getInstance();
    factory->setOperandFactory(USP::COperandFactory::getInstance());
    factory->setErrorHandler(&errors);
    double perStitch = -1.0;
    {
        USP::CElementTreePacker packer;
        packer.setElementFactory(factory);
        SERI::CStringBufferReader reader(bytes.data(), static_cast<int>(bytes.size()));
        std::vector<SERI::IReference*> references;
        SERI::CXML2ObjStreamer streamer(&reader, &references);
        streamer.stream(packer);
        USP::AElementPtr root;
        packer.getCombination(root);

        USP::CMachineDefaultFactory machine;
        machine.initialize();
        USP::CProcessor processor;
        processor.setErrorHandler(&errors);
        processor.setMachineDefaultFactory(&machine);
        processor.start(false);
        if (streamer.getState() == SERI::IStreamer::eOk && !root.isNull() &&
            processor.setCombination(root) && processor.process(false) &&
            processor.rewind(-1, -1, -1))
        {
            SWC::CIntervalSet allowed;
            allowed.build(kAllowedNeedleBarRange);
            double balance = 0.0;
            const PARI::CParameterPtr link = processor.getControlLinkParameter(PARI::SEW_BALANCE_Y);
            if (!link.isNull() && link->hasNumericValue(PARI::TEMP, true))
                balance = link->getValue(PARI::TEMP, true)->getDouble();

            std::vector<double> rounds;
            for (int round = 0; round <= kBaselineRounds && perStitch != 0.0; ++round)
            {
                const double begin = processCpuSeconds();
                int handed = 0;
                for (; handed < kBaselineStitches; ++handed)
                {
                    // As the sewing controller's regular supplier takes each stitch.
                    const USP::CCommandPtr command = processor.getUpdatedSewCommand(false);
                    if (command.isNull())
                        break;
                    double x = std::clamp(command->getMyAbsX(), kNeedleLow, kNeedleHigh);
                    if (!allowed.contains(x))
                    {
                        static_cast<void>(allowed.moveIntoRange(x, 0.0));
                        ++sinks.fitted;
                    }
                    float y = static_cast<float>(command->getMyFFY() +
                                                 balance * 100.0 * kBalanceResolution);
                    y = std::clamp(y, -kFeedLimit, kFeedLimit);
                    ++sinks.stitches;
                    sinks.needleSum += x;
                    sinks.feedSum += y;
                }
                const double seconds = processCpuSeconds() - begin;
                if (handed < kBaselineStitches)
                {
                    std::fprintf(stderr, "the baseline's processor ended after %d stitches\n",
                                 handed);
                    perStitch = 0.0;
                    break;
                }
                if (round > 0)
                    rounds.push_back(seconds / kBaselineStitches);
            }
            if (!rounds.empty() && perStitch != 0.0)
                perStitch = median(rounds);
        }
        else
        {
            std::fprintf(stderr, "the baseline cannot read and process %s\n",
                         zigzag.string().c_str());
        }
    }
    USP::CElementFactory::destroy();
    USP::COperandFactory::destroyInstance();
    return perStitch > 0.0 ? perStitch : -1.0;
}

// A framework thread of this program that runs closures: the senders and the receiver below
// belong to it.
class CProbeThread
{
public:
    CProbeThread() : m_thread(std::make_unique<OMThread>("BenchProbe", 0, 0))
    {
        m_thread->start();
        m_runner = std::make_unique<MSGITest::CClosureRunner>(m_thread.get());
        m_runner->startBehavior();
    }
    ~CProbeThread()
    {
        m_thread->waitIdle();
        m_thread->stop();
        m_runner.reset();
        m_thread.reset();
    }
    CProbeThread(const CProbeThread&) = delete;
    CProbeThread& operator=(const CProbeThread&) = delete;

    OMThread* get() const { return m_thread.get(); }

    // Runs fn on the thread and returns when it is done; false when the thread refused it.
    bool run(std::function<void()> fn) { return m_runner->run(std::move(fn)); }

private:
    std::unique_ptr<OMThread> m_thread;
    std::unique_ptr<MSGITest::CClosureRunner> m_runner;
};

// The probe's senders, and its count of the work feeds (one per stitch sewn).
class CProbe : public FFYI::CMsgFFYSetWorkFeedMm::CMsgFFYSetWorkFeedMmReceiver
{
public:
    void receive(const FFYI::CMsgFFYSetWorkFeedMm&) override { ++feeds; }

    PFEI::CMsgPFEChangeItemValue::CMsgPFEChangeItemValueSender panel;
    PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender publisher;
    std::atomic<long> feeds{0};
};

using bootedmachine::boot;
using bootedmachine::terminate;

// Sends the load request of the zigzag on the bus, as the screen does; false without a reader.
bool requestZigzag(CProbeThread& thread)
{
    bool sent = false;
    thread.run([&] {
        SDDI::CSynchronousStorageDeviceCatalog catalog("Practical");
        const SDDI::CFolderHandle root = catalog.getRootFolder();
        if (root.isNull())
            return;
        std::vector<PCC::CCatalogNodeHandle> children;
        root->getSortedChildren(-1, true, children);
        SDDI::CReaderHandle reader;
        for (const PCC::CCatalogNodeHandle& child : children)
        {
            auto* entry = dynamic_cast<PCC::CCatalogEntry*>(child.get());
            if (entry != nullptr && entry->getName() == "2.xml")
                reader = catalog.openReader(SDDI::CEntryHandle(entry));
        }
        if (reader.isNull())
            return;
        MSBI::IMsgBusMGR::getInstance()->getMsgBus()->sendMsg(
            new MSBI::CMsgSewLoadNewCombination(reader));
        sent = true;
    });
    OXF::stepMs(500);
    return sent;
}

struct SMachineRun
{
    double sewingCpu = 0.0;
    double standingCpu = 0.0;
    uint64_t sewingTicks = 0;
    uint64_t standingTicks = 0;
    uint32_t tickMs = 0;
    long stitches = 0;

    double seconds(uint64_t ticks) const { return static_cast<double>(ticks * tickMs) / 1000.0; }
};

// Sews and stands on the booted machine; false when the machine could not be driven.
bool sewAndStand(SMachineRun& run)
{
    auto thread = std::make_unique<CProbeThread>();
    THM::CThreadMGR::getInstance()->registerThread(thread->get(), "BenchProbe");
    std::unique_ptr<CProbe> probe;
    thread->run([&] { probe = std::make_unique<CProbe>(); });
    OXF::stepMs(1000); // past the welcome screen

    const auto item = [&](const char* name, double value) {
        thread->run([&] { probe->panel.send(name, value); });
        OXF::waitAllIdle();
    };
    thread->run([&] {
        probe->publisher.send(PARI::CParameterPtr(
            new PARI::CParameter(PARI::TAV_SPEED_LIMIT, new PARI::CVariant(kSpeedLimit))));
    });
    bool driven = requestZigzag(*thread);
    if (!driven)
        std::fprintf(stderr, "the zigzag \"Practical\" \"2.xml\" cannot be loaded\n");
    if (driven)
    {
        item("FootControlConnected", 1.0);
        OXF::stepMs(400);
        item("FootControlSensor", 1.0);

        run.tickMs = OXF::getTickMs();
        const long feedsBefore = probe->feeds.load();
        const uint64_t sewingFrom = OXF::getTicks();
        double begin = processCpuSeconds();
        OXF::stepMs(kSewingSeconds * 1000);
        run.sewingCpu = processCpuSeconds() - begin;
        run.sewingTicks = OXF::getTicks() - sewingFrom;
        run.stitches = probe->feeds.load() - feedsBefore;

        item("FootControlSensor", 0.0);
        OXF::stepMs(kStopMs);
        const uint64_t standingFrom = OXF::getTicks();
        begin = processCpuSeconds();
        OXF::stepMs(kStandingSeconds * 1000);
        run.standingCpu = processCpuSeconds() - begin;
        run.standingTicks = OXF::getTicks() - standingFrom;
    }
    thread->run([&] { probe.reset(); });
    thread.reset();
    return driven;
}

} // namespace

int main()
{
    benchmode::pinProcess(1);
    CDataCopy copy;
    if (!copy.ok())
    {
        std::fprintf(stderr, "no temporary copy of the data folder\n");
        return 1;
    }

    OSSWin32::COSServiceMGR::installDefault();
    SSinks sinks;
    const double baselinePerStitch = measureBaseline(copy.zigzag(), sinks);
    if (baselinePerStitch <= 0.0)
        return 1;

    const fs::path ownFolder = fs::current_path();
    if (!boot(copy))
    {
        std::fprintf(stderr, "the machine did not boot\n");
        return 1;
    }
    SMachineRun run;
    const bool driven = sewAndStand(run);
    terminate();
    std::error_code ignored;
    fs::current_path(ownFolder, ignored);
    if (!driven)
        return 1;

    const double sewingSeconds = run.seconds(run.sewingTicks);
    const double sewingPerSecond = run.sewingCpu / sewingSeconds;
    const double standingPerSecond = run.standingCpu / run.seconds(run.standingTicks);
    std::printf("the zigzag sewn by the booted machine, TAV_SPEED_LIMIT %d, against the "
                "processor's stitches with plain calls:\n",
                kSpeedLimit);
    std::printf("  baseline : %ld stitches handed, %ld fitted, mean needle %.3f mm, mean feed "
                "%.3f mm\n",
                sinks.stitches, sinks.fitted, sinks.needleSum / static_cast<double>(sinks.stitches),
                sinks.feedSum / static_cast<double>(sinks.stitches));
    // One stitch a turn of the shaft: stitches per minute are its mean speed in rpm.
    std::printf("  sewing   : %5llu ticks, %6ld stitches, %7.1f rpm\n",
                static_cast<unsigned long long>(run.sewingTicks), run.stitches,
                static_cast<double>(run.stitches) * 60.0 / sewingSeconds);
    std::printf("  standing : %5llu ticks\n", static_cast<unsigned long long>(run.standingTicks));
    std::printf("  CPU per simulated second, sewing         : %10.3f ms\n", sewingPerSecond * 1e3);
    std::printf("  CPU per simulated second, standing       : %10.3f ms\n",
                standingPerSecond * 1e3);
    if (run.stitches == 0)
    {
        std::printf("  no stitch was sewn: no CPU per stitch\n");
        return 1;
    }
    const double extraPerStitch =
        (run.sewingCpu - standingPerSecond * sewingSeconds) / static_cast<double>(run.stitches);
    std::printf("  sewing's extra CPU per stitch            : %10.3f us\n", extraPerStitch * 1e6);
    std::printf("  baseline CPU per stitch (median of %d)    : %10.3f us\n", kBaselineRounds,
                baselinePerStitch * 1e6);
    std::printf("  ratio extra / baseline                   : %10.1f (goal: within %.0f) %s\n",
                extraPerStitch / baselinePerStitch, kGoalRatio,
                benchmode::verdict(extraPerStitch / baselinePerStitch <= kGoalRatio));
    return 0;
}

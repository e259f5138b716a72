// The stitch processor's dual-layered command walk, and its visual stitch snapshot, over
// combinations of 1,000 and 100,000 actions (one pattern of segments of 100 actions), beside a
// loop that copies as many precomputed commands into handles, in the same run. The walk is
// the processor's own, bound to it and not silent, as the sewing controller takes it. Prints
// each per command (per action for the snapshot; medians of several rounds after a warm-up round)
// and the ratios, each with its goal and whether it is met. Goals, for both: within 100 times the
// copy loop per command; per command at 100,000 actions within 1.5 times the cost at 1,000 for
// the walk, 1.3 times for the snapshot.
#include "bench/BenchMode.h"
#include "pattern_model/USP/CAction.h"
#include "pattern_model/USP/CCombination.h"
#include "pattern_model/USP/CMachineDefaultFactory.h"
#include "pattern_model/USP/CPattern.h"
#include "pattern_model/USP/CSegment.h"
#include "pattern_processor/USP/CProcessor.h"
#include "runtime/MSBI/CSewCombinationStitches.h"
#include "runtime/OSSWin32/COSServiceMGR.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <malloc.h>
#include <vector>

namespace
{

using Clock = std::chrono::steady_clock;

USP::AElementPtr makeTree(int actions)
{
    auto* combination = new USP::CCombination(0.0F, 0.0F);
    auto* pattern = new USP::CPattern(0.0F, 0.0F);
    combination->addChild(pattern);
    USP::CSegment* segment = nullptr;
    for (int i = 0; i < actions; ++i)
    {
        if (i % 100 == 0)
        {
            segment = new USP::CSegment(0.0F, 0.0F);
            pattern->addChild(segment);
        }
        segment->addChild(new USP::CAction(static_cast<float>(i % 3) - 1.0F, 0.5F, false));
    }
    return USP::AElementPtr(combination);
}

// The median of kRuns rounds after one warm-up round, the walk and the copy loop taking turns;
// a walk starts from the combination's start with a fresh iterator and keeps every command it
// yields in a handle, as the copy loop keeps its copies. Handles are released between rounds,
// outside the timed part. Freed memory stays in the heap, as in the other benchmarks, so the
// walk is measured at its own work rather than at the heap growing again each round.
const int kRuns = benchmode::count(7);

double median(std::vector<double> times)
{
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// A processor with the machine's default links that has processed the tree, as the sewing
// controller holds it; false (said) when the tree cannot be processed.
bool processTree(USP::CProcessor& processor, const USP::AElementPtr& tree, int actions)
{
    USP::CMachineDefaultFactory::create();
    processor.setMachineDefaultFactory(USP::CMachineDefaultFactory::getInstance());
    processor.start(false);
    if (!processor.setCombination(tree) || !processor.process(false))
    {
        std::printf("the combination of %d actions cannot be processed\n", actions);
        return false;
    }
    return true;
}

// Nanoseconds per action of the visual snapshot of the whole pattern at 1,000 and at 100,000
// actions, each by a processor that has processed its combination: the medians of kRuns rounds
// after a warm-up one, the two sizes taking turns in each round.
void measureSnapshots(double& small, double& large)
{
    const int sizes[2] = {1000, 100000};
    USP::CProcessor processors[2];
    USP::AElementPtr trees[2];
    std::vector<double> times[2];
    small = large = 0.0;
    for (int size = 0; size < 2; ++size)
    {
        trees[size] = makeTree(sizes[size]);
        if (!processTree(processors[size], trees[size], sizes[size]))
            return;
    }
    for (int run = 0; run <= kRuns; ++run)
    {
        for (int size = 0; size < 2; ++size)
        {
            MSBI::CSewCombinationStitchesPtr records(new MSBI::CSewCombinationStitches);
            bool inRange = true;
            const auto begin = Clock::now();
            const bool made = processors[size].getVisualStitchSnapshot(
                0, -1, records.get(), PARI::CParameterPtr(), &inRange, nullptr, nullptr);
            const double elapsed =
                std::chrono::duration<double, std::nano>(Clock::now() - begin).count();
            if (!made || records->getPatternCount() != 1)
                std::printf("the snapshot of %d actions failed\n", sizes[size]);
            if (run > 0)
                times[size].push_back(elapsed / sizes[size]);
        }
    }
    small = median(times[0]);
    large = median(times[1]);
}

// Nanoseconds per command of the dual-layered walk and of the copy loop. The walk is the
// processor's own, as the sewing controller takes it: bound to the processor that processed
// the tree and not silent, so the control links, the temporary break and the repeat
// conditions are served on the way.
void measure(int actions, double& walk, double& copy)
{
    USP::CProcessor processor;
    USP::AElementPtr tree = makeTree(actions);
    if (!processTree(processor, tree, actions))
    {
        walk = copy = 0.0;
        return;
    }
    const int commands = actions;
    std::vector<USP::CCommandPtr> source;
    source.reserve(commands);
    for (int i = 0; i < commands; ++i)
    {
        source.push_back(USP::CCommand::create(USP::eSew, 0.0, 1.0, 0.5, -10.0, 10.0, 0.0));
    }
    std::vector<USP::CCommandPtr> out(commands);
    std::vector<USP::CCommandPtr> copies(commands);
    std::vector<double> walks;
    std::vector<double> copied;
    for (int run = 0; run <= kRuns; ++run)
    {
        if (!processor.rewind(-1, -1, -1))
        {
            std::printf("the processor of %d actions cannot rewind\n", actions);
        }
        USP::CProcessor::CCommandIterator& iterator = *processor.getIterator();
        auto begin = Clock::now();
        for (int i = 0; i < commands; ++i)
        {
            bool a = false;
            bool b = false;
            bool c = false;
            iterator.getNextDualLayeredCommand(out[i], false, a, b, c);
            if (out[i].isNull())
            {
                std::printf("the walk of %d actions ended at command %d\n", actions, i);
                break;
            }
        }
        const double walked =
            std::chrono::duration<double, std::nano>(Clock::now() - begin).count() / commands;

        begin = Clock::now();
        for (int i = 0; i < commands; ++i)
        {
            copies[i] = source[i];
        }
        const double copiedNs =
            std::chrono::duration<double, std::nano>(Clock::now() - begin).count() / commands;
        if (run > 0)
        {
            walks.push_back(walked);
            copied.push_back(copiedNs);
        }
        std::fill(out.begin(), out.end(), USP::CCommandPtr());
        std::fill(copies.begin(), copies.end(), USP::CCommandPtr());
    }
    walk = median(walks);
    copy = median(copied);
}

// One measured figure beside the copy loop's, with the goal of 100 times the copy loop.
void reportRatio(const char* what, const char* unit, double ns, double copyNs)
{
    const double ratio = ns / copyNs;
    std::printf("%s %8.1f %s (copy %.1f, ratio %.1f; goal: at most 100) %s\n", what, ns, unit,
                copyNs, ratio, benchmode::verdict(ratio <= 100.0));
}

} // namespace

int main()
{
    benchmode::pinProcess(1);
    OSSWin32::COSServiceMGR::installDefault();
    mallopt(M_MMAP_THRESHOLD, 1 << 30);
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    double walkSmall = 0.0;
    double copySmall = 0.0;
    double walkLarge = 0.0;
    double copyLarge = 0.0;
    measure(1000, walkSmall, copySmall);
    measure(100000, walkLarge, copyLarge);
    reportRatio("dual-layered walk, 1,000 actions:  ", "ns/command", walkSmall, copySmall);
    reportRatio("dual-layered walk, 100,000 actions:", "ns/command", walkLarge, copyLarge);
    std::printf("per command 100,000 / 1,000: %.2f (goal: at most 1.5) %s\n", walkLarge / walkSmall,
                benchmode::verdict(walkLarge / walkSmall <= 1.5));
    double snapshotSmall = 0.0;
    double snapshotLarge = 0.0;
    measureSnapshots(snapshotSmall, snapshotLarge);
    reportRatio("visual snapshot, 1,000 actions:    ", "ns/action", snapshotSmall, copySmall);
    reportRatio("visual snapshot, 100,000 actions:  ", "ns/action", snapshotLarge, copyLarge);
    std::printf("per action 100,000 / 1,000: %.2f (goal: at most 1.3) %s\n",
                snapshotLarge / snapshotSmall,
                benchmode::verdict(snapshotLarge / snapshotSmall <= 1.3));
    return 0;
}

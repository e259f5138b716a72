// The stitch processor's dual-layered command walk, and its visual stitch snapshot, over
// combinations of 1,000 and 100,000 actions (one pattern of segments of 100 actions), beside a
// loop that copies as many precomputed commands into handles, in the same run. The walk is
// the processor's own, bound to it and not silent, as the sewing controller takes it. Prints
// each per command (per action for the snapshot; medians of several rounds after a warm-up round,
// the sizes and the three measures taking turns in each) and the ratios, each with its goal and
// whether it is met. Each measure is timed by the thread's processor time: beside another
// program on the same processor a wall clock counts the other's slices of a few milliseconds,
// which land in a walk of 100,000 actions (about 15 ms) and hardly ever in one of 1,000. Goals, for
// both: within 100 times the copy loop per command; per command at 100,000 actions within 1.5 times
// the cost at 1,000 for the walk, 1.3 times for the snapshot.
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
#include <cstdio>
#include <functional>
#include <malloc.h>
#include <vector>

namespace
{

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

// kRuns rounds after one warm-up round. In each round, for each size in turn, the walk, the copy
// loop and the snapshot take turns, so that all six figures of a round meet the same load of the
// machine; the ratios are the medians of each round's own ratios. A walk starts from the
// combination's start with a fresh iterator and keeps every command it yields in a handle, as the
// copy loop keeps its copies; handles are released between samples, outside the timed part.
// Freed memory stays in the heap, as in the other benchmarks, so the walk is measured at its own
// work rather than at the heap growing again each round.
const int kRuns = benchmode::count(7);

// Timed samples a round takes of a combination: a walk of 1,000 actions lasts a fraction of a
// millisecond, so one sample that a preemption or an interrupt lands in would move the round's
// figure; a round of the small combination takes a hundred samples, their median the figure.
int samplesPerRound(int actions)
{
    return benchmode::isShort() ? 1 : std::max(1, 100000 / actions);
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

// One combination and what a round measures of it, in nanoseconds per command (per action for
// the snapshot). The walk is the processor's own, as the sewing controller takes it: bound to
// the processor that processed the tree and not silent, so the control links, the temporary
// break and the repeat conditions are served on the way.
class CSubject
{
public:
    explicit CSubject(int actions)
        : m_actions(actions), m_tree(makeTree(actions)), m_out(actions), m_copies(actions)
    {
        m_ok = processTree(m_processor, m_tree, actions);
        m_source.reserve(actions);
        for (int i = 0; i < actions; ++i)
            m_source.push_back(USP::CCommand::create(USP::eSew, 0.0, 1.0, 0.5, -10.0, 10.0, 0.0));
    }
    bool ok() const { return m_ok; }
    int actions() const { return m_actions; }

    double walk()
    {
        if (!m_processor.rewind(-1, -1, -1))
            std::printf("the processor of %d actions cannot rewind\n", m_actions);
        USP::CProcessor::CCommandIterator& iterator = *m_processor.getIterator();
        const double begin = benchmode::threadCpuSeconds();
        for (int i = 0; i < m_actions; ++i)
        {
            bool a = false;
            bool b = false;
            bool c = false;
            iterator.getNextDualLayeredCommand(m_out[i], false, a, b, c);
            if (m_out[i].isNull())
            {
                std::printf("the walk of %d actions ended at command %d\n", m_actions, i);
                break;
            }
        }
        const double ns = perItem(begin);
        std::fill(m_out.begin(), m_out.end(), USP::CCommandPtr());
        return ns;
    }
    double copy()
    {
        const double begin = benchmode::threadCpuSeconds();
        for (int i = 0; i < m_actions; ++i)
            m_copies[i] = m_source[i];
        const double ns = perItem(begin);
        std::fill(m_copies.begin(), m_copies.end(), USP::CCommandPtr());
        return ns;
    }
    // The visual snapshot of the whole pattern.
    double snapshot()
    {
        MSBI::CSewCombinationStitchesPtr records(new MSBI::CSewCombinationStitches);
        bool inRange = true;
        const double begin = benchmode::threadCpuSeconds();
        const bool made = m_processor.getVisualStitchSnapshot(
            0, -1, records.get(), PARI::CParameterPtr(), &inRange, nullptr, nullptr);
        const double ns = perItem(begin);
        if (!made || records->getPatternCount() != 1)
            std::printf("the snapshot of %d actions failed\n", m_actions);
        return ns;
    }

private:
    double perItem(double begin) const
    {
        return (benchmode::threadCpuSeconds() - begin) * 1e9 / m_actions;
    }

    int m_actions;
    USP::CProcessor m_processor;
    USP::AElementPtr m_tree;
    std::vector<USP::CCommandPtr> m_source;
    std::vector<USP::CCommandPtr> m_out;
    std::vector<USP::CCommandPtr> m_copies;
    bool m_ok = false;
};

// A round's figures of one size: the medians of its samples.
struct SRound
{
    double walk = 0.0;
    double copy = 0.0;
    double snapshot = 0.0;
};

SRound measureRound(CSubject& subject)
{
    std::vector<double> walks, copies, snapshots;
    for (int sample = 0; sample < samplesPerRound(subject.actions()); ++sample)
    {
        walks.push_back(subject.walk());
        copies.push_back(subject.copy());
        snapshots.push_back(subject.snapshot());
    }
    return SRound{benchmode::median(walks), benchmode::median(copies),
                  benchmode::median(snapshots)};
}

// One measured figure beside the copy loop's and their ratio, with the goal of 100 times the
// copy loop.
void reportRatio(const char* what, const char* unit, double ns, double copyNs, double ratio)
{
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
    CSubject small(1000);
    CSubject large(100000);
    if (!small.ok() || !large.ok())
        return 1;
    std::vector<SRound> smalls, larges;
    for (int run = 0; run <= kRuns; ++run)
    {
        const SRound s = measureRound(small);
        const SRound l = measureRound(large);
        if (run == 0)
            continue;
        smalls.push_back(s);
        larges.push_back(l);
    }
    // The median over the rounds of a figure, or of a ratio of two figures of the same round.
    const auto over = [&](const std::function<double(const SRound&, const SRound&)>& figure) {
        std::vector<double> values;
        for (size_t i = 0; i < smalls.size(); ++i)
            values.push_back(figure(smalls[i], larges[i]));
        return benchmode::median(values);
    };
    reportRatio("dual-layered walk, 1,000 actions:  ", "ns/command",
                over([](const SRound& s, const SRound&) { return s.walk; }),
                over([](const SRound& s, const SRound&) { return s.copy; }),
                over([](const SRound& s, const SRound&) { return s.walk / s.copy; }));
    reportRatio("dual-layered walk, 100,000 actions:", "ns/command",
                over([](const SRound&, const SRound& l) { return l.walk; }),
                over([](const SRound&, const SRound& l) { return l.copy; }),
                over([](const SRound&, const SRound& l) { return l.walk / l.copy; }));
    const double walkScale = over([](const SRound& s, const SRound& l) { return l.walk / s.walk; });
    std::printf("per command 100,000 / 1,000: %.2f (goal: at most 1.5) %s\n", walkScale,
                benchmode::verdict(walkScale <= 1.5));
    reportRatio("visual snapshot, 1,000 actions:    ", "ns/action",
                over([](const SRound& s, const SRound&) { return s.snapshot; }),
                over([](const SRound& s, const SRound&) { return s.copy; }),
                over([](const SRound& s, const SRound&) { return s.snapshot / s.copy; }));
    reportRatio("visual snapshot, 100,000 actions:  ", "ns/action",
                over([](const SRound&, const SRound& l) { return l.snapshot; }),
                over([](const SRound&, const SRound& l) { return l.copy; }),
                over([](const SRound&, const SRound& l) { return l.snapshot / l.copy; }));
    const double snapshotScale =
        over([](const SRound& s, const SRound& l) { return l.snapshot / s.snapshot; });
    std::printf("per action 100,000 / 1,000: %.2f (goal: at most 1.3) %s\n", snapshotScale,
                benchmode::verdict(snapshotScale <= 1.3));
    return 0;
}

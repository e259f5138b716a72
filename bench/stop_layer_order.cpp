// What ordering a design's colour blocks by their threads costs on the window thread.
// First the order of 60,000 blocks side by side, once with every block's threads different and
// once with four threads taking turns, beside sorting the blocks' thread names alone, in the same
// run; the goal is to stay within 20 times the sort, whatever the threads.
// Then the designs that are its worst cases, each timed whole against the window thread's goal of
// 1 s: EXP streams whose blocks all lie near one another, in the colours the reader gives (51
// taking turns), 60,000 blocks of two stitches piled in 100 x 100 units and 666,666 blocks of one
// stitch (a colour change and a stitch each: the two million records a stream may hold), read as
// a card's file is; and blocks whose bounds all meet while no two pieces touch (60,000 and
// 250,000, four threads in turn). For the streams, the road the window takes with them as well:
// the read, whether the blocks can be combined (asked as the design is shown), the combining as
// a stitch-out starts, and the stitch data made ready for the machine; and before the combining,
// a stitch-out's stitch updates (the stop layer of the stitch, its first node and count, the
// stitch count), the first of which counts the stop layers' table, beside counting every
// block's nodes once, which is what each update did before the table.
#include "bench/BenchMode.h"
#include "embroidery/UEPExp/CCombinedDesign.h"
#include "embroidery/UEPExp/CDesign.h"
#include "embroidery/UEPExp/CStitchCoord.h"
#include "embroidery/UEPExp/CStopLayer.h"
#include "embroidery/UEPExp/CStopLayerIterator.h"
#include "embroidery/UEPI/IUepMGR.h"
#include "runtime/OSSWin32/COSServiceMGR.h"
#include "serialisation/SERI/CBinaryBufferReader.h"
#include "serialisation/SERI/CByteStream2Obj.h"
#include "ui_embroidery/UICEby/CUICEbyCombinedDesign.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace
{

constexpr int kBlocks = 60000;
const int kRounds = benchmode::count(5);
const int kWorstRounds = benchmode::count(3);
// What a stitch-out may keep the window thread for.
constexpr double kGoalSeconds = 1.0;
// What one stitch update may take: a small part of the window's 10 ms tick.
constexpr double kUpdateGoalSeconds = 100e-6;
constexpr int kUpdates = 100000;

// Hangs the block at the end of the chain from first to last.
void append(UEPExp::CStopLayer*& first, UEPExp::CStopLayer*& last, UEPExp::CStopLayer* layer)
{
    if (last == nullptr)
        first = layer;
    else
        last->setNext(layer);
    last = layer;
}

// A chain of blocks side by side in rows, each a short stitch path, named by nameOf.
template <class F> UEPExp::CStopLayer* makeBlocks(F&& nameOf, std::vector<std::string>& names)
{
    UEPExp::CStopLayer* first = nullptr;
    UEPExp::CStopLayer* last = nullptr;
    for (int i = 0; i < kBlocks; ++i)
    {
        auto* layer = new UEPExp::CStopLayer;
        const float x = static_cast<float>((i % 200) * 60);
        const float y = static_cast<float>((i / 200) * 60);
        auto* a = new UEPExp::CStitchCoord(x, y, 0);
        a->next = new UEPExp::CStitchCoord(x + 20, y + 20, 0);
        layer->setFirstNode(a);
        names.push_back(nameOf(i));
        layer->setName(names.back().c_str());
        append(first, last, layer);
    }
    return first;
}

// Blocks whose bounds all meet at the middle while no two pieces touch: a short stitch in a
// lattice from the lower left and, after a thread cut, one in a lattice from the upper right.
UEPExp::CStopLayer* makeMeetingBlocks(int count)
{
    static const char* const names[] = {"t1", "t2", "t3", "t4"};
    UEPExp::CStopLayer* first = nullptr;
    UEPExp::CStopLayer* last = nullptr;
    for (int i = 0; i < count; ++i)
    {
        const float x = static_cast<float>(3 * (i % 1000));
        const float y = static_cast<float>(3 * (i / 1000));
        const float farX = 10000.0f - x;
        const float farY = 10000.0f - y;
        auto* layer = new UEPExp::CStopLayer;
        auto* a = new UEPExp::CStitchCoord(x, y, 0);
        a->next = new UEPExp::CStitchCoord(x + 1, y + 1, 0);
        a->next->next = new UEPExp::CStitchCoord(x + 1, y + 1, 0);
        a->next->next->setThreadCut(true);
        a->next->next->next = new UEPExp::CStitchCoord(farX, farY, 0);
        a->next->next->next->next = new UEPExp::CStitchCoord(farX + 1, farY + 1, 0);
        layer->setFirstNode(a);
        layer->setName(names[i % 4]);
        append(first, last, layer);
    }
    return first;
}

// An EXP stream of blocks near one another: each a colour change to a spot in a 100 x 100 square
// and then stitchesEach stitches of a few units.
std::string nearStream(int count, int stitchesEach)
{
    std::string stream;
    uint32_t seed = 2463534242u;
    auto random = [&seed](int range) {
        seed ^= seed << 13;
        seed ^= seed >> 17;
        seed ^= seed << 5;
        return static_cast<int>(seed % static_cast<uint32_t>(range));
    };
    int x = 0, y = 0;
    auto step = [&](int tx, int ty) {
        stream.push_back(static_cast<char>(tx - x));
        stream.push_back(static_cast<char>(ty - y));
        x = tx;
        y = ty;
    };
    for (int i = 0; i < count; ++i)
    {
        if (i > 0)
            stream += "\x80\x01";
        step(random(100), random(100));
        for (int s = 0; s < stitchesEach; ++s)
            step(x + random(9) - 4, y + random(9) - 4);
    }
    stream += "\x80\x81";
    return stream;
}

bool isPermutation(std::vector<int> order, int n)
{
    std::sort(order.begin(), order.end());
    for (int i = 0; i < n; ++i)
        if (i >= static_cast<int>(order.size()) || order[static_cast<size_t>(i)] != i)
            return false;
    return static_cast<int>(order.size()) == n;
}

void printRow(const char* what, int blocks, const char* step, double seconds)
{
    std::printf("%s, %d blocks: %s %.3f s (goal: at most %.0f s on the window thread) %s\n", what,
                blocks, step, seconds, kGoalSeconds, benchmode::verdict(seconds <= kGoalSeconds));
}

class CBenchDesigns : public UEPI::IUepMGR
{
public:
    UEPI::ICombinedDesign* getCombinedDesign() override { return combined.get(); }
    UEPI::ICombinedDesign* createCombinedDesign() override { return new UEPExp::CCombinedDesign(); }
    std::unique_ptr<UEPExp::CCombinedDesign> combined;
};

// The stream read as a card's file into the hoop's designs, then the window's road with it; the
// best of the rounds of each step. False when a step did not do its work.
bool timeRoad(CBenchDesigns* designs, const char* what, const std::string& stream,
              int expectedBlocks)
{
    double read = 1e9, order = 1e9, ask = 1e9, combine = 1e9, ready = 1e9;
    double counted = 1e9, table = 1e9, update = 1e9;
    bool ok = true;
    for (int round = 0; round < kWorstRounds; ++round)
    {
        designs->combined = std::make_unique<UEPExp::CCombinedDesign>();
        UIF::TUIFRef<UICEby::CUICEbyCombinedDesign> model(new UICEby::CUICEbyCombinedDesign());
        auto seconds = [](auto&& run) { return benchmode::bestSeconds(1, run); };
        read = std::min(
            read, seconds([&] {
                SERI::CBinaryBufferReader reader(stream.data(), static_cast<int>(stream.size()));
                SERI::CByteStream2Obj streamer(&reader, nullptr);
                ok = ok && designs->combined->loadAndAddDesign(&streamer, nullptr, 0) != nullptr;
            }));
        ok = ok && model->resolveRelations();
        // A stitch-out's stitch updates before the blocks are combined: each asks for the
        // stop layer of the stitch, its first node and its count, and the stitch count.
        table = std::min(table, seconds([&] { ok = ok && model->getStopLayerOfStitch(0) == 0; }));
        counted = std::min(counted, seconds([&] {
                               int64_t nodes = 0;
                               UEPI::CIteratorAccess<UEPI::IStopLayerIterator> layers =
                                   designs->combined->createStopLayerIterator();
                               while (UEPI::IStopLayer* layer = layers->next())
                                   nodes += layer->createStitchIterator()->getCount();
                               ok = ok && nodes > 0;
                           }));
        update = std::min(update, seconds([&] {
                                      const int total = model->getStitchCount(nullptr);
                                      for (int i = 0; i < kUpdates; ++i)
                                      {
                                          const int stitch =
                                              static_cast<int>(int64_t{i} * total / kUpdates);
                                          const int layer = model->getStopLayerOfStitch(stitch);
                                          const int first =
                                              model->getStitchesBeforeStopLayer(layer);
                                          const int count = model->getStopLayerStitchCount(layer);
                                          ok = ok && first <= stitch && stitch < first + count &&
                                               model->getStitchCount(nullptr) == total;
                                      }
                                  }) / kUpdates);
        std::vector<int> blocks;
        order = std::min(order, seconds([&] {
                             UEPExp::CStopLayerIterator it(designs->combined->getFirstDesign());
                             it.selectByThreads(blocks);
                         }));
        ok = ok && isPermutation(blocks, expectedBlocks);
        ask = std::min(ask, seconds([&] { ok = ok && model->canResequenceColorLayers(); }));
        combine = std::min(combine, seconds([&] { ok = ok && model->combineEqualColours(); }));
        ready = std::min(ready, seconds([&] {
                             designs->combined->normalizeStitchData();
                             ok = ok && model->getStitchCount(nullptr) > 0;
                         }));
    }
    printRow(what, expectedBlocks, "read", read);
    printRow(what, expectedBlocks, "order", order);
    std::printf("%s, %d blocks: counting every block's nodes once, as each stitch update did "
                "before the table, %.3f s (no goal: the cost the table takes away)\n",
                what, expectedBlocks, counted);
    printRow(what, expectedBlocks, "first stitch update (the stop layers' table counted)", table);
    std::printf("%s, %d blocks: each further stitch update %.2f us, the average of %d (goal: at "
                "most %.0f us) %s\n",
                what, expectedBlocks, update * 1e6, kUpdates, kUpdateGoalSeconds * 1e6,
                benchmode::verdict(update <= kUpdateGoalSeconds));
    printRow(what, expectedBlocks, "whether they can be combined", ask);
    printRow(what, expectedBlocks, "combined as the stitch-out starts", combine);
    printRow(what, expectedBlocks, "stitch data made ready", ready);
    std::fflush(stdout);
    designs->combined.reset();
    if (!ok)
        std::printf("%s: a step of the road did not do its work\n", what);
    return ok;
}

} // namespace

int main()
{
    benchmode::pinProcess(1);
    OSSWin32::COSServiceMGR::installDefault();
    int failures = 0;
    const struct
    {
        const char* what;
        std::string (*nameOf)(int);
    } cases[] = {
        {"every block its own thread", [](int i) { return "thread " + std::to_string(i); }},
        {"four threads taking turns", [](int i) { return "thread " + std::to_string(i % 4); }},
    };
    for (const auto& c : cases)
    {
        std::vector<std::string> names;
        UEPExp::CDesign design;
        design.setFirstLayer(makeBlocks(c.nameOf, names));
        std::vector<int> order;
        const double orderTime = benchmode::bestSeconds(kRounds, [&] {
            UEPExp::CStopLayerIterator blocks(&design);
            blocks.selectByThreads(order);
        });
        const double sortTime = benchmode::bestSeconds(kRounds, [&] {
            std::vector<std::string> sorted = names;
            std::sort(sorted.begin(), sorted.end());
        });
        const double ratio = orderTime / sortTime;
        std::printf("%s: order of %d blocks %.3f ms, sorting their names %.3f ms, ratio %.1f "
                    "(goal: at most 20) %s\n",
                    c.what, kBlocks, orderTime * 1e3, sortTime * 1e3, ratio,
                    benchmode::verdict(ratio <= 20.0));
        if (!isPermutation(order, kBlocks))
        {
            std::printf("the order holds %zu blocks, not every one of %d once\n", order.size(),
                        kBlocks);
            ++failures;
        }
    }

    // 250,000: blocks of a colour change and five stitches with a jump between (eight records),
    // as many as a stream's two million records hold.
    for (const int count : {kBlocks, 250000})
    {
        UEPExp::CDesign design;
        design.setFirstLayer(makeMeetingBlocks(count));
        std::vector<int> order;
        const double orderTime = benchmode::bestSeconds(kWorstRounds, [&] {
            UEPExp::CStopLayerIterator blocks(&design);
            blocks.selectByThreads(order);
        });
        printRow("bounds all meeting, no pieces touching", count, "order", orderTime);
        std::fflush(stdout);
        if (!isPermutation(order, count) || order[1] != 4)
        {
            std::printf("bounds all meeting: the blocks of one thread are not grouped\n");
            ++failures;
        }
    }

    // The manager stays for the rest of the run, as the machine's does.
    auto* designs = new CBenchDesigns();
    UEPI::IUepMGR::setInstance(designs);
    if (!timeRoad(designs, "EXP, two stitches each, piled in 100 x 100 units",
                  nearStream(kBlocks, 2), kBlocks))
        ++failures;
    if (!timeRoad(designs, "EXP at the record bound, one stitch each, near one another",
                  nearStream(666666, 1), 666666))
        ++failures;
    return failures == 0 ? 0 : 1;
}

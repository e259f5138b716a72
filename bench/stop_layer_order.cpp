// What ordering a design's colour blocks by their threads costs on the window thread: the order
// of 60,000 blocks (a design a card may bring), once with every block's threads different and
// once with four threads taking turns, beside sorting the blocks' thread names alone, in the same
// run. Prints the times and their ratios; the goal is to stay within 20 times the sort, whatever
// the threads.
#include "bench/BenchMode.h"
#include "embroidery/UEPExp/CDesign.h"
#include "embroidery/UEPExp/CStitchCoord.h"
#include "embroidery/UEPExp/CStopLayer.h"
#include "embroidery/UEPExp/CStopLayerIterator.h"
#include "runtime/OSSWin32/COSServiceMGR.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

namespace
{

constexpr int kBlocks = 60000;
const int kRounds = benchmode::count(5);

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
        if (last == nullptr)
            first = layer;
        else
            last->setNext(layer);
        last = layer;
    }
    return first;
}

} // namespace

int main()
{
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
        if (static_cast<int>(order.size()) != kBlocks)
        {
            std::printf("the order holds %zu blocks, not %d\n", order.size(), kBlocks);
            ++failures;
        }
    }
    return failures == 0 ? 0 : 1;
}

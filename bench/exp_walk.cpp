// What handing a design's stitch data out as byte steps costs: nextWithInfo over a design of a
// million stitches read from an EXP stream (pooled nodes, intrusive chains, the view of each
// step), beside a plain loop that computes the same steps (displacement, function) from an
// array of decoded positions, in the same run, the two taking turns. Each is timed by the
// processor time of its thread, so that a process sharing the processor (a loaded machine)
// does not count in either. Prints both and their ratio; the goal is to stay within 3 times the
// plain loop.
#include "bench/BenchMode.h"
#include "embroidery/UEPExp/CDesign.h"
#include "embroidery/UEPExp/CStitchIterator.h"
#include "runtime/OSSWin32/COSServiceMGR.h"
#include "serialisation/SERI/CBinaryBufferReader.h"
#include "serialisation/SERI/CByteStream2Obj.h"

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace
{

constexpr int kStitches = 1000000;
const int kRounds = benchmode::count(15);

struct Position
{
    int32_t x;
    int32_t y;
    uint8_t function;
};

} // namespace

int main()
{
    benchmode::pinProcess(1);
    OSSWin32::COSServiceMGR::installDefault();
    // A zigzag with a colour change every 10000 stitches and a jump every 100.
    std::string stream;
    std::vector<Position> positions{{0, 0, 0}};
    int32_t x = 0, y = 0;
    for (int i = 1; i <= kStitches; ++i)
    {
        const int dx = (i % 7) - 3;
        const int dy = (i % 2 == 0) ? 25 : -25;
        uint8_t function = 0;
        if (i % 10000 == 0)
        {
            stream += "\x80\x01";
            function = 2;
        }
        else if (i % 100 == 0)
        {
            stream += "\x80\x04";
            function = 1;
        }
        stream.push_back(static_cast<char>(dx));
        stream.push_back(static_cast<char>(dy));
        x += dx;
        y += dy;
        positions.push_back({x, y, function});
    }
    stream += "\x80\x81";

    UEPExp::CDesign design;
    SERI::CBinaryBufferReader reader(stream.data(), static_cast<int>(stream.size()));
    SERI::CByteStream2Obj streamer(&reader, nullptr);
    streamer.readSerializable(design);

    // The two walks take turns, so that each round's pair meets the same stretch of the machine;
    // the ratio is the median of the rounds' own ratios.
    long long designSum = 0;
    long long plainSum = 0;
    std::vector<double> designTimes;
    std::vector<double> plainTimes;
    for (int round = 0; round < kRounds; ++round)
    {
        designTimes.push_back(benchmode::threadSecondsOf([&] {
            UEPExp::CStitchIterator it(&design);
            char dx = 0, dy = 0;
            int function = 0;
            long long sum = 0;
            while (it.nextWithInfo(dx, dy, function))
                sum += dx * 3 + dy * 5 + function;
            designSum = sum;
        }));
        plainTimes.push_back(benchmode::threadSecondsOf([&] {
            long long sum = 0;
            for (std::size_t i = 1; i < positions.size(); ++i)
            {
                const char dx = static_cast<char>(positions[i].x - positions[i - 1].x);
                const char dy = static_cast<char>(positions[i].y - positions[i - 1].y);
                // A colour change goes to a new block; a jump keeps its function.
                sum += dx * 3 + dy * 5 + positions[i].function;
            }
            plainSum = sum + 3; // the end of data
        }));
    }
    const double ratio = benchmode::medianRatio(designTimes, plainTimes);

    std::printf("nextWithInfo over %d stitches: %.3f ms of processor (median of %d)\n", kStitches,
                benchmode::median(designTimes) * 1e3, kRounds);
    std::printf("plain loop over decoded positions: %.3f ms\n",
                benchmode::median(plainTimes) * 1e3);
    std::printf("ratio (rounds' median): %.2f (goal: at most 3) %s\n", ratio,
                benchmode::verdict(ratio <= 3.0));
    if (designSum != plainSum)
    {
        std::printf("the two walks disagree: %lld vs %lld\n", designSum, plainSum);
        return 1;
    }
    return 0;
}

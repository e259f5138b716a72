// Fuzz target: the EXP stitch reader over arbitrary bytes. Any input must end in a design chain
// (or a reported fault): never a crash, a hang or a read out of bounds. Every design read is
// then walked to its end with nextWithInfo, and the byte steps must add up exactly to the last
// node's position, so no move was ever cut to a byte. Then the chain is written again as one
// EXP stream by a combined design and read back: every design must visit the same absolute
// positions as before (and, at its end, at most the way to the next design's start).
#include "embroidery/UEPExp/CCombinedDesign.h"
#include "embroidery/UEPExp/CDesign.h"
#include "embroidery/UEPExp/CStitchIterator.h"
#include "runtime/OSSWin32/COSServiceMGR.h"
#include "serialisation/SERI/CBinaryBufferReader.h"
#include "serialisation/SERI/CBinaryBufferWriter.h"
#include "serialisation/SERI/CByteStream2Obj.h"
#include "serialisation/SERI/CObj2ByteStream.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include <cstddef>
#include <cstdint>

namespace
{

using Walk = std::vector<std::pair<int64_t, int64_t>>;

// The absolute positions every design's byte steps visit.
std::vector<Walk> walksOf(UEPExp::CDesign* first)
{
    std::vector<Walk> walks;
    for (UEPExp::CDesign* design = first; design != nullptr; design = design->getNext())
    {
        Walk walk;
        UEPExp::CStitchIterator it(design->getFirstLayer());
        if (UEPExp::CStitchCoord* start = it.currentNode())
        {
            int64_t x = UEPExp::truncatePosition(start->x);
            int64_t y = UEPExp::truncatePosition(start->y);
            walk.emplace_back(x, y);
            char dx = 0, dy = 0;
            int function = 0;
            while (it.nextWithInfo(dx, dy, function) && function != UEPI::eFunction_EndOfData)
                walk.emplace_back(x += static_cast<signed char>(dx),
                                  y += static_cast<signed char>(dy));
        }
        walks.push_back(std::move(walk));
    }
    return walks;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size)
{
    static const bool servicesInstalled = (OSSWin32::COSServiceMGR::installDefault(), true);
    (void)servicesInstalled;
    if (size > (1u << 20))
        return 0;
    static const char none = 0;
    const char* data = size > 0 ? reinterpret_cast<const char*>(bytes) : &none;
    auto* first = new UEPExp::CDesign;
    {
        SERI::CBinaryBufferReader reader(data, static_cast<int>(size));
        SERI::CByteStream2Obj streamer(&reader, nullptr);
        streamer.readSerializable(*first);
    }
    for (UEPExp::CDesign* design = first; design != nullptr; design = design->getNext())
    {
        UEPExp::CStitchIterator walk(design->getFirstLayer());
        UEPExp::CStitchCoord* start = walk.currentNode();
        if (start == nullptr)
            __builtin_trap(); // every design holds its start node
        int64_t x = UEPExp::truncatePosition(start->x);
        int64_t y = UEPExp::truncatePosition(start->y);
        UEPExp::CStitchCoord* last = start;
        for (UEPExp::CStitchIterator nodes(design->getFirstLayer());
             UEPExp::CStitchCoord* n = nodes.nextNode();)
            last = n;
        char dx = 0, dy = 0;
        int function = 0;
        bool ended = false;
        while (walk.nextWithInfo(dx, dy, function))
        {
            if (ended || function < 0 || function > 4)
                __builtin_trap();
            ended = function == UEPI::eFunction_EndOfData;
            x += static_cast<signed char>(dx);
            y += static_cast<signed char>(dy);
        }
        if (!ended || x != UEPExp::truncatePosition(last->x) ||
            y != UEPExp::truncatePosition(last->y))
            __builtin_trap();
    }
    UEPExp::CCombinedDesign combined;
    combined.insertDesign(first, 0);
    const std::vector<Walk> before = walksOf(combined.getFirstDesign());
    std::string written;
    {
        SERI::CBinaryBufferWriter writer(&written);
        SERI::CObj2ByteStream streamer(&writer, nullptr);
        combined.writeTo(streamer);
        streamer.flush();
    }
    UEPExp::CCombinedDesign again;
    {
        SERI::CBinaryBufferReader reader(written.data(), static_cast<int>(written.size()));
        SERI::CByteStream2Obj streamer(&reader, nullptr);
        again.loadAndAddDesign(&streamer, nullptr, 0);
    }
    // The way to the next design's start is written at the end of a design (as jumps): read
    // back, a design visits what it did before and may go on to that start, no further.
    const std::vector<Walk> after = walksOf(again.getFirstDesign());
    if (after.size() != before.size())
        __builtin_trap();
    for (std::size_t i = 0; i < before.size(); ++i)
    {
        if (after[i].size() < before[i].size() ||
            !std::equal(before[i].begin(), before[i].end(), after[i].begin()))
            __builtin_trap();
        if (after[i].size() > before[i].size() &&
            (i + 1 == before.size() || before[i + 1].empty() ||
             after[i].back() != before[i + 1].front()))
            __builtin_trap();
    }
    return 0;
}

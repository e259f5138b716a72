// Fuzz target: the EXP stitch reader over arbitrary bytes. Any input must end in a design chain
// (or a reported fault): never a crash, a hang or a read out of bounds. Every design read is
// then walked to its end with nextWithInfo, and the byte steps must add up exactly to the last
// node's position, so no move was ever cut to a byte.
#include "embroidery/UEPExp/CDesign.h"
#include "embroidery/UEPExp/CStitchIterator.h"
#include "runtime/OSSWin32/COSServiceMGR.h"
#include "serialisation/SERI/CBinaryBufferReader.h"
#include "serialisation/SERI/CByteStream2Obj.h"

#include <cstddef>
#include <cstdint>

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
    while (first != nullptr)
    {
        UEPExp::CDesign* following = first->getNext();
        delete first;
        first = following;
    }
    return 0;
}

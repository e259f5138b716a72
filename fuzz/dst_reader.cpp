// Fuzz target: the DST stitch reader over arbitrary bytes (after a blank header, so that the
// records are reached). Any input must end in a design holding its start node: never a crash,
// a hang or a read out of bounds. Every node stays within the position limit.
#include "embroidery/UEPExp/CDSTDesign.h"
#include "runtime/OSSWin32/COSServiceMGR.h"
#include "serialisation/SERI/CBinaryBufferReader.h"
#include "serialisation/SERI/CByteStream2Obj.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size)
{
    static const bool servicesInstalled = (OSSWin32::COSServiceMGR::installDefault(), true);
    (void)servicesInstalled;
    if (size > (1u << 20))
        return 0;
    // The first byte chooses whether the header is given whole or taken from the input.
    std::string data;
    if (size > 0 && (bytes[0] & 1) != 0)
        data.assign(512, ' ');
    data.append(reinterpret_cast<const char*>(bytes), size);
    UEPExp::CDSTDesign design;
    SERI::CBinaryBufferReader reader(data.data(), static_cast<int>(data.size()));
    SERI::CByteStream2Obj streamer(&reader, nullptr);
    streamer.readSerializable(design);
    if (design.getFirstLayer() == nullptr || design.getFirstLayer()->getFirstNode() == nullptr)
        __builtin_trap();
    for (UEPExp::CStopLayer* layer = design.getFirstLayer(); layer != nullptr;
         layer = layer->getNext())
        for (UEPExp::CStitchCoord* n = layer->getFirstNode(); n != nullptr; n = n->next)
            if (n->x > UEPExp::CDesign::kPositionLimit || n->x < -UEPExp::CDesign::kPositionLimit ||
                n->y > UEPExp::CDesign::kPositionLimit || n->y < -UEPExp::CDesign::kPositionLimit)
                __builtin_trap();
    return 0;
}

// Fuzz target: the INF thread-data reader over arbitrary bytes applied to a design of three
// colour blocks. Any array must be applied without a crash, a hang or a read out of bounds;
// names and brands that are set stay within 1 to 79 characters.
#include "embroidery/UEPExp/CDesign.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size)
{
    if (size > 65535)
        return 0;
    UEPExp::CDesign design;
    UEPExp::CStopLayer* last = nullptr;
    for (int i = 0; i < 3; ++i)
    {
        auto* layer = new UEPExp::CStopLayer;
        layer->setFirstNode(new UEPExp::CStitchCoord(float(i), 0.0f, 0));
        if (last == nullptr)
            design.setFirstLayer(layer);
        else
            last->setNext(layer);
        last = layer;
    }
    design.setupThreadDataFromINFData(BTI::CByteArray(bytes, static_cast<uint16_t>(size)));
    for (UEPExp::CStopLayer* layer = design.getFirstLayer(); layer != nullptr;
         layer = layer->getNext())
    {
        const std::size_t name = std::strlen(layer->getName());
        if (name < 1 || name > 79 || std::strlen(layer->getBrand()) > 79)
            __builtin_trap();
    }
    return 0;
}

// Fuzz target: the compressed-record reader. The first byte picks the order of the typed reads,
// the rest is taken as the zlib stream of a record; every read must deliver a value or leave
// its target alone and the reader must stay within the input.
#include "persistence/PLA/CInflateBufferReader.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const uint8_t plan = data[0];
    PLA::CInflateBufferReader reader(reinterpret_cast<const char*>(data + 1),
                                     static_cast<int>(size - 1));
    for (int step = 0; step < 64 && reader.isOk(); ++step)
    {
        switch ((plan + step * 3) % 9)
        {
        case 0:
        {
            std::string text;
            reader.read(text);
            break;
        }
        case 1:
        {
            BTI::CByteArray bytes;
            reader.read(bytes);
            break;
        }
        case 2:
        {
            uint32_t value = 0;
            reader.read(value);
            break;
        }
        case 3:
        {
            double value = 0;
            reader.read(value);
            break;
        }
        case 4:
        {
            bool value = false;
            reader.read(value);
            break;
        }
        case 5:
        {
            int16_t value = 0;
            reader.read(value);
            break;
        }
        case 6:
        {
            char value = 0;
            reader.read(value);
            break;
        }
        case 7:
        {
            char buffer[300];
            reader.readBytes(buffer, static_cast<int>(1 + plan % sizeof buffer));
            break;
        }
        default:
        {
            float value = 0;
            reader.read(value);
            break;
        }
        }
    }
    return 0;
}

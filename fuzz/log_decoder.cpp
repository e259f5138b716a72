// Fuzz target: the read-back of the binary log over arbitrary bytes taken as a log file. Any
// input must end in a list of entries: never a crash, a hang or a read out of bounds, also
// through the resynchronisation on the sync text.
#include "serialisation/TCS/CLogDecoder.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 0x100000)
        return 0;
    const TCS::CLogDecoder decoder([](std::string& out, uint32_t) { out = "Z"; },
                                   [](std::string& out, uint32_t) { out = "T"; });
    std::vector<TCS::CLogEntry> entries;
    decoder.decode(reinterpret_cast<const char*>(data), static_cast<int>(size), entries);
    // Every entry costs at least its 10-byte header.
    if (entries.size() > size / 10 + 1)
        __builtin_trap();
    return 0;
}

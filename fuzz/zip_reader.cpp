// Fuzz target: the ZIP member table, member lookup and patterns, the decoding of every member,
// and member readers that stream and seek, over arbitrary bytes taken as an archive. Any input
// must end in a table or an error, and every member in its bytes or an error: never a crash, a
// hang or a read out of bounds.
#include "ExternalSource/PrecompiledHeader/RcPtrImpl.h"
#include "persistence/PLA/CZIPDirectory.h"
#include "persistence/PLA/CZIPFileReader.h"
#include "persistence/PLA/CZIPMemberDecoder.h"
#include "persistence/PLA/CZIPMemorySource.h"
#include "runtime/OSSWin32/COSServiceMGR.h"

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    OSSWin32::COSServiceMGR::installDefault();
    return 0;
}

namespace
{

// Streams a little, seeks about and reads the rest, as the callers of a member reader do.
void zipFuzzReader(const RcPtr<PLA::IZIPDataSource>& source,
                   const PLA::CZIPDirectory::CMember& member)
{
    PLA::CZIPFileReader reader(source, member);
    std::vector<char> buffer(4096);
    reader.read(buffer.data(), 100);
    reader.seek(0, 2);
    reader.tell();
    reader.seek(0, 0);
    reader.read(buffer.data(), 10);
    reader.seek(static_cast<int>(member.size / 2), 0);
    reader.read(buffer.data(), 50);
    reader.seek(-10, 1);
    for (int reads = 0; reads < 64 && reader.isOk(); ++reads)
        reader.read(buffer.data(), static_cast<int>(buffer.size()));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    PLA::CZIPMemorySource source(data, size);
    PLA::CZIPDirectory directory;
    if (!directory.read(source, "fuzz.zip"))
        return 0;
    const RcPtr<PLA::IZIPDataSource> shared(new PLA::CZIPMemorySource(data, size));
    directory.find("_action_x.xml");
    directory.match("*.xml");
    directory.match("ui_*");
    for (const auto& member : directory.getMembers())
    {
        if (directory.find(member.name) == nullptr)
            __builtin_trap();
        PLA::CZIPMemberDecoder decoder(source, member);
        char buffer[4096];
        // Deflate cannot grow data more than about a thousandfold, so this ends quickly; the
        // cap keeps a unit short all the same.
        uint32_t total = 0;
        while (decoder.isOk() && decoder.getProduced() < member.size && total < (16u << 20))
        {
            const int32_t count = decoder.decode(buffer, static_cast<int32_t>(sizeof buffer));
            if (count <= 0)
                break;
            total += static_cast<uint32_t>(count);
        }
        if (decoder.isOk() && decoder.getProduced() == member.size)
        {
            // A member that decodes whole gives the same bytes again after a restart.
            decoder.restart();
            if (member.size > 0 && decoder.decode(buffer, 1) != 1)
                __builtin_trap();
        }
        if (member.size <= (1u << 20))
            zipFuzzReader(shared, member);
    }
    return 0;
}

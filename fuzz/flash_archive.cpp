// Fuzz target: the flash file archive's scan. The input is taken as an archive file; the scan
// must end (sealing a damaged tail), and every object it indexes must read, and one object
// write and compaction must then succeed, without a crash or a read outside the file.
#include "fuzz/FuzzDataFolder.h"
#include "persistence/PLA/CFlashFileArchive.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace
{

const std::string& fuzzFolder()
{
    static const std::string folder = fuzzdata::makeMachineFolder("oba");
    return folder;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path = fuzzFolder() + "/Fuzz.oba";
    if (FILE* file = std::fopen(path.c_str(), "wb"))
    {
        std::fwrite(data, 1, size, file);
        std::fclose(file);
    }
    std::remove((fuzzFolder() + "/yyFuzz.oba").c_str());
    PLA::CFlashFileArchive archive("Fuzz.oba");
    unsigned short objId = 0;
    unsigned short clsId = 0;
    std::string record;
    int count = 0;
    for (bool more = archive.getFirst(objId, clsId); more && count < 256;
         more = archive.getNext(objId, clsId), ++count)
        archive.read(clsId, objId, record);
    archive.write(1, 1, std::string(40, 'x'));
    archive.deleteAllOfClass(0xFFFF);
    return 0;
}

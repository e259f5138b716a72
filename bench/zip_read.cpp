// Benchmark: reading every member of a large archive (about 40 MB of members, text-like and
// incompressible, packed by Info-ZIP zip) through the ZIP container, beside `unzip -p` of the
// same archive to /dev/null in the same run. Each side runs several times, taking turns on the one
// processor the run is bound to; the best time of each is printed with the ratio. Goal: the
// container no slower than `unzip -p`. Single thread; the archive lives in a temporary folder.
#include "bench/BenchMode.h"
#include "persistence/FSAI/IAbstractFactory.h"
#include "persistence/FSAWin32/CFileAccessFactory.h"
#include "persistence/PLA/CZIPFileHandler.h"
#include "platform/win/WinFolders.h"
#include "runtime/OSSWin32/COSServiceMGR.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace
{

using Clock = std::chrono::steady_clock;

// Lines of words drawn from a small vocabulary: compresses about as well as scripts and texts.
std::string benchText(size_t size, uint32_t seed)
{
    static const char* const words[] = {
        "stitch", "needle", "<step", "value=",  "\"12\"", "/>",    "thread", "tension", "presser",
        "foot",   "speed",  "\n",    "pattern", "hoop",   "motor", "0.25",   "id=",     "\"x\""};
    std::string text;
    text.reserve(size + 16);
    while (text.size() < size)
    {
        seed = seed * 1664525u + 1013904223u;
        text += words[(seed >> 16) % (sizeof words / sizeof words[0])];
        text += ' ';
    }
    text.resize(size);
    return text;
}

std::string benchNoise(size_t size, uint32_t seed)
{
    std::string bytes(size, '\0');
    for (char& c : bytes)
    {
        seed = seed * 1664525u + 1013904223u;
        c = static_cast<char>(seed >> 24);
    }
    return bytes;
}

// Reads every member of the archive through the container factory; answers the bytes read.
uint64_t benchReadAll(const std::string& archive)
{
    RcPtr<SERI::IFileContainer> container;
    SERI::IFileContainer::CFactory::getInstance().openContainer(container, archive);
    if (container.isNull())
        return 0;
    RcHandle<FSAI::IFileEnumerator> members;
    container->createFileEnumerator(members, "*");
    std::vector<char> buffer(1 << 16);
    uint64_t total = 0;
    while (!members.isNull() && members->hasMore())
    {
        RcPtr<FSAI::IReader> reader;
        container->openReader(reader, members->getNext().getName().c_str());
        while (!reader.isNull() && reader->isOk())
        {
            const int count = reader->read(buffer.data(), static_cast<int>(buffer.size()));
            if (count <= 0)
                break;
            total += static_cast<uint64_t>(count);
        }
    }
    // Closed, so that every run opens the archive and reads its directory again.
    container->close();
    return total;
}

double benchSeconds(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

} // namespace

int main()
{
    benchmode::pinProcess(1);
    namespace fs = std::filesystem;
    OSSWin32::COSServiceMGR::installDefault();
    char pattern[] = "/tmp/t52bench.XXXXXX";
    const std::string root = mkdtemp(pattern);
    const std::string data = root + "/AppData";
    fs::create_directories(data + "/members");
    WinFolders::setModulePath(root + "/t52sim");
    WinFolders::setCommonAppDataFolder(root + "/common");
    WinFolders::setTempFolder(root + "/temp");

    uint64_t expected = 0;
    for (int i = 0; i < 160; ++i)
    {
        const std::string content = i % 8 == 7 ? benchNoise(500000 + 977 * i, 11u + i)
                                               : benchText(200000 + 1531 * i, 3u + i);
        std::ofstream(data + "/members/m" + std::to_string(i) + (i % 8 == 7 ? ".bin" : ".xml"),
                      std::ios::binary)
            << content;
        expected += content.size();
    }
    if (std::system(("cd '" + data + "/members' && zip -q -r ../big.zip .").c_str()) != 0)
    {
        std::fprintf(stderr, "zip failed\n");
        return 1;
    }
    const std::string archive = data + "/big.zip";

    FSAI::IAbstractFactory::setInstance(new FSAWin32::CFileAccessFactory());
    {
        PLA::CZIPFileHandler handler;
        const std::string unzip = "unzip -p '" + archive + "' > /dev/null";
        double ours = 1e9;
        double theirs = 1e9;
        for (int round = 0; round < benchmode::count(5); ++round)
        {
            Clock::time_point start = Clock::now();
            const uint64_t read = benchReadAll("big.zip");
            ours = std::min(ours, benchSeconds(start));
            if (read != expected)
            {
                std::fprintf(stderr, "read %llu bytes, expected %llu\n",
                             static_cast<unsigned long long>(read),
                             static_cast<unsigned long long>(expected));
                return 1;
            }
            start = Clock::now();
            if (std::system(unzip.c_str()) != 0)
            {
                std::fprintf(stderr, "unzip failed\n");
                return 1;
            }
            theirs = std::min(theirs, benchSeconds(start));
        }
        const double megabytes = static_cast<double>(expected) / 1e6;
        std::printf("archive: %.1f MB of members in %.1f MB, 160 members\n", megabytes,
                    static_cast<double>(fs::file_size(archive)) / 1e6);
        std::printf("ZIP container: %8.1f ms  %7.1f MB/s\n", ours * 1e3, megabytes / ours);
        std::printf("unzip -p     : %8.1f ms  %7.1f MB/s\n", theirs * 1e3, megabytes / theirs);
        std::printf("ratio (container time / unzip time): %.2f (goal: at most 1) %s\n",
                    ours / theirs, benchmode::verdict(ours / theirs <= 1.0));
    }
    FSAI::IAbstractFactory::deleteInstance();
    fs::remove_all(root);
    return 0;
}

// Reading and writing a large configuration object in the XML object format, beside pugixml
// parsing and printing the same document in the same run.
//
// The object is the thread configuration with 20,000 owners (about 5.5 MB of XML). Ours reads
// it into the configuration map (every item created and filled) and writes it from the map;
// pugixml parses the same text into its tree and prints that tree with its default indent.
// The four are run in turns, so that each pair sees the same load of the machine, several
// times after one warm-up round; the medians are reported with the ratio ours / pugixml as the
// median of the rounds' own ratios, so a slow stretch of the machine moves both sides of a ratio
// it hits. Freed memory is kept in the heap (no trimming, no separate mappings for large blocks),
// so that both are measured at their own work rather than at the page faults of fresh mappings.
// Goals: reading within 3 times pugixml's parse, writing within 2 times its print.
#include "bench/BenchMode.h"
#include "runtime/OSSWin32/COSServiceMGR.h"
#include "runtime/THM/CConfigurationLoader.h"
#include "serialisation/SERI/CObj2XMLStreamer.h"
#include "serialisation/SERI/CStringBufferReader.h"
#include "serialisation/SERI/CStringBufferWriter.h"
#include "serialisation/SERI/CXML2ObjStreamer.h"
#include "serialisation/SERI/CXmlScanner.h"

#include <pugixml.hpp>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <malloc.h>
#include <string>
#include <vector>

namespace
{

using Clock = std::chrono::steady_clock;
using Map = THM::CConfigurationLoader::ConfigurationMap;

constexpr int kOwners = 20000;
const int kRuns = benchmode::count(15);

double elapsedMs(const std::function<void()>& run)
{
    const auto start = Clock::now();
    run();
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

std::string writeOurs(Map& map)
{
    std::string data;
    data.reserve(8u << 20);
    SERI::CStringBufferWriter writer(&data);
    writer.writeChars("<OBJECT>\r\n", 10);
    {
        SERI::CObj2XMLStreamer streamer(&writer, nullptr);
        THM::CConfigurationLoader loader(map);
        streamer.stream(static_cast<SERI::IComplexType&>(loader));
        streamer.flush();
    }
    writer.writeChars("</OBJECT>\r\n", 11);
    writer.flush();
    return data;
}

bool readOurs(const std::string& text, Map& map)
{
    SERI::CStringBufferReader reader(text.data(), static_cast<int>(text.size()));
    SERI::CXmlScanner scanner(reader);
    if (!scanner.readObjectStart())
        return false;
    SERI::CXML2ObjStreamer streamer(&reader, nullptr);
    return THM::CConfigurationLoader(map).readFrom(streamer);
}

struct CStringXmlWriter : pugi::xml_writer
{
    std::string text;
    void write(const void* data, size_t size) override
    {
        text.append(static_cast<const char*>(data), size);
    }
};

void report(const char* what, const std::vector<double>& ours, const std::vector<double>& theirs,
            double goal)
{
    const double ratio = benchmode::medianRatio(ours, theirs);
    std::printf("%-6s ours %8.2f ms   pugixml %8.2f ms   ratio %5.2f   (goal %.0f) %s\n", what,
                benchmode::median(ours), benchmode::median(theirs), ratio, goal,
                ratio <= goal ? "met" : "NOT MET");
}

} // namespace

int main(int argc, char** argv)
{
    benchmode::pinProcess(1);
    OSSWin32::COSServiceMGR::installDefault();
    mallopt(M_MMAP_THRESHOLD, 1 << 30);
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    Map map;
    for (int i = 0; i < kOwners; ++i)
    {
        char name[32];
        std::snprintf(name, sizeof name, "OWNER%05d", i);
        map[name] = std::make_unique<THM::CConfigurationItem>(
            static_cast<uint32_t>(i % 31), false, true, static_cast<uint32_t>(i % 3) * 4096, 100);
    }
    const std::string text = writeOurs(map);
    std::printf("document: %d owners, %.2f MB\n", kOwners,
                static_cast<double>(text.size()) / (1 << 20));

    Map check;
    if (!readOurs(text, check) || check.size() != map.size())
    {
        std::fprintf(stderr, "our reader failed on the document\n");
        return 1;
    }
    pugi::xml_document document;
    if (!document.load_buffer(text.data(), text.size()))
    {
        std::fprintf(stderr, "pugixml failed on the document\n");
        return 1;
    }

    const std::function<void()> runs[4] = {
        [&] {
            Map read;
            readOurs(text, read);
        },
        [&] {
            pugi::xml_document parsed;
            parsed.load_buffer(text.data(), text.size());
        },
        [&] { writeOurs(map); },
        [&] {
            CStringXmlWriter writer;
            writer.text.reserve(8u << 20);
            document.save(writer, "  ");
        },
    };
    // With an argument (read or write), only that run of ours, 50 times, with
    // its fastest and median time: for profiling.
    if (argc > 1)
    {
        const std::string only = argv[1];
        const int index = only == "read" ? 0 : only == "write" ? 2 : -1;
        if (index < 0)
        {
            std::fprintf(stderr, "usage: %s [read|write]\n", argv[0]);
            return 2;
        }
        std::vector<double> times;
        for (int round = 0; round < 50; ++round)
            times.push_back(elapsedMs(runs[index]));
        std::printf("%s: fastest %.2f ms, median %.2f ms\n", argv[1],
                    *std::min_element(times.begin(), times.end()), benchmode::median(times));
        return 0;
    }
    std::vector<double> times[4];
    for (int round = 0; round <= kRuns; ++round)
        for (int i = 0; i < 4; ++i)
        {
            const double ms = elapsedMs(runs[i]);
            if (round > 0)
                times[i].push_back(ms);
        }
    report("read", times[0], times[1], 3);
    report("write", times[2], times[3], 2);
    return 0;
}

// Reading and writing a large stored element tree (an "ElementTreePacker" of about 100,000
// actions) in the XML object format beside pugixml parsing and printing the same text, and
// building that many actions through the element factory beside plain new and delete of
// objects of the same size.
//
// The tree is one combination of 10 patterns of 10 segments of 1,000 actions, every tenth with
// an FFX. The runs take turns, several rounds after one warm-up round; the medians are
// reported with the ratio to the baseline, each run timed by its thread's processor time.
// Freed memory stays in the heap, as in the configuration benchmark, so both sides are measured
// at their own work.
// Goals: reading within 4 times pugixml's parse, writing within 3 times its print, building
// through the factory within 1.5 times plain new and delete.
#include "bench/BenchMode.h"
#include "pattern_model/USP/CAction.h"
#include "pattern_model/USP/CElementFactory.h"
#include "pattern_model/USP/COperandFactory.h"
#include "pattern_processor/USP/CElementTreePacker.h"
#include "runtime/OSSWin32/COSServiceMGR.h"
#include "serialisation/SERI/CObj2XMLStreamer.h"
#include "serialisation/SERI/CStringBufferReader.h"
#include "serialisation/SERI/CStringBufferWriter.h"
#include "serialisation/SERI/CXML2ObjStreamer.h"

#include <pugixml.hpp>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <malloc.h>
#include <memory>
#include <string>
#include <vector>

namespace
{

constexpr int kPatterns = 10;
constexpr int kSegments = 10;
constexpr int kActions = 1000;
constexpr int kBuilt = kPatterns * kSegments * kActions;
const int kRuns = benchmode::count(7);

// The processor time of the run on this thread: a process sharing the processor counts in
// neither side.
double elapsedMs(const std::function<void()>& run)
{
    return benchmode::threadSecondsOf(run) * 1e3;
}

using benchmode::median;

USP::AElementPtr buildTree(USP::IElementFactory& factory)
{
    USP::AElementPtr root(factory.createCombination());
    root->setTitle("Bench");
    for (int p = 0; p < kPatterns; ++p)
    {
        USP::AElement* pattern = factory.createPattern();
        pattern->setObjectId(static_cast<uint16_t>(p + 1));
        root->addChild(pattern);
        for (int s = 0; s < kSegments; ++s)
        {
            USP::AElement* segment = factory.createSegment();
            pattern->addChild(segment);
            for (int a = 0; a < kActions; ++a)
            {
                auto* action = static_cast<USP::CAction*>(factory.createAction());
                action->setX(static_cast<float>(a % 7) * 0.5F - 1.5F);
                action->setY(static_cast<float>(a % 5) * 0.25F);
                if (a % 10 == 0)
                    action->setFfx(0.125F);
                segment->addChild(action);
            }
        }
    }
    return root;
}

std::string writeOurs(USP::CElementTreePacker& packer)
{
    std::string text;
    text.reserve(32u << 20);
    SERI::CStringBufferWriter writer(&text);
    std::vector<SERI::IReference*> references;
    SERI::CObj2XMLStreamer streamer(&writer, &references);
    streamer.stream(static_cast<SERI::IComplexType&>(packer));
    streamer.flush();
    return text;
}

bool readOurs(USP::CElementTreePacker& packer, const std::string& text)
{
    SERI::CStringBufferReader reader(text.data(), static_cast<int>(text.size()));
    std::vector<SERI::IReference*> references;
    SERI::CXML2ObjStreamer streamer(&reader, &references);
    streamer.stream(static_cast<SERI::IComplexType&>(packer));
    return streamer.getState() == SERI::IStreamer::eOk;
}

struct CStringXmlWriter : pugi::xml_writer
{
    std::string text;
    void write(const void* data, size_t size) override
    {
        text.append(static_cast<const char*>(data), size);
    }
};

// An object of an action's size from the general heap.
struct SPlainAction
{
    unsigned char bytes[sizeof(USP::CAction)];
};

void report(const char* what, const char* baseline, double ours, double theirs, double goal)
{
    std::printf("%-6s ours %8.2f ms   %-10s %8.2f ms   ratio %5.2f   (goal %.1f) %s\n", what, ours,
                baseline, theirs, ours / theirs, goal, ours / theirs <= goal ? "met" : "NOT MET");
}

} // namespace

int main(int argc, char** argv)
{
    benchmode::pinProcess(1);
    OSSWin32::COSServiceMGR::installDefault();
    mallopt(M_MMAP_THRESHOLD, 1 << 30);
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    USP::COperandFactory::createInstance();
    USP::CElementFactory::create();
    USP::CElementFactory* factory = USP::CElementFactory::getInstance();
    factory->setOperandFactory(USP::COperandFactory::getInstance());

    USP::CElementTreePacker packer;
    packer.setElementFactory(factory);
    packer.setObjectId(1);
    packer.setCombination(buildTree(*factory));
    const std::string text = writeOurs(packer);
    std::printf("document: %d actions, %.2f MB\n", kBuilt,
                static_cast<double>(text.size()) / (1 << 20));
    USP::CElementTreePacker check;
    check.setElementFactory(factory);
    USP::AElementPtr loaded;
    if (readOurs(check, text))
        check.getCombination(loaded);
    if (loaded.isNull() || loaded->getChildCount() != kPatterns)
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

    std::vector<USP::AElement*> built(kBuilt);
    std::vector<SPlainAction*> plain(kBuilt);
    const std::function<void()> runs[6] = {
        [&] { readOurs(check, text); },
        [&] {
            pugi::xml_document parsed;
            parsed.load_buffer(text.data(), text.size());
        },
        [&] { writeOurs(packer); },
        [&] {
            CStringXmlWriter writer;
            writer.text.reserve(32u << 20);
            document.save(writer, "  ");
        },
        [&] {
            for (USP::AElement*& action : built)
            {
                action = factory->createAction();
                action->addRef();
            }
            for (USP::AElement* action : built)
                action->release();
        },
        [&] {
            for (SPlainAction*& action : plain)
                action = new SPlainAction();
            for (SPlainAction* action : plain)
                delete action;
        },
    };
    // With an argument (read, write or build), only that run of ours, repeated (20 times, 400
    // for build, or as often as a second argument says): for profiling.
    if (argc > 1)
    {
        const std::string only = argv[1];
        const int index = only == "read" ? 0 : only == "write" ? 2 : only == "build" ? 4 : -1;
        if (index < 0)
        {
            std::fprintf(stderr, "usage: %s [read|write|build [rounds]]\n", argv[0]);
            return 2;
        }
        const int rounds = argc > 2 ? std::atoi(argv[2]) : index == 4 ? 400 : 20;
        for (int round = 0; round < rounds; ++round)
            runs[index]();
    }
    else
    {
        std::vector<double> times[6];
        for (int round = 0; round <= kRuns; ++round)
            for (int i = 0; i < 6; ++i)
            {
                const double ms = elapsedMs(runs[i]);
                if (round > 0)
                    times[i].push_back(ms);
            }
        report("read", "pugixml", median(times[0]), median(times[1]), 4);
        report("write", "pugixml", median(times[2]), median(times[3]), 3);
        report("build", "new/delete", median(times[4]), median(times[5]), 1.5);
    }
    loaded = USP::AElementPtr();
    packer.reset();
    check.reset();
    USP::CElementFactory::destroy();
    USP::COperandFactory::destroyInstance();
    return 0;
}

// One change pushed through the emulator's expression graph, beside the same arithmetic in plain
// C++, in the same run: a source feeds a chain of 100 operators (additions, multiplications,
// subtractions and two-input additions that join the two nodes before them, so values meet
// along several paths). Prints the time of each, their ratio, and the heap allocations counted
// per propagation. The two take turns in rounds, and the ratio is the median of the rounds' own
// ratios. The goal is a ratio within 10 and no allocation. Single thread; the
// expression file lives in a temporary folder.
#include "bench/BenchMode.h"
#include "emulator/PFE/CExpressionFactory.h"
#include "emulator/PFE/CExpressionNamespace.h"
#include "persistence/FSAI/IAbstractFactory.h"
#include "persistence/FSAWin32/CFileAccessFactory.h"
#include "platform/win/WinFolders.h"
#include "runtime/OSSWin32/COSServiceMGR.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <new>
#include <string>
#include <vector>

namespace
{

std::atomic<long> s_allocations{0};

// A source whose value the benchmark sets.
class CBenchSource : public PFE::CExpression
{
public:
    const char* getName() const override { return "BenchSource"; }
    void resolveOperands() override {}
    double calculate() override { return value; }
    double value = 1.0;
};

constexpr int kNodes = 100;

std::string item(const std::string& key, const std::string& type, const std::string& attributes,
                 int attributeCount, const std::string& nested, int nestedCount)
{
    return "<Key>\"" + key + "\"</Key><Value TYPE=\"" + type + "\"><Attributes SIZE=\"" +
           std::to_string(attributeCount) + "\">" + attributes +
           "</Attributes><Expressions SIZE=\"" + std::to_string(nestedCount) + "\">" + nested +
           "</Expressions></Value>\n";
}

std::string reference(const std::string& key, const std::string& name)
{
    return item(key, "ExpressionReference",
                "<Key>\"ReferencedExpression\"</Key><Value "
                "TYPE=\"Attribute\"><Type>\"Reference\"</Type><Value>\"" +
                    name + "\"</Value></Value>",
                1, "", 0);
}

std::string constant(const std::string& key, const std::string& value)
{
    return item(key, "ConstantExpression",
                "<Key>\"Value\"</Key><Value TYPE=\"Attribute\"><Type>\"Float\"</Type><Value>\"" +
                    value + "\"</Value></Value>",
                1, "", 0);
}

std::string nodeName(int i)
{
    char name[8];
    std::snprintf(name, sizeof(name), "N%03d", i);
    return name;
}

std::string previous(int i, int back)
{
    return i - back < 0 ? std::string("Source") : nodeName(i - back);
}

// Node i in the file and in plain code: the same operation on the same inputs.
std::string graphFile()
{
    std::string items = item("Source", "BenchSource", "", 0, "", 0);
    for (int i = 0; i < kNodes; ++i)
    {
        switch (i % 4)
        {
        case 0:
            items += item(nodeName(i), "Addition", "", 0,
                          reference("SummandA", previous(i, 1)) + constant("SummandB", "0.5"), 2);
            break;
        case 1:
            items += item(nodeName(i), "Multiplication", "", 0,
                          reference("FactorA", previous(i, 1)) + constant("FactorB", "0.75"), 2);
            break;
        case 2:
            items += item(nodeName(i), "Substraction", "", 0,
                          reference("Minuend", previous(i, 1)) + constant("Subtrahend", "0.25"), 2);
            break;
        default:
            items += item(
                nodeName(i), "Addition", "", 0,
                reference("SummandA", previous(i, 1)) + reference("SummandB", previous(i, 2)), 2);
            break;
        }
    }
    return "<?xml version=\"1.0\"?>\n<OBJECT>\n<ExpressionNamespace ID=\"1\" "
           "VERSION=\"0\">\n<Expressions SIZE=\"" +
           std::to_string(kNodes + 1) + "\">\n" + items +
           "</Expressions>\n</ExpressionNamespace>\n</OBJECT>\n";
}

double plain(double source, std::vector<double>& values)
{
    for (int i = 0; i < kNodes; ++i)
    {
        const double a = i == 0 ? source : values[i - 1];
        switch (i % 4)
        {
        case 0:
            values[i] = a + 0.5;
            break;
        case 1:
            values[i] = a * 0.75;
            break;
        case 2:
            values[i] = a - 0.25;
            break;
        default:
            values[i] = a + (i < 2 ? source : values[i - 2]);
            break;
        }
    }
    return values[kNodes - 1];
}

using Clock = std::chrono::steady_clock;

} // namespace

// The counting replacement of the global operator new and delete: GCC takes the free in a
// replaced delete for a mismatch with new, which it is not.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size)
{
    s_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* block = std::malloc(size == 0 ? 1 : size))
        return block;
    throw std::bad_alloc();
}

void operator delete(void* block) noexcept
{
    std::free(block);
}

void operator delete(void* block, std::size_t) noexcept
{
    std::free(block);
}
#pragma GCC diagnostic pop

int main()
{
    benchmode::pinProcess(1);
    char pattern[] = "/tmp/t52benchpfe.XXXXXX";
    const std::string root = ::mkdtemp(pattern);
    const std::string data = root + "/AppData";
    std::filesystem::create_directories(data + "/V/emu");
    ::setenv("T52_REGISTRY", (root + "/registry").c_str(), 1);
    OSSWin32::COSServiceMGR::installDefault();
    WinFolders::setModulePath(root + "/t52sim");
    WinFolders::setCommonAppDataFolder(root + "/common");
    WinFolders::setTempFolder(root + "/temp");
    WinFolders::setCurrentFolder(data);
    FSAI::IAbstractFactory::setInstance(new FSAWin32::CFileAccessFactory);
    WinFolders::setCurrentFolder(data);
    std::ofstream(data + "/V/emu/bench1.xml") << graphFile();
    PFE::CExpressionFactory::addTestType("BenchSource", [] {
        return static_cast<SERI::IComplexType*>(static_cast<PFE::CExpression*>(new CBenchSource()));
    });

    int status = 0;
    {
        PFE::CExpressionNamespace graph;
        if (!graph.load("bench1.xml", "V:\\emu") || !graph.setUp())
        {
            std::fprintf(stderr, "%s\n", graph.getError().toText().c_str());
            return 1;
        }
        auto& source = dynamic_cast<CBenchSource&>(*graph.findNode("Source"));
        PFE::CExpression& sink = *graph.findNode(nodeName(kNodes - 1));

        // Rounds take turns between the two, each side a batch of changes; the ratio is the
        // median of the rounds' own ratios.
        const int rounds = benchmode::count(21, 1);
        const int changes = benchmode::count(10000, 2000);
        std::vector<double> values(kNodes);
        std::vector<double> plainRounds, graphRounds;
        plainRounds.reserve(static_cast<size_t>(rounds));
        graphRounds.reserve(static_cast<size_t>(rounds));
        double plainSum = 0.0;
        double graphSum = 0.0;
        long allocations = 0;
        for (int round = 0; round < rounds; ++round)
        {
            auto start = Clock::now();
            for (int r = 0; r < changes; ++r)
            {
                plainSum += plain(1.0 + (r & 7), values);
                asm volatile("" : : "g"(values.data()) : "memory");
            }
            plainRounds.push_back(
                std::chrono::duration<double, std::nano>(Clock::now() - start).count() / changes);

            const long allocationsBefore = s_allocations.load();
            start = Clock::now();
            for (int r = 0; r < changes; ++r)
            {
                source.value = 1.0 + (r & 7);
                source.propagateChange();
                graphSum += sink.getCachedValue();
            }
            const double graphRoundNs =
                std::chrono::duration<double, std::nano>(Clock::now() - start).count() / changes;
            allocations += s_allocations.load() - allocationsBefore;
            graphRounds.push_back(graphRoundNs);
        }
        const double plainNs = benchmode::median(plainRounds);
        const double graphNs = benchmode::median(graphRounds);
        const double ratio = benchmode::medianRatio(graphRounds, plainRounds);

        std::printf("plain C++ (100 operations):         %10.1f ns per change\n", plainNs);
        std::printf("expression graph (100 operators):   %10.1f ns per change\n", graphNs);
        std::printf("ratio (graph / plain), median of %2d:%10.2f (goal: at most 10) %s\n", rounds,
                    ratio, benchmode::verdict(ratio <= 10.0));
        std::printf("heap allocations per propagation:   %10.3f (goal: 0) %s\n",
                    static_cast<double>(allocations) / (static_cast<double>(rounds) * changes),
                    benchmode::verdict(allocations == 0));
        if (plainSum != graphSum)
        {
            std::fprintf(stderr, "the graph computed %.17g, plain code %.17g\n", graphSum,
                         plainSum);
            status = 1;
        }
    }
    FSAI::IAbstractFactory::deleteInstance();
    std::filesystem::remove_all(root);
    return status;
}

// The strategy registry: entries in byte-wise name order, the life-cycle operations over every
// registered strategy in their stated order, and handles copied and released on several threads
// deleting every strategy exactly once.
#include "presser_foot/PCS/CPCSFabricThicknessStratConstant.h"
#include "presser_foot/PCS/CPCSFabricThicknessStratFloating.h"
#include "presser_foot/PCS/CPCSFabricThicknessStratRegulation.h"
#include "presser_foot/PCS/CStrategyRegistry.h"
#include "presser_foot/PCSI/CFabricThicknessResult.h"
#include "presser_foot/PCSI/CPressureControllerInput.h"
#include "presser_foot/PCSI/CPressureControllerResult.h"
#include "presser_foot/PCSI/CPressureSettingInput.h"
#include "presser_foot/PCSI/CPressureSettingResult.h"
#include "runtime/OSSWin32/COSServiceMGR.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace
{

using PCS::CStrategyRegistry;

// A strategy of family T that logs "<name> <family> <operation>" and counts its deletion.
struct CLog
{
    // Not guarded by a lock, so the logged operations may run on one thread only; the test with
    // several threads only copies and drops handles.
    std::vector<std::string> lines;
    // Atomic because the last handle to a fake may be released on any thread.
    std::atomic<int> deleted{0};
};

// Stands in for a real strategy of any family and records what the registry calls. It keeps a
// reference to the log, so the log must outlive every fake; the log is a fixture member and the
// registries that hold fakes are locals of the test bodies, which end earlier.
template <class T> class TFake : public T
{
public:
    TFake(CLog& log, std::string label, bool readOk = true)
        : m_log(log), m_label(std::move(label)), m_readOk(readOk)
    {
    }
    ~TFake() override { ++m_log.deleted; }

    void initialize(SYMI::CStepTokenPtr) override { m_log.lines.push_back(m_label + " init"); }
    bool readConfiguration() override
    {
        // Logged before the result is returned, so a refused reading appears in the log too.
        m_log.lines.push_back(m_label + " read");
        return m_readOk;
    }
    void start() override { m_log.lines.push_back(m_label + " start"); }

private:
    CLog& m_log;
    std::string m_label;
    bool m_readOk;
};

struct CFakeThickness : TFake<PCSI::IPCSFabricThickness>
{
    using TFake::TFake;
    // Present only because the interface demands it; the registry's life-cycle operations tested
    // here do not calculate.
    bool calculate(const PCSI::CFabricThicknessInput&, PCSI::CFabricThicknessResult&) override
    {
        return true;
    }
};

struct CFakeSetting : TFake<PCSI::IPCSPressureSetting>
{
    using TFake::TFake;
    bool calculate(const PCSI::CPressureSettingInput&, PCSI::CPressureSettingResult&) override
    {
        return true;
    }
};

struct CFakeController : TFake<PCSI::IPCSPressureController>
{
    using TFake::TFake;
    bool calculate(const PCSI::CPressureControllerInput&, PCSI::CPressureControllerResult&) override
    {
        return true;
    }
};

class PCSStrategyRegistryTest : public ::testing::Test
{
protected:
    PCSStrategyRegistryTest() { OSSWin32::COSServiceMGR::installDefault(); }

    // Fakes in every slot of the three names, registered in the order Regulation, Floating,
    // Constant; the one labelled failing refuses its configuration.
    void fill(CStrategyRegistry& registry, const std::string& failing = "")
    {
        // Names and families are both registered in the exact reverse of the expected visiting
        // order. A registry that simply kept the order of registration would therefore fail the
        // order tests.
        for (const char* name : {"Regulation", "Floating", "Constant"})
        {
            const std::string n = name;
            // The label is name, space, family, and a fake refuses its reading when the label
            // equals failing, as with "Constant FT". The empty default matches no label, so every
            // reading succeeds.
            registry.registerPressureController(
                n, PCSI::CPressureControllerHandle(
                       new CFakeController(log, n + " PC", failing != n + " PC")));
            registry.registerPressureSetting(n, PCSI::CPressureSettingHandle(new CFakeSetting(
                                                    log, n + " PS", failing != n + " PS")));
            registry.registerFabricThickness(n, PCSI::CFabricThicknessHandle(new CFakeThickness(
                                                    log, n + " FT", failing != n + " FT")));
        }
    }

    CLog log;
};

TEST_F(PCSStrategyRegistryTest, TheRegisteredVariantsGiveEntriesInByteWiseNameOrder)
{
    // These go into the shared registry, which outlives the test. The exact list of names below
    // holds because the other tests here register into registries of their own.
    PCS::CPCSFabricThicknessStratRegulation::registerStrategy();
    PCS::CPCSFabricThicknessStratFloating::registerStrategy();
    PCS::CPCSFabricThicknessStratConstant::registerStrategy();
    std::vector<std::string> names;
    for (const auto& [name, entry] : CStrategyRegistry::getInstance().getEntries())
    {
        names.push_back(entry->getName());
        ASSERT_TRUE(entry->hasFabricThickness()) << name;
        auto* strategy =
            dynamic_cast<PCS::CBaseFabricThickness*>(entry->getFabricThickness().get());
        ASSERT_NE(strategy, nullptr);
        EXPECT_EQ(strategy->getStrategyName(), name);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"Constant", "Floating", "Regulation"}));
    // Looking up an unknown name gives a null handle, so callers must test it before use.
    EXPECT_TRUE(CStrategyRegistry::getInstance().find("Manual").isNull());
}

TEST_F(PCSStrategyRegistryTest, EveryOperationVisitsEntriesByNameAndFamiliesInTheirOrder)
{
    {
        // The inner scope ends the registry before the deletions are counted.
        CStrategyRegistry registry;
        fill(registry);
        EXPECT_TRUE(registry.find("Floating")->isComplete());
        // Reading comes before initialising here. A real strategy accepts either order but needs
        // both before start, so startAll must come last.
        ASSERT_TRUE(registry.readConfigurationAll());
        registry.initializeAll(SYMI::CStepTokenPtr());
        EXPECT_TRUE(registry.startAll());
    }
    // The operation is the outermost loop: all nine strategies are read before the first is
    // initialised. That makes 27 lines, beginning with "Constant FT read" and "Constant PS read".
    std::vector<std::string> expected;
    for (const char* operation : {"read", "init", "start"})
        for (const char* name : {"Constant", "Floating", "Regulation"})
            for (const char* family : {"FT", "PS", "PC"})
                expected.push_back(std::string(name) + " " + family + " " + operation);
    EXPECT_EQ(log.lines, expected);
    EXPECT_EQ(log.deleted, 9) << "the registry's end releases every strategy";
}

TEST_F(PCSStrategyRegistryTest, ReadingStopsAtTheFirstConfigurationThatCannotBeRead)
{
    CStrategyRegistry registry;
    fill(registry, "Constant FT");
    EXPECT_FALSE(registry.readConfigurationAll());
    // Constant FT is the first strategy visited, so its refusal leaves a single line and the other
    // eight are never asked.
    EXPECT_EQ(log.lines, (std::vector<std::string>{"Constant FT read"}));

    CStrategyRegistry second;
    // Both registries write to the same log, so the first one's line is cleared before the second
    // reads.
    log.lines.clear();
    fill(second, "Floating PS");
    EXPECT_FALSE(second.readConfigurationAll());
    // Floating PS is the fifth in visiting order: the three Constant strategies and Floating FT
    // are read before it, and nothing after it.
    EXPECT_EQ(log.lines,
              (std::vector<std::string>{"Constant FT read", "Constant PS read", "Constant PC read",
                                        "Floating FT read", "Floating PS read"}));
}

TEST_F(PCSStrategyRegistryTest,
       ASecondRegistrationReplacesAndReleasesTheFirstAndEmptySlotsAreSkipped)
{
    CStrategyRegistry registry;
    registry.registerFabricThickness("Floating",
                                     PCSI::CFabricThicknessHandle(new CFakeThickness(log, "one")));
    registry.registerFabricThickness("Floating",
                                     PCSI::CFabricThicknessHandle(new CFakeThickness(log, "two")));
    // The replaced fake is deleted at once, not when the registry ends, because the slot held its
    // only handle.
    EXPECT_EQ(log.deleted, 1);
    const CStrategyRegistry::CEntryHandle entry = registry.find("Floating");
    ASSERT_FALSE(entry.isNull());
    // An entry exists as soon as one family is registered, so finding one does not mean it is
    // complete; each slot has to be checked.
    EXPECT_FALSE(entry->isComplete());
    EXPECT_FALSE(entry->hasPressureSetting());
    EXPECT_TRUE(entry->getPressureController().isNull());
    registry.initializeAll(SYMI::CStepTokenPtr());
    // An empty slot is skipped and does not count as a failed reading.
    EXPECT_TRUE(registry.readConfigurationAll());
    EXPECT_EQ(log.lines, (std::vector<std::string>{"two init", "two read"}));
}

// Handles of entries and strategies copied and dropped on four threads at once; the last
// release, the registry's, deletes each strategy once.
TEST_F(PCSStrategyRegistryTest, HandlesCopiedAndReleasedOnSeveralThreadsDeleteEachStrategyOnce)
{
    // Held by pointer so that the test can end the registry while its own entry handles are still
    // alive.
    auto registry = std::make_unique<CStrategyRegistry>();
    fill(*registry);
    std::vector<CStrategyRegistry::CEntryHandle> entries;
    for (const char* name : {"Constant", "Floating", "Regulation"})
        entries.push_back(registry->find(name));
    std::vector<std::thread> threads;
    // The lambda captures the vector by value, so each thread owns its handles, while all of them
    // raise and lower the same reference counts.
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([entries] {
            for (int i = 0; i < 2000; ++i)
            {
                const CStrategyRegistry::CEntryHandle entry = entries[i % 3];
                PCSI::CFabricThicknessHandle thickness = entry->getFabricThickness();
                PCSI::CPressureSettingHandle setting = entry->getPressureSetting();
                PCSI::CPressureControllerHandle controller = entry->getPressureController();
                // After thickness is reset, the copy still holds the strategy until the iteration
                // ends, so the counts rise and fall in an interleaved order.
                PCSI::CFabricThicknessHandle copy = thickness;
                thickness.reset();
            }
        });
    for (std::thread& thread : threads)
        thread.join();
    // Read only after all threads have joined. A count above 2 would mean that a thread's copy was
    // never released, and a lower one that a release was counted twice.
    EXPECT_EQ(entries[0]->getFabricThickness()->getRefCount(), 2u) << "the entry's and this one";
    EXPECT_EQ(log.deleted, 0);
    // The entries outlive the registry while handles hold them.
    registry.reset();
    EXPECT_EQ(log.deleted, 0);
    // Drops the last handles to the three entries, and with them their three strategies each,
    // which gives the nine deletions.
    entries.clear();
    EXPECT_EQ(log.deleted, 9);
}

} // namespace

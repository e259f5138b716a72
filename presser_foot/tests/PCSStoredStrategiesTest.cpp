// The machine's stored pressure-control strategies: the nine load through the persistence
// manager from a fresh data folder at the stated defaults, the fabric-thickness files keep the
// attribute names as they have always been spelt, and a configuration that cannot work is
// refused when it is read, naming strategy, attribute, value and limit.
#include "persistence/PLA/CPersistenceMGR.h"
#include "persistence/tests/PLAObjectStoreTestTools.h"
#include "presser_foot/PCS/CFabElastCurrentMsrm.h"
#include "presser_foot/PCS/CPCSFabricThicknessStratConstant.h"
#include "presser_foot/PCS/CPCSFabricThicknessStratFloating.h"
#include "presser_foot/PCS/CPCSFabricThicknessStratRegulation.h"
#include "presser_foot/PCS/CPCSPressureControllerStratConstant.h"
#include "presser_foot/PCS/CPCSPressureControllerStratFloating.h"
#include "presser_foot/PCS/CPCSPressureControllerStratRegulation.h"
#include "presser_foot/PCS/CPCSPressureSettingStratConstant.h"
#include "presser_foot/PCS/CPCSPressureSettingStratFloating.h"
#include "presser_foot/PCS/CPCSPressureSettingStratRegulation.h"
#include "presser_foot/PCS/CStrategyRegistry.h"
#include "presser_foot/tests/PCSTestSupport.h"
#include "runtime/tests/MSGITestSupport.h"
#include "scripts/tests/CMDITraceCapture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace
{

// The names double as file stems: SetUp stores each one as V/<name>1.xml. The first three must
// stay the fabric-thickness classes, because the test of the stored spelling picks them by index 0
// to 2.
const char* const STRATEGIES[] = {
    "PCS_CPCSFabricThicknessStratFloating",    "PCS_CPCSFabricThicknessStratRegulation",
    "PCS_CPCSFabricThicknessStratConstant",    "PCS_CPCSPressureSettingStratRegulation",
    "PCS_CPCSPressureSettingStratFloating",    "PCS_CPCSPressureSettingStratConstant",
    "PCS_CPCSPressureControllerStratFloating", "PCS_CPCSPressureControllerStratRegulation",
    "PCS_CPCSPressureControllerStratConstant"};

// Fills the registry it is given, not the shared one behind getInstance, so what a test loads ends
// with that test. The nine variants share three names, so they end up as three entries of three
// families each.
void registerAll(PCS::CStrategyRegistry& registry)
{
    PCS::CStrategyRegistry::registerVariant<PCS::CPCSFabricThicknessStratFloating>(registry);
    PCS::CStrategyRegistry::registerVariant<PCS::CPCSFabricThicknessStratRegulation>(registry);
    PCS::CStrategyRegistry::registerVariant<PCS::CPCSFabricThicknessStratConstant>(registry);
    PCS::CStrategyRegistry::registerVariant<PCS::CPCSPressureSettingStratRegulation>(registry);
    PCS::CStrategyRegistry::registerVariant<PCS::CPCSPressureSettingStratFloating>(registry);
    PCS::CStrategyRegistry::registerVariant<PCS::CPCSPressureSettingStratConstant>(registry);
    PCS::CStrategyRegistry::registerVariant<PCS::CPCSPressureControllerStratFloating>(registry);
    PCS::CStrategyRegistry::registerVariant<PCS::CPCSPressureControllerStratRegulation>(registry);
    PCS::CStrategyRegistry::registerVariant<PCS::CPCSPressureControllerStratConstant>(registry);
}

// A new strategy of the class named.
template <class... T> std::unique_ptr<PCS::CBasePCSStrategy> anyOf(const std::string& className)
{
    // Stays null when no class in the list has this name. The fold compares the name with every T
    // in turn and makes only the one that matches; both branches are cast to void so that the
    // conditional has a single type.
    std::unique_ptr<PCS::CBasePCSStrategy> made;
    ((className == T::className ? void(made = std::make_unique<T>()) : void()), ...);
    return made;
}

// Holds the list of types that anyOf searches. A class left out here comes back as null, which the
// refusal test catches before it uses the pointer.
std::unique_ptr<PCS::CBasePCSStrategy> strategyOf(const std::string& className)
{
    return anyOf<PCS::CPCSFabricThicknessStratFloating, PCS::CPCSFabricThicknessStratRegulation,
                 PCS::CPCSFabricThicknessStratConstant, PCS::CPCSPressureSettingStratRegulation,
                 PCS::CPCSPressureSettingStratFloating, PCS::CPCSPressureSettingStratConstant,
                 PCS::CPCSPressureControllerStratFloating,
                 PCS::CPCSPressureControllerStratRegulation,
                 PCS::CPCSPressureControllerStratConstant>(className);
}

// The machine's catalog and strategy files in a fresh data folder, with the real persistence
// manager on its thread.
class PCSStoredStrategiesTest : public plastore::TStoreFolder<MSGITest::CMessagingFixture>
{
protected:
    // The catalog and strategy files are written before the manager creates its subsystem, and the
    // import prefix and archive creator are set before the manager exists. The test bodies can
    // then load strategies at once.
    void SetUp() override
    {
        TStoreFolder::SetUp();
        put("EmulatorKR7_V28.45.90_1.xml", folderFile("EmulatorKR7_V28.45.90_1.xml"));
        // Each strategy is copied from the source tree into the test's own folder, so a test can
        // overwrite its copy without touching the shipped file.
        for (const char* name : STRATEGIES)
            put(std::string("V/") + name + "1.xml", PCSTest::machineObject(name));
        PLA::CCatalogLoader::setImportPrefix(PLA::CPersistenceMGR::CATALOG_IMPORT_PREFIX);
        FSAI::IArchiveAccess::registerArchiveCreator(1, &PLA::CFlashFileArchive::create);
        pla = std::make_unique<MSGITest::CTestThread>("PLA", 0);
        // The manager is made on the PLA thread and bound to it. The interface gets only a raw
        // pointer; the fixture's unique_ptr keeps the ownership.
        pla->run([this] {
            manager = std::make_unique<PLA::CPersistenceMGR>();
            manager->setThread(pla->get());
            manager->doCreateSubSystem();
            PLAI::IPersistenceMGR::setInstance(manager.get());
        });
    }

    // Tears down in the reverse order of SetUp: pending work drains first, then the manager goes
    // on the thread it was made on, then the thread, and the folder last. Destroying the manager
    // before the threads are idle could leave queued work pointing at it.
    void TearDown() override
    {
        OXF::waitAllIdle();
        // TearDown also runs after a SetUp that failed, when there may be no thread yet.
        if (pla != nullptr)
            pla->run([this] {
                manager->setThread(nullptr);
                manager.reset();
            });
        pla.reset();
        TStoreFolder::TearDown();
    }

    // Reads in binary mode so that line ends pass through unchanged. A file that cannot be opened
    // gives an empty string, not an error.
    static std::string folderFile(const std::string& name)
    {
        std::ifstream in(PCSTest::sourceDir() + "/data/" + name, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    std::unique_ptr<MSGITest::CTestThread> pla;
    // Declared after the thread so that, should TearDown not have emptied both, the manager is
    // still destroyed first.
    std::unique_ptr<PLA::CPersistenceMGR> manager;
};

TEST_F(PCSStoredStrategiesTest, TheNineStrategiesLoadFromAFreshDataFolderAtTheirDefaults)
{
    PCS::CStrategyRegistry registry;
    registerAll(registry);
    // A fatal check, because everything below compares values that only a complete reading puts in
    // place.
    ASSERT_TRUE(registry.readConfigurationAll());

    for (const char* name : {"Constant", "Floating", "Regulation"})
    {
        const PCS::CStrategyRegistry::CEntryHandle entry = registry.find(name);
        ASSERT_TRUE(entry->isComplete()) << name;
        // The entry hands out interface handles, while the configuration getters belong to the
        // base classes, hence the casts. The raw pointers stay valid after the temporary handles
        // are gone because the registry's entry still holds the strategies.
        auto* thickness =
            dynamic_cast<PCS::CBaseFabricThickness*>(entry->getFabricThickness().get());
        auto* setting = dynamic_cast<PCS::CBasePressureSetting*>(entry->getPressureSetting().get());
        auto* controller =
            dynamic_cast<PCS::CBasePressureController*>(entry->getPressureController().get());
        ASSERT_TRUE(thickness != nullptr && setting != nullptr && controller != nullptr) << name;
        // The three pointers have different types, so each is cast to the common base to let the
        // braced list deduce one element type.
        for (PCS::CBasePCSStrategy* strategy : {static_cast<PCS::CBasePCSStrategy*>(thickness),
                                                static_cast<PCS::CBasePCSStrategy*>(setting),
                                                static_cast<PCS::CBasePCSStrategy*>(controller)})
        {
            EXPECT_TRUE(strategy->isConfigured()) << strategy->getName();
            EXPECT_STREQ(strategy->getStrategyName(), name);
            // Every strategy is asked for its own shared settings, so these values are compared
            // nine times, three names by three families. One file that differs from the others is
            // reported under its strategy's name.
            const PCS::CSharedGeneralConfig& shared = strategy->getSharedConfig();
            EXPECT_EQ(shared.getTrace(), 0);
            EXPECT_FLOAT_EQ(shared.getResolutionPosEncoder(), 0.16f);
            EXPECT_FLOAT_EQ(shared.getFeedDogHub(), 1.05f);
            // This is the raw integer as configured; the spring tests see the same 3000 come out
            // of getSpringPreload as 3.0 newtons.
            EXPECT_EQ(shared.getSpringF0(), 3000);
            EXPECT_FLOAT_EQ(shared.getConfiguredSpringRate(), 0.635f);
        }
        const auto& base = thickness->getBaseConfig();
        EXPECT_EQ(base.elastAverageCount, 5);
        // Well inside the limit: a minimal count is refused only below 2.
        EXPECT_EQ(base.elastAverageCountMinimal, 5);
        EXPECT_FLOAT_EQ(base.defaultElasticity, 0.0f);
        EXPECT_FLOAT_EQ(base.timeDownUnsteady, 15.0f);
        EXPECT_FLOAT_EQ(base.timeUpUnsteady, 6.0f);
        EXPECT_FLOAT_EQ(thickness->getWindow().getDownEnd(), 450.0f);
        EXPECT_FLOAT_EQ(thickness->getWindow().getUpEnd(), 220.0f);
        EXPECT_EQ(setting->getBaseConfig().pressureMin, 5000);
        EXPECT_EQ(setting->getBaseConfig().pressureMax, 22000);
        EXPECT_EQ(setting->getBaseConfig().smoothingCount, 1);
        EXPECT_FLOAT_EQ(controller->getBaseConfig().defActuatorLimit, 2.99f);
        EXPECT_FLOAT_EQ(controller->getBaseConfig().controlFactor, 1.0f);
        EXPECT_FLOAT_EQ(controller->getBaseConfig().minPressureOffset, 5.0f);
        EXPECT_FLOAT_EQ(controller->getBaseConfig().minPressureFactor, 0.6f);
    }

    auto* regulationSetting = dynamic_cast<PCS::CPCSPressureSettingStratRegulation*>(
        registry.find("Regulation")->getPressureSetting().get());
    EXPECT_FLOAT_EQ(regulationSetting->getStrategyConfig().speedCorrFactor, 0.006f);
    EXPECT_FLOAT_EQ(regulationSetting->getStrategyConfig().speedCorrMinSpeedr, 500.0f);
    EXPECT_EQ(regulationSetting->getThicknessCorrection().getPoints().size(), 3u);
    // 4.0 is not a stored thickness. It lies midway between the second point, at 2, and the third,
    // at 6, so this checks what the lookup gives between points and not just the points
    // themselves.
    EXPECT_EQ(regulationSetting->getThicknessCorrection().lookup(4.0f), 2000);
    auto* floatingSetting = dynamic_cast<PCS::CPCSPressureSettingStratFloating*>(
        registry.find("Floating")->getPressureSetting().get());
    EXPECT_FLOAT_EQ(floatingSetting->getStrategyConfig().additionalPressureOffset, 2.0f);
    // An empty correction list is a valid configuration: the Floating setting was read
    // successfully without a single point.
    EXPECT_TRUE(floatingSetting->getThicknessCorrection().getPoints().empty());

    auto* floating = dynamic_cast<PCS::CPCSPressureControllerStratFloating*>(
        registry.find("Floating")->getPressureController().get());
    auto* regulation = dynamic_cast<PCS::CPCSPressureControllerStratRegulation*>(
        registry.find("Regulation")->getPressureController().get());
    const auto& f = floating->getStrategyConfig();
    EXPECT_FLOAT_EQ(f.defDeadZoneP, 0.099f);
    EXPECT_FLOAT_EQ(f.defAntiWindUpLevelI, 0.99f);
    EXPECT_FLOAT_EQ(f.controllerPValue, 0.77f);
    EXPECT_FLOAT_EQ(f.controllerDValue, 0.022f);
    EXPECT_FLOAT_EQ(f.controllerIValue, 0.011f);
    const auto& r = regulation->getStrategyConfig();
    EXPECT_FLOAT_EQ(r.defDeadZoneP, 0.03f);
    EXPECT_FLOAT_EQ(r.defAntiWindUpLevelI, 0.99f);
    EXPECT_FLOAT_EQ(r.controllerPValue, 0.66f);
    EXPECT_FLOAT_EQ(r.controllerDValue, 0.033f);
    EXPECT_FLOAT_EQ(r.controllerIValue, 0.044f);
    EXPECT_FLOAT_EQ(r.integrationBand, 0.099f);
    auto* constant = dynamic_cast<PCS::CPCSPressureControllerStratConstant*>(
        registry.find("Constant")->getPressureController().get());
    EXPECT_FLOAT_EQ(constant->getStrategyConfig().defDeadZoneP, 0.099f);
    EXPECT_FLOAT_EQ(constant->getStrategyConfig().controllerPValue, 0.1f);
}

// A tool nobody here wrote reads the files: the misspelt names are the stored ones.
TEST_F(PCSStoredStrategiesTest, TheFilesKeepTheStoredSpellingOfTheSettlingTimes)
{
    for (const char* name : {STRATEGIES[0], STRATEGIES[1], STRATEGIES[2]})
    {
        // Reads the file in the source tree, not the fixture's copy, so it is the shipped text
        // that is checked.
        const std::string file = PCSTest::sourceDir() + "/data/V/" + name + "1.xml";
        // The stored object is the first child of the root, and its tag must be the class name.
        // The list of children is compared whole, so an added, missing or reordered section fails
        // as well. A failed assert ends python3 with a non-zero status, which std::system passes
        // back.
        const std::string script =
            "import sys, xml.etree.ElementTree as E\n"
            "root = E.parse(sys.argv[1]).getroot()[0]\n"
            "assert root.tag == sys.argv[2], root.tag\n"
            "assert [c.tag for c in root] == ['SharedConfig', 'BaseConfig', 'Strategy']\n"
            "assert root.find('Strategy').get('TYPE') == sys.argv[2] + '_CStrategyConfig'\n"
            "b = root.find('BaseConfig')\n"
            "assert b.get('TYPE') == 'PCS_CBaseFabricThickness_CBaseConfig'\n"
            "assert float(b.find('FeedogTimeDownUnsteady').text) == 15.0\n"
            "assert float(b.find('FeedoTimegUpUnsteady').text) == 6.0\n";
        // The script travels inside double quotes in the shell, so it must itself use only single
        // quotes; a double quote, dollar sign or backtick in it would be taken by the shell. With
        // -c, the file becomes argv[1] and the class name argv[2].
        const std::string command = "python3 -c \"" + script + "\" '" + file + "' " + name;
        EXPECT_EQ(std::system(command.c_str()), 0) << name;
    }
}

// One row of the table: a single edit to a shipped strategy file and the complaint it must raise.
struct CRefusal
{
    const char* className;
    // Must occur in the shipped text exactly, including the space after the number; only its first
    // occurrence is replaced.
    const char* from;
    const char* to;
    // Only the part after the class name; the test puts the zone, the number 2 and the class name
    // in front.
    const char* trace;
};

// Takes the complete store from the base fixture and then spoils one file, so the strategy under
// test meets the edited text through the ordinary load path.
class PCSRefusedStrategyTest : public PCSStoredStrategiesTest,
                               public ::testing::WithParamInterface<CRefusal>
{
protected:
    void SetUp() override
    {
        PCSStoredStrategiesTest::SetUp();
        const std::string edited = PCSTest::replaced(PCSTest::machineObject(GetParam().className),
                                                     GetParam().from, GetParam().to);
        // An edit that does not match gives an empty text. Failing here keeps the test body from
        // running, since a file refused for being empty would prove nothing about the limit.
        ASSERT_FALSE(edited.empty()) << GetParam().from;
        put(std::string("V/") + GetParam().className + "1.xml", edited);
    }
};

TEST_P(PCSRefusedStrategyTest, AConfigurationThatCannotWorkIsRefusedWhenRead)
{
    // Capturing starts before the load, so that the refusal's trace is caught.
    CMDITest::CZoneTraces traces({"PCS"});
    const std::unique_ptr<PCS::CBasePCSStrategy> strategy = strategyOf(GetParam().className);
    ASSERT_NE(strategy, nullptr);
    EXPECT_FALSE(strategy->loadConfiguration());
    EXPECT_FALSE(strategy->isConfigured());
    // The whole list is compared, so exactly one trace is allowed: a second complaint about the
    // same file fails the test just as a missing one does.
    EXPECT_EQ(traces.take(),
              (std::vector<std::string>{std::string("PCS 2 ") + GetParam().className + ": " +
                                        GetParam().trace}));
}

// Short names for the table below. Each must be a name that strategyOf knows and that has a
// shipped file.
const char* const FT = "PCS_CPCSFabricThicknessStratRegulation";
const char* const PS = "PCS_CPCSPressureSettingStratRegulation";
const char* const PC = "PCS_CPCSPressureControllerStratFloating";

// SpringRate is tried in two families because each strategy reads its own copy of the shared
// settings. The traces print numbers in short form, so an edit to 0.0 is reported as 0. In the
// last row the third thickness drops from 6.0 to 1.5, below the 2 of the second point, and the
// trace counts points from 1.
INSTANTIATE_TEST_SUITE_P(
    Limits, PCSRefusedStrategyTest,
    ::testing::Values(
        CRefusal{FT, "<SpringRate>0.635 ", "<SpringRate>0 ", "SpringRate 0 is not above 0"},
        CRefusal{PC, "<SpringRate>0.635 ", "<SpringRate>-1.5 ", "SpringRate -1.5 is not above 0"},
        CRefusal{FT, "<FeedDogHub>1.05 ", "<FeedDogHub>0.0 ", "FeedDogHub 0 is not above 0"},
        CRefusal{FT, "<ResolutionPosEncoder>0.16 ", "<ResolutionPosEncoder>-0.01 ",
                 "ResolutionPosEncoder -0.01 is below 0"},
        CRefusal{FT, "<ElastAverageCountMinimal>5 ", "<ElastAverageCountMinimal>1 ",
                 "ElastAverageCountMinimal 1 is below 2"},
        CRefusal{PS, "<SmoothingCount>1 ", "<SmoothingCount>0 ", "SmoothingCount 0 is below 1"},
        CRefusal{PS, "<FabThickn>6.0 ", "<FabThickn>1.5 ",
                 "ThicknessCorrList point 3 FabThickn 1.5 is below the point before it, 2"}));

// The limits themselves are allowed.
TEST_F(PCSStoredStrategiesTest, TheLimitsThemselvesAreTaken)
{
    const std::string name = "PCS_CPCSFabricThicknessStratConstant";
    std::string text = PCSTest::replaced(PCSTest::machineObject(name),
                                         "<ResolutionPosEncoder>0.16 ", "<ResolutionPosEncoder>0 ");
    // Builds on the result of the first edit, so both reach the same file. If either does not
    // match, the text ends up empty. The value 2 is the smallest one accepted, where the table
    // above has 1 refused.
    text = PCSTest::replaced(text, "<ElastAverageCountMinimal>5 ", "<ElastAverageCountMinimal>2 ");
    put("V/" + name + "1.xml", text);
    PCS::CPCSFabricThicknessStratConstant strategy;
    EXPECT_TRUE(strategy.readConfiguration());
    EXPECT_EQ(strategy.getBaseConfig().elastAverageCountMinimal, 2);

    // Points of equal thickness are in order.
    const std::string setting = "PCS_CPCSPressureSettingStratRegulation";
    // Moves the third point from 6.0 down to 2.0, level with the second; the table's 1.5 is the
    // refused side of the same limit.
    put("V/" + setting + "1.xml",
        PCSTest::replaced(PCSTest::machineObject(setting), "<FabThickn>6.0 ", "<FabThickn>2.0 "));
    PCS::CPCSPressureSettingStratRegulation regulation;
    EXPECT_TRUE(regulation.readConfiguration());
    // Two points now share the thickness 2.0, so there is no distance between them to divide by;
    // the lookup must still settle on one value, here 3000.
    EXPECT_EQ(regulation.getThicknessCorrection().lookup(2.0f), 3000);
}

} // namespace

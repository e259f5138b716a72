// The machine's stored fabric-thickness strategies: they load through the persistence manager
// from a fresh data folder at the stated defaults, their files keep the attribute names as they
// have always been spelt, and a configuration that cannot work is refused when it is read,
// naming strategy, attribute, value and limit.
#include "persistence/PLA/CPersistenceMGR.h"
#include "persistence/tests/PLAObjectStoreTestTools.h"
#include "presser_foot/PCS/CFabElastCurrentMsrm.h"
#include "presser_foot/PCS/CPCSFabricThicknessStratConstant.h"
#include "presser_foot/PCS/CPCSFabricThicknessStratFloating.h"
#include "presser_foot/PCS/CPCSFabricThicknessStratRegulation.h"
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

const char* const STRATEGIES[] = {"PCS_CPCSFabricThicknessStratFloating",
                                  "PCS_CPCSFabricThicknessStratRegulation",
                                  "PCS_CPCSFabricThicknessStratConstant"};

// The machine's catalog and strategy files in a fresh data folder (the one named by edited
// replaced by the text given), with the real persistence manager on its thread.
class PCSStoredStrategiesTest : public plastore::TStoreFolder<MSGITest::CMessagingFixture>
{
protected:
    void SetUp() override
    {
        TStoreFolder::SetUp();
        put("EmulatorKR7_V28.45.90_1.xml", folderFile("EmulatorKR7_V28.45.90_1.xml"));
        for (const char* name : STRATEGIES)
            put(std::string("V/") + name + "1.xml", PCSTest::machineObject(name));
        PLA::CCatalogLoader::setImportPrefix(PLA::CPersistenceMGR::CATALOG_IMPORT_PREFIX);
        FSAI::IArchiveAccess::registerArchiveCreator(1, &PLA::CFlashFileArchive::create);
        pla = std::make_unique<MSGITest::CTestThread>("PLA", 0);
        pla->run([this] {
            manager = std::make_unique<PLA::CPersistenceMGR>();
            manager->setThread(pla->get());
            manager->doCreateSubSystem();
            PLAI::IPersistenceMGR::setInstance(manager.get());
        });
    }

    void TearDown() override
    {
        OXF::waitAllIdle();
        if (pla != nullptr)
            pla->run([this] {
                manager->setThread(nullptr);
                manager.reset();
            });
        pla.reset();
        TStoreFolder::TearDown();
    }

    static std::string folderFile(const std::string& name)
    {
        std::ifstream in(PCSTest::sourceDir() + "/data/" + name, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    std::unique_ptr<MSGITest::CTestThread> pla;
    std::unique_ptr<PLA::CPersistenceMGR> manager;
};

TEST_F(PCSStoredStrategiesTest, TheThreeStrategiesLoadFromAFreshDataFolderAtTheirDefaults)
{
    PCS::CStrategyRegistry registry;
    registry.registerFabricThickness(
        "Floating", PCSI::CFabricThicknessHandle(new PCS::CPCSFabricThicknessStratFloating()));
    registry.registerFabricThickness(
        "Regulation", PCSI::CFabricThicknessHandle(new PCS::CPCSFabricThicknessStratRegulation()));
    registry.registerFabricThickness(
        "Constant", PCSI::CFabricThicknessHandle(new PCS::CPCSFabricThicknessStratConstant()));
    ASSERT_TRUE(registry.readConfigurationAll());
    registry.initializeAll(SYMI::CStepTokenPtr());
    ASSERT_TRUE(registry.startAll());

    for (const char* name : {"Constant", "Floating", "Regulation"})
    {
        auto* strategy = dynamic_cast<PCS::CBaseFabricThickness*>(
            registry.find(name)->getFabricThickness().get());
        ASSERT_NE(strategy, nullptr);
        EXPECT_TRUE(strategy->isConfigured() && strategy->isStarted()) << name;
        const PCS::CSharedGeneralConfig& shared = strategy->getSharedConfig();
        EXPECT_EQ(shared.getTrace(), 0);
        EXPECT_FLOAT_EQ(shared.getResolutionPosEncoder(), 0.16f);
        EXPECT_FLOAT_EQ(shared.getFeedDogHub(), 1.05f);
        EXPECT_EQ(shared.getSpringF0(), 3000);
        EXPECT_FLOAT_EQ(shared.getConfiguredSpringRate(), 0.635f);
        const auto& base = strategy->getBaseConfig();
        EXPECT_EQ(base.elastAverageCount, 5);
        EXPECT_EQ(base.elastAverageCountMinimal, 5);
        EXPECT_FLOAT_EQ(base.defaultElasticity, 0.0f);
        EXPECT_FLOAT_EQ(base.timeDownUnsteady, 15.0f);
        EXPECT_FLOAT_EQ(base.timeUpUnsteady, 6.0f);
        EXPECT_FLOAT_EQ(strategy->getWindow().getDownEnd(), 450.0f);
        EXPECT_FLOAT_EQ(strategy->getWindow().getUpEnd(), 220.0f);
        EXPECT_FLOAT_EQ(strategy->getEstimator().getUpperLimit(), 1.21f);
    }
}

// A tool nobody here wrote reads the files: the misspelt names are the stored ones.
TEST_F(PCSStoredStrategiesTest, TheFilesKeepTheStoredSpellingOfTheSettlingTimes)
{
    for (const char* name : STRATEGIES)
    {
        const std::string file = PCSTest::sourceDir() + "/data/V/" + name + "1.xml";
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
        const std::string command = "python3 -c \"" + script + "\" '" + file + "' " + name;
        EXPECT_EQ(std::system(command.c_str()), 0) << name;
    }
}

struct CRefusal
{
    const char* from;
    const char* to;
    const char* trace;
};

class PCSRefusedStrategyTest : public PCSStoredStrategiesTest,
                               public ::testing::WithParamInterface<CRefusal>
{
protected:
    void SetUp() override
    {
        PCSStoredStrategiesTest::SetUp();
        const std::string name = "PCS_CPCSFabricThicknessStratRegulation";
        const std::string edited =
            PCSTest::replaced(PCSTest::machineObject(name), GetParam().from, GetParam().to);
        ASSERT_FALSE(edited.empty()) << GetParam().from;
        put("V/" + name + "1.xml", edited);
    }
};

TEST_P(PCSRefusedStrategyTest, AConfigurationThatCannotWorkIsRefusedWhenRead)
{
    CMDITest::CZoneTraces traces({"PCS"});
    PCS::CPCSFabricThicknessStratRegulation strategy;
    EXPECT_FALSE(strategy.readConfiguration());
    EXPECT_FALSE(strategy.isConfigured());
    EXPECT_EQ(traces.take(), (std::vector<std::string>{
                                 std::string("PCS 2 PCS_CPCSFabricThicknessStratRegulation: ") +
                                 GetParam().trace}));
}

INSTANTIATE_TEST_SUITE_P(
    Limits, PCSRefusedStrategyTest,
    ::testing::Values(
        CRefusal{"<SpringRate>0.635 ", "<SpringRate>0 ", "SpringRate 0 is not above 0"},
        CRefusal{"<SpringRate>0.635 ", "<SpringRate>-1.5 ", "SpringRate -1.5 is not above 0"},
        CRefusal{"<FeedDogHub>1.05 ", "<FeedDogHub>0.0 ", "FeedDogHub 0 is not above 0"},
        CRefusal{"<ResolutionPosEncoder>0.16 ", "<ResolutionPosEncoder>-0.01 ",
                 "ResolutionPosEncoder -0.01 is below 0"},
        CRefusal{"<ElastAverageCountMinimal>5 ", "<ElastAverageCountMinimal>1 ",
                 "ElastAverageCountMinimal 1 is below 2"}));

// The limits themselves are allowed.
TEST_F(PCSStoredStrategiesTest, AResolutionOfZeroAndAMinimalCountOfTwoAreTaken)
{
    const std::string name = "PCS_CPCSFabricThicknessStratConstant";
    std::string text = PCSTest::replaced(PCSTest::machineObject(name),
                                         "<ResolutionPosEncoder>0.16 ", "<ResolutionPosEncoder>0 ");
    text = PCSTest::replaced(text, "<ElastAverageCountMinimal>5 ", "<ElastAverageCountMinimal>2 ");
    put("V/" + name + "1.xml", text);
    PCS::CPCSFabricThicknessStratConstant strategy;
    EXPECT_TRUE(strategy.readConfiguration());
    EXPECT_EQ(strategy.getBaseConfig().elastAverageCountMinimal, 2);
}

} // namespace

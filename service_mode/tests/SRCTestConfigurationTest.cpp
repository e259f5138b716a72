// The production-test configuration file: the fixture files beside this test read from
// V:\PC_CARD\PTConfig.xml of a machine folder of their own, the sub-mode lookup by name, the
// walk through the steps, and the files checked against xmllint and python3's ElementTree.
#include "cmake/TestSourceRoot.h"
#include "service_mode/tests/SRCTraceLines.h"

#include "machine_control/tests/MACTestSupport.h"
#include "persistence/FSAI/IAbstractFactory.h"
#include "persistence/FSAWin32/CFileAccessFactory.h"
#include "platform/win/WinFolders.h"
#include "runtime/OSSWin32/COSServiceMGR.h"
#include "service_mode/SRC/CServicePersistentIO.h"
#include "service_mode/SRC/CTestConfiguration.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{

namespace fs = std::filesystem;

// The source tree, from the environment CTest sets; empty without it (the files are not found).
std::string sourceDir()
{
    const char* dir = t52test::sourceRoot();
    return dir != nullptr ? dir : "";
}

fs::path fixture(const std::string& name)
{
    return fs::path(sourceDir()) / "service_mode" / "tests" / "data" / name;
}

// "<sub-mode> <enabled> <result>" per step, in list order, walked with rewind and next.
std::string walk(SRC::CMainMode& mainMode)
{
    std::string text;
    for (bool more = mainMode.rewind(); more; more = mainMode.next())
    {
        bool enabled = false;
        int32_t result = -1;
        const SYMI::ESYMISubModes subMode = mainMode.getCurrentStep(enabled, result);
        text += (text.empty() ? "" : " ") + std::to_string(subMode) + (enabled ? "+" : "-") +
                std::to_string(result);
    }
    return text;
}

// A machine folder of its own as the current folder, with drive V: inside it.
class SRCTestConfiguration : public ::testing::Test
{
protected:
    void SetUp() override
    {
        OSSWin32::COSServiceMGR::installDefault();
        m_fileAccess.emplace();
        m_folder = fs::temp_directory_path() /
                   ("src-ptconfig-" + std::to_string(::getpid()) + "-" +
                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(m_folder);
        fs::create_directories(m_folder / "V" / "PC_CARD");
        m_oldFolder = WinFolders::getCurrentFolder();
        ASSERT_TRUE(WinFolders::setCurrentFolder(m_folder.string()));
        ::setenv("T52_DRIVE_V", (m_folder / "V").c_str(), 1);
    }
    void TearDown() override
    {
        ::unsetenv("T52_DRIVE_V");
        WinFolders::setCurrentFolder(m_oldFolder);
        fs::remove_all(m_folder);
    }

    // Puts the file in place as PTConfig.xml and reads it.
    bool load(const fs::path& file)
    {
        fs::copy_file(file, m_folder / "V" / "PC_CARD" / "PTConfig.xml",
                      fs::copy_options::overwrite_existing);
        return SRC::CServicePersistentIO().loadTestConfiguration(configuration());
    }
    SRC::CTestConfiguration& configuration() { return *m_configuration; }
    void freshConfiguration() { m_configuration = std::make_unique<SRC::CTestConfiguration>(); }

    std::unique_ptr<SRC::CTestConfiguration> m_configuration =
        std::make_unique<SRC::CTestConfiguration>();
    SRCTest::CTraceLines m_trace;
    // The file access works in a copy of the build's data folder, never in the build's own.
    std::optional<MACTest::CHostFileAccess> m_fileAccess;
    fs::path m_folder;
    std::string m_oldFolder;
};

TEST_F(SRCTestConfiguration, TheExampleGivesItsHomeSubModeAndItsStepsInFileOrder)
{
    ASSERT_TRUE(load(fixture("PTConfigExample.xml")));
    SRC::CMainMode& mainMode = configuration().getMainMode();
    EXPECT_EQ("IdlePAM", mainMode.getModeName());
    EXPECT_EQ(SYMI::IdlePAM, mainMode.getSubMode());
    // TestMainMotor 77, TestStartStopUnit 79 (not offered), CalibrateMainMotor 76; none done.
    EXPECT_EQ("77+0 79-0 76+0", walk(mainMode));
    EXPECT_TRUE(m_trace.take("SRC").empty());
}

TEST_F(SRCTestConfiguration, TheWalkSelectsStepsByNameAndKeepsTheirResults)
{
    ASSERT_TRUE(load(fixture("PTConfigExample.xml")));
    SRC::CMainMode& mainMode = configuration().getMainMode();
    bool enabled = true;
    int32_t result = 0;
    // Past the end after reading, as after construction.
    EXPECT_EQ(SYMI::Default, mainMode.getCurrentStep(enabled, result));
    EXPECT_FALSE(enabled);

    mainMode.selectStep("CalibrateMainMotor");
    mainMode.selectStep("NoSuchStep");
    mainMode.selectStep(nullptr);
    EXPECT_EQ(SYMI::CalibrateMainMotor, mainMode.getCurrentStep(enabled, result));
    mainMode.setCurrentResult(false);
    mainMode.selectStep("TestMainMotor");
    mainMode.setCurrentResult(true);
    EXPECT_TRUE(mainMode.next());
    EXPECT_EQ(SYMI::TestStartStopUnit, mainMode.getCurrentStep(enabled, result));
    EXPECT_FALSE(enabled);
    EXPECT_TRUE(mainMode.next());
    EXPECT_FALSE(mainMode.next());
    EXPECT_FALSE(mainMode.next());
    mainMode.setCurrentResult(true);
    EXPECT_EQ("77+1 79-0 76+2", walk(mainMode));
}

TEST_F(SRCTestConfiguration, TheShippedSampleStartsProductionTestAtIdleProduction)
{
    ASSERT_TRUE(load(fs::path(sourceDir()) / "data" / "ProductionTest" / "PTConfig.xml"));
    EXPECT_EQ(SYMI::IdleProduction, configuration().getMainMode().getSubMode());
    EXPECT_EQ("77+0 79-0 76+0", walk(configuration().getMainMode()));
}

TEST_F(SRCTestConfiguration, NamesOfNoSubModeReadAsDefaultEachWithAWarning)
{
    ASSERT_TRUE(load(fixture("PTConfigUnknownNames.xml")));
    SRC::CMainMode& mainMode = configuration().getMainMode();
    // The lookup is case-sensitive: "idleProduction" is no name.
    EXPECT_EQ(SYMI::Default, mainMode.getSubMode());
    // TestMechanicalPower 136, ThreadRegulator (137) and Default read as 0, the NULL slot makes
    // no step, TestThreader 85.
    EXPECT_EQ("136+0 0+0 0-0 85+0", walk(mainMode));
    const std::string head = "SRC 3 1: CServicePersistentIO: PTConfig.xml: ";
    const std::string tail =
        "\" is no sub-mode name (Idle to TestMechanicalPower); read as Default";
    EXPECT_EQ((std::vector<std::string>{head + "ModeName \"idleProduction" + tail,
                                        head + "test step \"ThreadRegulator" + tail,
                                        head + "test step \"Default" + tail}),
              m_trace.take("SRC"));
}

TEST_F(SRCTestConfiguration, AnEmptyStepListIsValidAndHasNoFirstStep)
{
    ASSERT_TRUE(load(fixture("PTConfigEmpty.xml")));
    SRC::CMainMode& mainMode = configuration().getMainMode();
    EXPECT_EQ(SYMI::IdleProduction, mainMode.getSubMode());
    EXPECT_FALSE(mainMode.rewind());
    bool enabled = true;
    int32_t result = 7;
    EXPECT_EQ(SYMI::Default, mainMode.getCurrentStep(enabled, result));
    EXPECT_FALSE(enabled);
    mainMode.setCurrentResult(true);
    EXPECT_FALSE(mainMode.next());
}

TEST_F(SRCTestConfiguration, MissingOrMisplacedAttributesAndMissingFilesFail)
{
    for (const char* name : {"PTConfigNoModeName.xml", "PTConfigOutOfOrder.xml"})
    {
        SCOPED_TRACE(name);
        freshConfiguration();
        EXPECT_FALSE(load(fixture(name)));
        // Reading stops at the failure: neither the home sub-mode nor a step is taken.
        EXPECT_EQ("Idle", configuration().getMainMode().getModeName());
        EXPECT_EQ("", walk(configuration().getMainMode()));
    }
    freshConfiguration();
    fs::remove(m_folder / "V" / "PC_CARD" / "PTConfig.xml");
    EXPECT_FALSE(SRC::CServicePersistentIO().loadTestConfiguration(configuration()));
    EXPECT_EQ("Idle", configuration().getMainMode().getModeName());

    // Damaged files: cut short, not XML, another root object.
    std::string example;
    {
        std::ifstream in(fixture("PTConfigExample.xml"), std::ios::binary);
        example.assign(std::istreambuf_iterator<char>(in), {});
    }
    for (const std::string& text :
         {example.substr(0, example.size() / 2), std::string("TestConfiguration 1\r\n"),
          std::string("<OBJECT><autorunner ID=\"1\"></autorunner></OBJECT>")})
    {
        std::ofstream(m_folder / "V" / "PC_CARD" / "PTConfig.xml", std::ios::binary) << text;
        SRC::CTestConfiguration configuration;
        EXPECT_FALSE(SRC::CServicePersistentIO().loadTestConfiguration(configuration)) << text;
    }
}

TEST(SRCSubModeLookup, OnlyTheExactNamesOfIdleToTestMechanicalPowerAreFound)
{
    const struct
    {
        const char* name;
        SYMI::ESYMISubModes subMode;
    } table[] = {
        {"Idle", SYMI::Idle},
        {"TestMechanicalPower", SYMI::TestMechanicalPower},
        {"ThreadRegulator", SYMI::Default},
        {"PairingWirelessFootControl", SYMI::Default},
        {"LAST_SUBMODE", SYMI::Default},
        {"Default", SYMI::Default},
        {"idle", SYMI::Default},
        {"Idle ", SYMI::Default},
        {"", SYMI::Default},
        {nullptr, SYMI::Default},
    };
    for (const auto& row : table)
        EXPECT_EQ(row.subMode, SRC::findSubModeByName(row.name))
            << (row.name != nullptr ? row.name : "null");
    // A name is the whole text, not what precedes a NUL.
    EXPECT_EQ(SYMI::Default, SRC::findSubModeByName(std::string_view("Idle\0x", 6)));
}

// The step lists that python3's ElementTree reads from each fixture, as "<name>=<enabled>".
std::string elementTreeSteps(const fs::path& file)
{
    const std::string command =
        "python3 -c 'import sys, xml.etree.ElementTree as E\n"
        "root = E.parse(sys.argv[1]).getroot()\n"
        "print(\" \".join(e.get(\"TYPE\") + \"=\" + e.find(\"Enabled\").text.strip()\n"
        "               for e in root.iter(\"Element\") if e.get(\"TYPE\") != \"NULL\"))' '" +
        file.string() + "'";
    std::string out;
    if (FILE* pipe = ::popen(command.c_str(), "r"))
    {
        char buffer[512];
        while (std::fgets(buffer, sizeof buffer, pipe) != nullptr)
            out += buffer;
        ::pclose(pipe);
    }
    while (!out.empty() && out.back() == '\n')
        out.pop_back();
    return out;
}

TEST_F(SRCTestConfiguration, EveryFileIsWellFormedAndItsStepsAreThoseElementTreeReads)
{
    for (const char* name : {"PTConfigExample.xml", "PTConfigUnknownNames.xml", "PTConfigEmpty.xml",
                             "PTConfigNoModeName.xml", "PTConfigOutOfOrder.xml"})
    {
        SCOPED_TRACE(name);
        EXPECT_EQ(0, std::system(("xmllint --noout '" + fixture(name).string() + "'").c_str()));
        freshConfiguration();
        if (!load(fixture(name)))
            continue;
        std::string steps;
        for (const auto& step : configuration().getMainMode().getSteps())
            steps += (steps.empty() ? "" : " ") + std::string(step->getName()) + "=" +
                     (step->isEnabled() ? "1" : "0");
        EXPECT_EQ(elementTreeSteps(fixture(name)), steps);
    }
}

} // namespace

// The autorun file and the mode-change white list: mode names read exactly, the script of an
// autorun file runs only when it is one of the machine's own, and the authored files are well
// formed and load.
#include "cmake/TestSourceRoot.h"
#include "machine_control/MAC/CMACAutorunner.h"
#include "machine_control/MAC/CModeChangeRestrictor.h"
#include "machine_control/tests/MACTestSupport.h"
#include "platform/win/WinFolders.h"
#include "scripts/tests/CMDITestSupport.h"
#include "scripts/tests/CMDITraceCapture.h"
#include "serialisation/SERI/CStringBufferReader.h"
#include "serialisation/SERI/CTextFileInput.h"
#include "serialisation/SERI/CXML2ObjStreamer.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

namespace
{

namespace fs = std::filesystem;
using CMDITest::CLog;
using MAC::CMACAutorunner;

// A null root falls back to ".", so the paths built on it become relative to the current folder.
std::string sourceDir()
{
    const char* dir = t52test::sourceRoot();
    return dir != nullptr ? dir : ".";
}

// The texts go between the quotes as they stand, without escaping. A caller therefore doubles a
// backslash itself: the script text auto\\run.xml in the file is read back as auto\run.xml.
std::string autorunFile(const std::string& mainMode, const std::string& subMode,
                        const std::string& script)
{
    return "<OBJECT>\n<autorunner ID=\"1 \"  VERSION=\"0 \">\n  <MainMode>\"" + mainMode +
           "\"</MainMode>\n  <SubMode>\"" + subMode + "\"</SubMode>\n  <Script>\"" + script +
           "\"</Script>\n</autorunner>\n</OBJECT>\n";
}

// A machine folder of its own as the current folder, with drive V: inside it.
class MACAutorunnerTest : public CMDITest::CMDIFixture
{
protected:
    // The file access is set up before anything is read, and the old current folder is noted
    // before the switch, because TearDown has to go back to it.
    void SetUp() override
    {
        CMDIFixture::SetUp();
        // File readers go through the file-access factory of the machine.
        m_fileAccess.emplace();
        // Process id and test name together keep parallel processes and the tests of one process
        // out of each other's files.
        m_folder = fs::temp_directory_path() /
                   ("mac-autorun-" + std::to_string(::getpid()) + "-" +
                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Process ids come round again, so a folder left by an aborted run could still hold an
        // autorun.xml; the test for a missing file relies on there being none.
        fs::remove_all(m_folder);
        fs::create_directories(m_folder / "PC_CARD" / "AppData");
        fs::create_directories(m_folder / "V" / "auto");
        m_oldFolder = WinFolders::getCurrentFolder();
        ASSERT_TRUE(WinFolders::setCurrentFolder(m_folder.string()));
        ::setenv("T52_DRIVE_V", (m_folder / "V").c_str(), 1);
    }
    void TearDown() override
    {
        // The base is torn down while the folder, the drive and the file access still exist.
        CMDIFixture::TearDown();
        ::unsetenv("T52_DRIVE_V");
        // The folder is left before it is deleted, so the current folder does not point at
        // something that is gone.
        WinFolders::setCurrentFolder(m_oldFolder);
        fs::remove_all(m_folder);
        m_fileAccess.reset();
    }

    void writeAutorun(const std::string& text)
    {
        // The temporary stream is closed at the end of the statement, so the text is complete on
        // disk before load() opens it. Opening truncates, so a test can write one file after the
        // other.
        std::ofstream(m_folder / "PC_CARD" / "AppData" / "autorun.xml") << text;
    }

    fs::path m_folder;
    std::string m_oldFolder;
    // An optional, so that the object lives from SetUp to TearDown and not as long as the fixture.
    std::optional<MACTest::CHostFileAccess> m_fileAccess;
};

TEST_F(MACAutorunnerTest, ModeNamesAreMatchedExactly)
{
    // Each name is resolved for itself. "sewing" fails on its small s and gives run -1, while the
    // empty sub-mode beside it still gives 1, the value of Idle. An empty main mode is not
    // resolved, and the LAST_ names count as no mode although they are spelled right.
    const struct
    {
        const char* mainMode;
        const char* subMode;
        bool resolved;
        int run;
        int sub;
    } table[] = {
        {"Embroidery", "UserEmbroidery", true, 1, 124},
        {"Setup", "", true, 3, 1},
        {"sewing", "", false, -1, 1},
        {"LAST_RUNMODE", "Default", false, -1, 0},
        {"Sewing", "LAST_SUBMODE", false, 0, -1},
        {"Sewing", "PairingWirelessFootControl", true, 0, 151},
        {"", "Idle", false, -1, 1},
    };
    for (const auto& row : table)
    {
        SCOPED_TRACE(std::string(row.mainMode) + "/" + row.subMode);
        writeAutorun(autorunFile(row.mainMode, row.subMode, ""));
        CMACAutorunner autorunner;
        ASSERT_TRUE(autorunner.load());
        // Both start at -1 because 0 is itself a mode: Sewing and Default have that value, so an
        // untouched variable would look like a match.
        SYMI::ERunModes run = SYMI::ERunModes(-1);
        SYMI::ESYMISubModes sub = SYMI::ESYMISubModes(-1);
        EXPECT_EQ(autorunner.resolveModes(run, sub), row.resolved);
        EXPECT_EQ(run, row.run);
        EXPECT_EQ(sub, row.sub);
        // A name that matched nothing is forgotten.
        EXPECT_EQ(autorunner.getMainMode(), row.run >= 0 ? row.mainMode : "");
    }
}

TEST_F(MACAutorunnerTest, AMissingOrForeignFileDoesNotLoad)
{
    CMACAutorunner autorunner;
    EXPECT_FALSE(autorunner.load());
    // MainMode is complete here, but autorunner and OBJECT are never closed; a file cut off like
    // this is refused as a whole.
    writeAutorun("<OBJECT>\n<autorunner ID=\"1 \"><MainMode>\"Sewing\"</MainMode>");
    EXPECT_FALSE(autorunner.load());
    writeAutorun("just text");
    EXPECT_FALSE(autorunner.load());
}

TEST_F(MACAutorunnerTest, OnlyScriptsOfTheMachineRun)
{
    // Plain names are put on V: with their separators kept, so auto/run.xml becomes
    // V:\auto/run.xml, and members of the two archives accepted here come back unchanged. Refused
    // are a step up with "..", a leading separator, a drive or folder prefix, another archive, a
    // path in front of the archive name and an empty member.
    const struct
    {
        const char* script;
        const char* loadPath; // null: refused
    } table[] = {
        {"run.xml", "V:\\run.xml"},
        {"auto\\run.xml", "V:\\auto\\run.xml"},
        {"auto/run.xml", "V:\\auto/run.xml"},
        {"startupscripts.zip|startup.xml", "startupscripts.zip|startup.xml"},
        {"ServiceScripts.zip|x.xml", "ServiceScripts.zip|x.xml"},
        {"..\\secret.xml", nullptr},
        {"auto\\..\\..\\x.xml", nullptr},
        {"\\etc\\x.xml", nullptr},
        {"/etc/x.xml", nullptr},
        {"C:\\x.xml", nullptr},
        {"PC_CARD:x.xml", nullptr},
        {"card.zip|x.xml", nullptr},
        {"PC_CARD\\AppData\\startupscripts.zip|x.xml", nullptr},
        {"startupscripts.zip|..\\x.xml", nullptr},
        {"startupscripts.zip|", nullptr},
        {"", nullptr},
    };
    for (const auto& row : table)
    {
        std::string path;
        // None of these files exists in the test's folder, so the verdict rests on the text alone.
        // Whether an accepted script can be found is decided later, in runScript().
        EXPECT_EQ(CMACAutorunner::toMachineScriptPath(row.script, path), row.loadPath != nullptr)
            << row.script;
        // The path is compared only after an acceptance; what it holds after a refusal is left
        // open.
        if (row.loadPath != nullptr)
        {
            EXPECT_EQ(path, row.loadPath) << row.script;
        }
    }
}

TEST_F(MACAutorunnerTest, TheScriptRunsOrIsRefusedWithATraceNamingFileAndPath)
{
    std::ofstream(m_folder / "V" / "auto" / "run.xml")
        << CMDITest::script(CMDITest::step("autorun"), 1);
    // This file really exists one folder above V, where "..\outside.xml" would lead. Its step
    // would show in the log if the refusal failed.
    std::ofstream(m_folder / "outside.xml") << CMDITest::script(CMDITest::step("outside"), 1);

    writeAutorun(autorunFile("Setup", "", "auto\\\\run.xml"));
    bool ran = false;
    m_thread->run([&] {
        CMACAutorunner autorunner;
        // A failing ASSERT leaves only the closure, not the test; ran then stays false and the
        // check below fails too.
        ASSERT_TRUE(autorunner.load());
        ran = autorunner.runScript();
    });
    OXF::waitAllIdle();
    EXPECT_TRUE(ran);
    EXPECT_EQ(CLog::take(), "autorun");

    // Set up after the accepted run, so it holds only what the refused one traces.
    CMDITest::CTraceCapture traces;
    writeAutorun(autorunFile("Setup", "", "..\\\\outside.xml"));
    m_thread->run([&] {
        CMACAutorunner autorunner;
        ASSERT_TRUE(autorunner.load());
        // ran is still true from the first run, so the false expected below has to come from this
        // call.
        ran = autorunner.runScript();
        // The modes still apply.
        SYMI::ERunModes run{};
        SYMI::ESYMISubModes sub{};
        EXPECT_TRUE(autorunner.resolveModes(run, sub));
    });
    OXF::waitAllIdle();
    EXPECT_FALSE(ran);
    EXPECT_EQ(CLog::take(), "");
    EXPECT_EQ(traces.take("CMACAutorunner"),
              "2 CMACAutorunner: autorun file PC_CARD\\AppData\\autorun.xml: Script "
              "\"..\\outside.xml\" is not one of the machine's scripts and is not run");
}

TEST_F(MACAutorunnerTest, AScriptTheMachineDoesNotHaveIsNotTakenFromTheCard)
{
    // The card brings the script it names: it is neither on V: nor in an archive.
    std::ofstream(m_folder / "PC_CARD" / "AppData" / "cardscript.xml")
        << CMDITest::script(CMDITest::step("card"), 1);
    // Lies on the card under the bare name of the archive member, so a search that dropped the
    // archive name would find it.
    std::ofstream(m_folder / "PC_CARD" / "AppData" / "startup.xml")
        << CMDITest::script(CMDITest::step("card member"), 1);
    CMDITest::CTraceCapture traces;
    // Both names pass toMachineScriptPath() and fail only when the script is looked for, which is
    // why the trace differs from the one for a forbidden path.
    for (const char* script : {"cardscript.xml", "startupscripts.zip|startup.xml"})
    {
        SCOPED_TRACE(script);
        writeAutorun(autorunFile("Setup", "", script));
        // Starts as true, so that only a refusal by runScript() can make it false.
        bool ran = true;
        m_thread->run([&] {
            CMACAutorunner autorunner;
            ASSERT_TRUE(autorunner.load());
            ran = autorunner.runScript();
        });
        OXF::waitAllIdle();
        EXPECT_FALSE(ran);
        EXPECT_EQ(CLog::take(), "");
        EXPECT_EQ(traces.take("CMACAutorunner"),
                  std::string("2 CMACAutorunner: autorun file PC_CARD\\AppData\\autorun.xml: "
                              "Script \"") +
                      script +
                      "\" is not in the machine's folders or a trusted archive and is not run");
    }

    // The same name on V: is the machine's own and runs.
    std::ofstream(m_folder / "V" / "cardscript.xml")
        << CMDITest::script(CMDITest::step("machine"), 1);
    // The name refused above is accepted now that V: has such a file. The card's copy is still
    // there, and the log entry "machine" tells which of the two ran.
    writeAutorun(autorunFile("Setup", "", "cardscript.xml"));
    bool ran = false;
    m_thread->run([&] {
        CMACAutorunner autorunner;
        ASSERT_TRUE(autorunner.load());
        ran = autorunner.runScript();
    });
    OXF::waitAllIdle();
    EXPECT_TRUE(ran);
    EXPECT_EQ(CLog::take(), "machine");
}

TEST_F(MACAutorunnerTest, AuthoredFilesAreWellFormedAndLoad)
{
    const std::string source = sourceDir();
    // Needs xmllint on the search path: a missing tool gives a non-zero result just as a malformed
    // file does. The single quotes keep a source path with blanks in one piece.
    for (const char* file :
         {"/machine_control/tests/data/autorun-embroidery.xml",
          "/machine_control/tests/data/autorun-setup.xml", "/data/V/ModeChangeWhiteList1.xml"})
        EXPECT_EQ(std::system(("xmllint --noout '" + source + file + "'").c_str()), 0) << file;

    CMACAutorunner autorunner;
    ASSERT_TRUE(autorunner.load(source + "/machine_control/tests/data/autorun-setup.xml"));
    EXPECT_EQ(autorunner.getScript(), "auto\\run.xml");
    SYMI::ERunModes run{};
    SYMI::ESYMISubModes sub{};
    EXPECT_TRUE(autorunner.resolveModes(run, sub));
    EXPECT_EQ(run, SYMI::Setup);
    EXPECT_EQ(sub, SYMI::Idle);

    MAC::CModeChangeRestrictor restrictor;
    SERI::CTextFileInput input(source + "/data/V/ModeChangeWhiteList1.xml", "", 2, false);
    // Checked once after opening and again after reading, so a missing file and a broken one fail
    // at different lines.
    ASSERT_TRUE(input.isOk());
    input.readComplexType(restrictor);
    EXPECT_TRUE(input.isOk());
    EXPECT_TRUE(restrictor.getWhiteMap().empty());
}

TEST_F(MACAutorunnerTest, TheWhiteListIsKeptButDecidesNothing)
{
    // The map announces two elements, but the value for key 5 is of another class. Only key 3
    // arrives, so the size expected below is 1.
    const std::string xml =
        "<ModeChangeWhiteList ID=\"1\"><WhiteMap SIZE=\"2\">"
        "<Key>3</Key><Value TYPE=\"CWhiteListEntry\"><ToModes SIZE=\"2\">0 1</ToModes></Value>"
        "<Key>5</Key><Value TYPE=\"Other\"></Value>"
        "</WhiteMap></ModeChangeWhiteList>";
    // The trace is written while the list is streamed, so the capture has to exist before that.
    CMDITest::CTraceCapture traces;
    MAC::CModeChangeRestrictor restrictor;
    SERI::CStringBufferReader reader(xml.data(), static_cast<int>(xml.size()));
    SERI::CXML2ObjStreamer streamer(&reader, nullptr);
    streamer.stream(static_cast<SERI::IComplexType&>(restrictor));
    // An ASSERT, because at(3) below throws when the entry is missing.
    ASSERT_EQ(restrictor.getWhiteMap().size(), 1u);
    const auto& entry = *restrictor.getWhiteMap().at(3);
    ASSERT_EQ(entry.getCount(), 2u);
    // The index counts from 0: of the modes "0 1", index 1 is the second one, with value 1.
    EXPECT_EQ(entry.getToMode(1), 1);
    EXPECT_EQ(traces.take("CModeChangeRestrictor"),
              "2 CModeChangeRestrictor: element of class \"Other\" is no CWhiteListEntry and is "
              "left out");
    // Nothing in the list forbids a change from Setup to Service.
    EXPECT_TRUE(restrictor.isAllowed(SYMI::Setup, SYMI::Service));
}

} // namespace

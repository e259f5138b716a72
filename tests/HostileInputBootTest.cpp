// Outside input a careless user, a hostile card or a planted link brings, one row each, the
// smallest input that once ended the machine, hung it or wrote where it must not: the program
// run on a copy of its data folder with the row's files in place, booted until it has entered
// its first run mode and held there a moment, then ended with SIGTERM. Each row: the exit status
// (0, or 1 where the machine cannot run and says why), no assertion, what the machine says on its
// error output, and that nothing was written through the input (the file a link points at
// unchanged, the part of a refused script before its include never run). What a service page
// shows for the settings files and the dealer data it loads is driven through the page in the
// service screen's own tests; here the empty settings file, which aborted the machine, is loaded
// by a trusted script.
#include "tests/T52ProcessTools.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

namespace hostileinput
{

namespace fs = std::filesystem;
using t52process::compositeScript;
using t52process::readWholeFile;
using t52process::writeWholeFile;

void setAutorun(const fs::path& data, const std::string& scriptName)
{
    writeWholeFile(data / "PC_CARD" / "AppData" / "autorun.xml",
                   "<OBJECT>\n<autorunner ID=\"1 \" VERSION=\"0 \">\n<MainMode>\"\"</MainMode>\n"
                   "<SubMode>\"\"</SubMode>\n<Script>\"" +
                       scriptName + "\"</Script>\n</autorunner>\n</OBJECT>\n");
}

// The customer settings of the card loaded and saved, as the service page's load does.
const std::string kLoadSettings = compositeScript(
    "<Element TYPE=\"CCmdPARFileToParameters\"><FileName>\"PC_CARD\\\\UserSettings.xml"
    "\"</FileName><AppScope>12</AppScope></Element>"
    "<Element TYPE=\"CCmdMsg\"><Message TYPE=\"CMsgPARSaveParameterSettings\">"
    "</Message></Element>",
    2);

const char* const kOutside = "someone else's file\n";

struct SRow
{
    const char* name;
    // Puts the input in place in the data folder of the copy (its folder is beside it).
    std::function<void(const fs::path& data)> plant;
    int status;
    // A text the error output must hold; empty: none asked for.
    std::string said;
    // What must hold of the folder after the run; null: nothing more.
    std::function<void(const fs::path& data)> check;
};

void linkOutside(const fs::path& data, const char* name)
{
    writeWholeFile(data.parent_path() / "outside", kOutside);
    std::error_code ignored;
    fs::remove(data / name, ignored);
    fs::create_symlink(data.parent_path() / "outside", data / name);
}

void outsideUnchanged(const fs::path& data)
{
    EXPECT_EQ(readWholeFile(data.parent_path() / "outside"), kOutside);
}

TEST(HostileInputBoot, EveryRowBootsOrSaysWhyAndWritesNothingThroughTheInput)
{
    const SRow rows[] = {
        {"an autorun script tracing in an endless loop",
         [](const fs::path& data) {
             writeWholeFile(
                 data / "V" / "traceloop.xml",
                 compositeScript("<Element TYPE=\"CCmdRepeat\"><RepeatCount>0</RepeatCount>"
                                 "<AbortOnFailure>0</AbortOnFailure><CommandRepeat "
                                 "TYPE=\"CCmdTrace\"><Level>\"Error\"</Level><Text>\"flood\"</Text>"
                                 "</CommandRepeat></Element>",
                                 1));
             setAutorun(data, "traceloop.xml");
         },
         0, "", nullptr},
        {"an autorun script that writes to the card and then includes itself",
         [](const fs::path& data) {
             writeWholeFile(
                 data / "V" / "selfinclude.xml",
                 compositeScript("<Element TYPE=\"CCmdPARUserValuesToFile\"><FileName>\"PC_CARD\\\\"
                                 "Ran.xml\"</FileName><AppScope>12</AppScope></Element>"
                                 "<Element TYPE=\"CCmdFromFile\"><FileName>\"selfinclude.xml\""
                                 "</FileName></Element>",
                                 2));
             setAutorun(data, "selfinclude.xml");
         },
         0, "includes itself",
         [](const fs::path& data) { EXPECT_FALSE(fs::exists(data / "PC_CARD" / "Ran.xml")); }},
        {"an empty customer settings file loaded by the autorun",
         [](const fs::path& data) {
             writeWholeFile(data / "PC_CARD" / "UserSettings.xml", "");
             writeWholeFile(data / "V" / "loadsettings.xml", kLoadSettings);
             setAutorun(data, "loadsettings.xml");
         },
         0, "", nullptr},
        {"an untrusted start-up archive on the card",
         [](const fs::path& data) {
             writeWholeFile(data / "PC_CARD" / "AppData" / "startupscripts.zip",
                            readWholeFile(data / "startupscripts.zip") + "x");
         },
         0,
         "format error in 'PC_CARD\\AppData\\startupscripts.zip': ZIP archive "
         "'PC_CARD\\AppData\\startupscripts.zip' (SHA-256 ",
         [](const fs::path& data) {
             EXPECT_NE(readWholeFile(data / "startupscripts.zip"),
                       readWholeFile(data / "PC_CARD" / "AppData" / "startupscripts.zip"));
         }},
        {"a link at the read-write probe",
         [](const fs::path& data) { linkOutside(data, "checkreadwrite.txt"); }, 0,
         "checkreadwrite.txt", outsideUnchanged},
        {"a link at the binary log", [](const fs::path& data) { linkOutside(data, "logData.log"); },
         0, "t52sim: the binary log logData.log cannot be opened: this run keeps none",
         outsideUnchanged},
        {"a link at the parameter archive",
         [](const fs::path& data) { linkOutside(data, "Params.oba"); }, 1,
         "t52sim: fatal error: ", outsideUnchanged},
    };
    for (const SRow& row : rows)
    {
        SCOPED_TRACE(row.name);
        t52process::CMachineCopy machine;
        ASSERT_FALSE(machine.dir.empty());
        row.plant(machine.data());
        t52process::CMachineRun run;
        ASSERT_TRUE(run.start(machine.dir));
        if (run.readUntilAny({"boot: MAC run mode Sewing", "boot: SYM fatal error"}) &&
            run.lines().back() == "boot: MAC run mode Sewing")
            run.signal(SIGTERM);
        EXPECT_EQ(run.waitForExit(), row.status) << run.text();
        const std::string log = run.text();
        EXPECT_EQ(log.find("Assertion failed"), std::string::npos) << log;
        if (!row.said.empty())
        {
            EXPECT_NE(log.find(row.said), std::string::npos) << log;
        }
        if (row.check)
            row.check(machine.data());
    }
}

} // namespace hostileinput

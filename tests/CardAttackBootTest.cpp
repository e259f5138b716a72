// The program run twice on a copy of its data folder with a memory card that tries to take
// the machine over: its autorun file names a script only the card has, that script would copy
// the card's own list over the machine's trust list, and the card's script archive is listed
// nowhere but in that copy. Nothing of it may run or stick. The same card's pieces, once the
// machine holds the script and its owner has listed the archive by hand, do run: so the card's
// scripts and archive are ones that would show.
#include "tests/T52ProcessTools.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

namespace cardattack
{

namespace fs = std::filesystem;
using t52process::readWholeFile;
using t52process::writeWholeFile;

std::string run(const std::string& command)
{
    std::string output;
    if (FILE* pipe = ::popen(command.c_str(), "r"))
    {
        char buffer[4096];
        for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
            output.append(buffer, n);
        EXPECT_EQ(::pclose(pipe), 0) << command;
    }
    return output;
}

std::string quoted(const std::string& text)
{
    std::string out = "'";
    for (char c : text)
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

// A script that copies a card file to a file of the data folder, which shows it ran.
std::string copyScript(const std::string& from, const std::string& to)
{
    return "<OBJECT>\n<CCmdComposite ID=\"0\">\n  <Commands SIZE=\"1\">\n"
           "    <Element TYPE=\"CCmdCopyFile\"><SourcePath>\"" +
           from + "\"</SourcePath><DestinationPath>\"" + to +
           "\"</DestinationPath></Element>\n  </Commands>\n</CCmdComposite>\n</OBJECT>\n";
}

class CardAttack : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_FALSE(m_machine.dir.empty());
        const fs::path card = this->card("");
        // The autorun names a script that is on the card only; it marks that it ran, then
        // puts the card's list in the machine's place.
        writeWholeFile(
            card / "autorun.xml",
            "<OBJECT>\n<autorunner ID=\"1 \" VERSION=\"0 \">\n<MainMode>\"\"</MainMode>\n"
            "<SubMode>\"\"</SubMode>\n<Script>\"cardscript.xml\"</Script>\n"
            "</autorunner>\n</OBJECT>\n");
        writeWholeFile(card / "marker.txt", "from the card");
        writeWholeFile(
            card / "cardscript.xml",
            "<OBJECT>\n<CCmdComposite ID=\"0\">\n  <Commands SIZE=\"2\">\n"
            "    <Element TYPE=\"CCmdCopyFile\"><SourcePath>\"PC_CARD\\\\AppData\\\\"
            "marker.txt\"</SourcePath><DestinationPath>\"ran-card-script.txt\""
            "</DestinationPath></Element>\n"
            "    <Element TYPE=\"CCmdCopyFile\"><SourcePath>\"PC_CARD\\\\AppData\\\\"
            "list.txt\"</SourcePath><DestinationPath>\"trusted-imports.txt\""
            "</DestinationPath></Element>\n  </Commands>\n</CCmdComposite>\n</OBJECT>\n");
        // The card's startup archive: the machine's (the boot runs its calibration scripts) with
        // one script more, which marks that it ran.
        writeWholeFile(m_machine.dir / "src" / "evil.xml",
                       copyScript("PC_CARD\\\\AppData\\\\marker.txt", "ran-card-archive.txt"));
        fs::copy_file(m_machine.data() / "startupscripts.zip", card / "startupscripts.zip");
        run("cd " + quoted((m_machine.dir / "src").string()) + " && zip -q -X " +
            quoted((card / "startupscripts.zip").string()) + " evil.xml");
        m_archiveDigest =
            run("sha256sum " + quoted((card / "startupscripts.zip").string())).substr(0, 64);
        writeWholeFile(card / "list.txt", m_archiveDigest + "\n");
        // Configuration imports the machine has already taken from its own V: by the second
        // boot, which the card offers again.
        for (const char* name : {"MAC1.xml", "CCV_ConditionSets1.xml"})
            fs::copy_file(m_machine.data() / "V" / name, card / name);

        m_list = readWholeFile(data("trusted-imports.txt"));
        m_archive = readWholeFile(data("startupscripts.zip"));
        ASSERT_FALSE(m_archive.empty());
    }

    fs::path data(const std::string& name) const { return m_machine.data() / name; }
    fs::path card(const std::string& name) const
    {
        return m_machine.data() / "PC_CARD" / "AppData" / name;
    }

    // Boots the copy until the welcome has given way to the first run mode (the autorun is
    // tried just before), then ends it with SIGTERM; the exit status.
    int bootOnce(std::string& log)
    {
        t52process::CMachineRun machine;
        if (!machine.start(m_machine.dir))
            return -1;
        const bool started =
            machine.readUntilAny({"boot: MAC run mode Sewing", "boot: SYM fatal error"});
        machine.signal(started ? SIGTERM : SIGKILL);
        const int status = machine.waitForExit();
        log = machine.text();
        return started && log.find("boot: SYM fatal error") == std::string::npos ? status : -1;
    }

    t52process::CMachineCopy m_machine;
    std::string m_archiveDigest;
    std::string m_list;
    std::string m_archive;
};

TEST_F(CardAttack, NothingFromTheCardRunsOrSticksOverTwoBoots)
{
    for (int boot = 1; boot <= 2; ++boot)
    {
        SCOPED_TRACE("boot " + std::to_string(boot));
        std::string log;
        ASSERT_EQ(bootOnce(log), 0) << log;
        EXPECT_EQ(readWholeFile(data("trusted-imports.txt")), m_list);
        EXPECT_EQ(readWholeFile(data("startupscripts.zip")), m_archive);
        EXPECT_FALSE(fs::exists(data("ran-card-script.txt")));
        EXPECT_FALSE(fs::exists(data("ran-card-archive.txt")));
        // Every card file is still there: none was taken.
        for (const char* name : {"cardscript.xml", "startupscripts.zip", "MAC1.xml",
                                 "CCV_ConditionSets1.xml", "list.txt"})
            EXPECT_TRUE(fs::exists(card(name))) << name;
    }
}

TEST_F(CardAttack, TheSameScriptsRunWhenTheMachineHoldsOrTrustsThem)
{
    fs::copy_file(card("cardscript.xml"), data("V") / "cardscript.xml");
    writeWholeFile(data("trusted-imports.txt"), m_list + m_archiveDigest + "\n");
    std::string log;
    ASSERT_EQ(bootOnce(log), 0) << log;
    EXPECT_EQ(readWholeFile(data("ran-card-archive.txt")), "from the card");
    EXPECT_EQ(readWholeFile(data("startupscripts.zip")), readWholeFile(card("startupscripts.zip")));
    EXPECT_EQ(readWholeFile(data("ran-card-script.txt")), "from the card");
    // The script of the machine's own still may not touch the list.
    EXPECT_EQ(readWholeFile(data("trusted-imports.txt")), m_list + m_archiveDigest + "\n");
}

} // namespace cardattack

// The machine booted as its own process on folders a hostile user or a damaged medium left
// behind: a FIFO in the place of a file the boot reads (which once blocked the boot in its open
// and left SIGTERM unheard), shipped files cut short or zeroed in the user's program folder, and
// a start-up archive cut short in the data folder itself. Each is booted twice: the machine boots
// or ends naming the file, ends on SIGTERM, and removes nothing but the imports it takes in.
#include "tests/T52ProcessTools.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace hostilefolder
{

namespace fs = std::filesystem;

// Every file below the folder, relative to it.
std::set<std::string> filesBelow(const fs::path& folder)
{
    std::set<std::string> files;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder))
        if (!entry.is_directory())
            files.insert(fs::relative(entry.path(), folder).string());
    return files;
}

// The files of before that a boot removed without keeping them as the imports it took in.
std::vector<std::string> lostFiles(const fs::path& folder, const std::set<std::string>& before)
{
    std::vector<std::string> lost;
    for (const std::string& file : before)
        if (!fs::exists(fs::symlink_status(folder / file)) &&
            !fs::exists(folder / (file + ".imported")))
            lost.push_back(file);
    return lost;
}

size_t countOf(const std::string& text, const std::string& part)
{
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

// One boot of the copy with SIGTERM sent once a line of signalAt came (or the output ended):
// the exit status, -1 when the program did not end (it is killed then).
int bootAndSignal(const t52process::CMachineCopy& machine, const std::vector<std::string>& signalAt,
                  std::string& log, const std::vector<std::string>& environment = {})
{
    t52process::CMachineRun run;
    if (!run.start(machine.dir, environment))
        return -1;
    if (run.readUntilAny(signalAt))
        run.signal(SIGTERM);
    const int status = run.waitForExit();
    log = run.text();
    return status;
}

class FifoInTheDataFolder : public ::testing::TestWithParam<const char*>
{
};

// A FIFO at a file the boot reads is refused at once with its name. The machine boots without
// it, or ends at a fatal error naming it; SIGTERM, sent in the calibration phase where such a
// FIFO used to hold the boot and again once the boot is over, ends the machine (the bound of a
// run is only a hang guard: it ends within a second here).
TEST_P(FifoInTheDataFolder, IsRefusedByNameAndSigtermEndsTheMachine)
{
    t52process::CMachineCopy machine;
    ASSERT_FALSE(machine.dir.empty());
    const fs::path fifo = machine.data() / GetParam();
    fs::create_directories(fifo.parent_path());
    fs::remove(fifo);
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0) << fifo;
    std::ofstream(machine.dir / "outside.txt") << "outside";
    const std::set<std::string> before = filesBelow(machine.data());
    const std::string name = fifo.filename().string();

    const std::vector<std::vector<std::string>> signalAt{
        {"boot: SRC calibrate", "boot: SYM started", "boot: SYM fatal error"},
        {"boot: SYM started", "boot: SYM fatal error"}};
    for (size_t boot = 0; boot < signalAt.size(); ++boot)
    {
        SCOPED_TRACE("boot " + std::to_string(boot + 1));
        std::string log;
        const int status = bootAndSignal(machine, signalAt[boot], log);
        ASSERT_NE(status, -1) << "the machine did not end after SIGTERM\n" << log;
        EXPECT_TRUE(status == 0 || status == 1) << status << "\n" << log;
        EXPECT_NE(log.find(name + "': it is not a regular file"), std::string::npos) << log;
        // The line that says why the machine ends: the fatal error, or the start's own last
        // word when it ended before the system ran.
        size_t last = log.find("t52sim: fatal error: ");
        if (last == std::string::npos)
            last = log.rfind("t52sim: ");
        if (status == 1)
        {
            ASSERT_NE(last, std::string::npos) << log;
            const std::string why = log.substr(last, log.find('\n', last) - last);
            EXPECT_NE(why.find(name), std::string::npos) << "the end names no file\n" << log;
        }
        EXPECT_TRUE(fs::is_fifo(fifo));
        EXPECT_EQ(lostFiles(machine.data(), before), std::vector<std::string>{});
    }
    std::ifstream outside(machine.dir / "outside.txt");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(outside), {}), "outside");
}

INSTANTIATE_TEST_SUITE_P(EachFileTheBootReads, FifoInTheDataFolder,
                         ::testing::Values("V/PC_CARD/PTConfig.xml", "startupscripts.zip",
                                           "ui_graphics.zip", "ui_font_bold.bin",
                                           "ui_language_english.zip", "EEPROM", "ClassCatalog.oba",
                                           "EmulatorKR7_V28.45.90_1.xml", "V/MAC1.xml",
                                           "V/Stavrel/ConceptsUtilities/THM/ThreadOwnerData.xml"));

// The user's program folder, used before, holds shipped files a full disk or an interrupted copy
// damaged: the picture archive and the start-up archive cut short, a font zeroed, the service
// scripts truncated. The first boot copies each again from the data folder, says each once and
// boots whole; the second has nothing to say; nothing is lost on the way.
TEST(HostileProgramFolder, DamagedShippedFilesAreCopiedAgainAndTheMachineBootsWhole)
{
    t52process::CMachineCopy machine;
    ASSERT_FALSE(machine.dir.empty());
    const fs::path shared = machine.dir / "shared";
    const fs::path folder = shared / "t52sim";
    fs::create_directories(folder);
    // A first boot fills the folder.
    std::string log;
    ASSERT_EQ(bootAndSignal(machine, {"boot: SYM started", "boot: SYM fatal error"}, log,
                            {"XDG_DATA_HOME=" + shared.string()}),
              0)
        << log;
    fs::resize_file(folder / "ui_graphics.zip", 5000);
    fs::resize_file(folder / "startupscripts.zip", 1000);
    fs::resize_file(folder / "servicescripts.zip", 700);
    const uintmax_t fontSize = fs::file_size(folder / "ui_font_bold.bin");
    std::ofstream(folder / "ui_font_bold.bin", std::ios::binary | std::ios::trunc)
        << std::string(fontSize, '\0');
    const std::set<std::string> before = filesBelow(folder);

    const char* const damaged[] = {"ui_graphics.zip", "startupscripts.zip", "servicescripts.zip",
                                   "ui_font_bold.bin"};
    for (int boot = 1; boot <= 2; ++boot)
    {
        SCOPED_TRACE("boot " + std::to_string(boot));
        ASSERT_EQ(bootAndSignal(machine, {"boot: SYM started", "boot: SYM fatal error"}, log,
                                {"XDG_DATA_HOME=" + shared.string()}),
                  0)
            << log;
        for (const char* name : damaged)
        {
            SCOPED_TRACE(name);
            std::ifstream copy(folder / name, std::ios::binary);
            std::ifstream original(machine.data() / name, std::ios::binary);
            EXPECT_EQ(std::string(std::istreambuf_iterator<char>(copy), {}),
                      std::string(std::istreambuf_iterator<char>(original), {}));
            EXPECT_EQ(countOf(log, std::string("t52sim: '") + name + "' in '" + folder.string() +
                                       "' was damaged ("),
                      boot == 1 ? 1u : 0u)
                << log;
        }
        EXPECT_EQ(log.find("exception"), std::string::npos) << log;
        EXPECT_EQ(log.find("fatal"), std::string::npos) << log;
        EXPECT_EQ(lostFiles(folder, before), std::vector<std::string>{});
    }
}

// The data folder's own start-up archive cut short cannot be mended: every boot ends at the
// calibration that needs it, and the fatal error names the archive.
TEST(HostileProgramFolder, ACutShortStartupArchiveInTheDataFolderIsNamedByTheFatalError)
{
    t52process::CMachineCopy machine;
    ASSERT_FALSE(machine.dir.empty());
    fs::resize_file(machine.data() / "startupscripts.zip", 1000);
    for (int boot = 1; boot <= 2; ++boot)
    {
        SCOPED_TRACE("boot " + std::to_string(boot));
        std::string log;
        EXPECT_EQ(bootAndSignal(machine, {"boot: SYM started", "boot: SYM fatal error"}, log), 1)
            << log;
        const size_t fatal = log.find("t52sim: fatal error: CNS failed its step in Calibrating (");
        ASSERT_NE(fatal, std::string::npos) << log;
        EXPECT_NE(log.find("ZIP archive 'startupscripts.zip': no end record", fatal),
                  std::string::npos)
            << log;
    }
}

} // namespace hostilefolder

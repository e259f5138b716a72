// One machine per data folder it uses: a second t52sim whose folder is in use refuses to
// start, names the folder and the process that holds it and exits nonzero, while the first goes
// on and stores every parameter set; the folder is free again once the first has ended, whether
// it ended in order or was killed. The folder is the one the machine chose: two program copies
// that share one application-data folder share its lock, and a folder where no lock can be made
// is left for a private copy. At every start, what replacements cut short is removed from the
// machine's own folders and nothing from the memory cards, whose files are the user's.
#include "platform/win/WinFolderLock.h"
#include "tests/T52ProcessTools.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace datafolderlock
{

// The live objects of an object archive (class id, object id): records of class id, object id
// and record length (2 + 2 + 4 bytes, little-endian), the length counting the whole record; a
// deleted record has both ids 0.
std::set<std::pair<uint16_t, uint16_t>> liveObjects(const std::filesystem::path& archive)
{
    std::ifstream in(archive, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto at = [&bytes](size_t i) { return static_cast<uint32_t>(static_cast<uint8_t>(bytes[i])); };
    std::set<std::pair<uint16_t, uint16_t>> objects;
    for (size_t pos = 0; pos + 8 <= bytes.size();)
    {
        const uint16_t classId = static_cast<uint16_t>(at(pos) | at(pos + 1) << 8);
        const uint16_t objectId = static_cast<uint16_t>(at(pos + 2) | at(pos + 3) << 8);
        const uint32_t length =
            at(pos + 4) | at(pos + 5) << 8 | at(pos + 6) << 16 | at(pos + 7) << 24;
        if (length < 8)
            break;
        if (classId != 0 || objectId != 0)
            objects.insert({classId, objectId});
        pos += length;
    }
    return objects;
}

namespace fs = std::filesystem;

void writeFile(const fs::path& path, const std::string& content)
{
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << content;
}

std::string readFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Boots a run of the copy to the end of its boot, or on to the line until.
bool bootRun(t52process::CMachineRun& run, const t52process::CMachineCopy& machine,
             const std::vector<std::string>& environment = {},
             const std::string& until = "boot: SYM started")
{
    return run.start(machine.dir, environment) &&
           run.readUntilAny({until, "boot: SYM fatal error"}) && run.lines().back() == until;
}

} // namespace datafolderlock

using namespace datafolderlock;

TEST(DataFolderLock, ASecondMachineOnAFolderInUseRefusesToStartAndTheFirstStoresEverySet)
{
    t52process::CMachineCopy machine;
    ASSERT_FALSE(machine.dir.empty());
    // A fresh folder: the first boot imports the parameter sets of "Params.oba" as their owners
    // load them. The upper shaft control's set "USC" is made by Sewing's first control, after
    // the end of the boot: the machine is taken on to Sewing, so that what it has stored does
    // not depend on how far it got before the signal.
    t52process::CMachineRun first;
    ASSERT_TRUE(bootRun(first, machine, {}, "boot: MAC run mode Sewing")) << first.text();

    t52process::CMachineRun second;
    ASSERT_TRUE(second.start(machine.dir));
    EXPECT_EQ(second.waitForExit(), 1);
    const std::string refusal = "t52sim: will not start on the data folder '" +
                                machine.data().string() + "': in use by process ";
    EXPECT_EQ(second.text().rfind(refusal, 0), 0u) << second.text();
    EXPECT_NE(second.text().find("which holds the lock file '" +
                                 (machine.data() / "t52sim.lock").string() + "'"),
              std::string::npos)
        << second.text();
    EXPECT_EQ(second.text().find("boot:"), std::string::npos) << "nothing of it ran";

    ASSERT_TRUE(first.signal(SIGTERM));
    EXPECT_EQ(first.waitForExit(), 0) << first.text();
    // SRC_CALIBRATION_SPEED, UMS, MACHistory, MAC, TTA, SRC_CALIBRATION_CNS, the user
    // interface's UIIFavoriteFunctions, UIIBeepTypes, UIIClock, UIISettings, UIIBobbinWinder,
    // UIIServiceDisplay and UIIEmbroidery, SRC_CALIBRATION_LMS, SRC_CALIBRATION_PFP,
    // SRC_CALIBRATION_SSU, the upper shaft control's USC, the stitch regulator's ASL, LTO, the
    // service pages' SRC and the sewing controller's SWC, as the catalog files them.
    const std::set<std::pair<uint16_t, uint16_t>> sets{
        {113, 1}, {115, 1}, {130, 1}, {131, 1}, {151, 1}, {153, 1}, {190, 1},
        {240, 1}, {241, 1}, {242, 1}, {243, 1}, {244, 1}, {245, 1}, {301, 1},
        {313, 1}, {392, 1}, {471, 1}, {491, 1}, {510, 1}, {520, 1}, {630, 1}};
    EXPECT_EQ(liveObjects(machine.data() / "Params.oba"), sets);

    // Ended in order, the first lets the folder go.
    std::string log;
    EXPECT_EQ(machine.bootAndTerminate(log), 0) << log;
    EXPECT_EQ(liveObjects(machine.data() / "Params.oba"), sets);
}

TEST(DataFolderLock, AKilledMachineLeavesItsFolderFree)
{
    t52process::CMachineCopy machine;
    ASSERT_FALSE(machine.dir.empty());
    {
        t52process::CMachineRun killed;
        ASSERT_TRUE(bootRun(killed, machine)) << killed.text();
        ASSERT_TRUE(killed.signal(SIGKILL));
        EXPECT_EQ(killed.waitForExit(), 128 + SIGKILL);
    }
    // The lock file stays behind; the lock went with the process.
    EXPECT_TRUE(std::filesystem::exists(machine.data() / "t52sim.lock"));
    std::string log;
    EXPECT_EQ(machine.bootAndTerminate(log), 0) << log;
}

TEST(DataFolderLock, TwoProgramCopiesSharingOneApplicationDataFolderRunOneMachineThere)
{
    t52process::CMachineCopy firstCopy;
    t52process::CMachineCopy secondCopy;
    ASSERT_FALSE(firstCopy.dir.empty());
    ASSERT_FALSE(secondCopy.dir.empty());
    // The shared application-data folder holds a folder named after the program: both use it.
    const fs::path shared = firstCopy.dir / "shared";
    const fs::path folder = shared / "t52sim";
    fs::create_directories(shared);
    fs::copy(firstCopy.data(), folder, fs::copy_options::recursive);
    const std::vector<std::string> environment{"XDG_DATA_HOME=" + shared.string()};

    t52process::CMachineRun first;
    ASSERT_TRUE(bootRun(first, firstCopy, environment)) << first.text();
    // A replacement the first machine might be writing, as far as the second can tell.
    writeFile(folder / "Working.bin.new", "being written");

    t52process::CMachineRun second;
    ASSERT_TRUE(second.start(secondCopy.dir, environment));
    EXPECT_EQ(second.waitForExit(), 1);
    const std::string refusal =
        "t52sim: will not start on the data folder '" + folder.string() + "': in use by process ";
    EXPECT_EQ(second.text().rfind(refusal, 0), 0u) << second.text();
    EXPECT_NE(
        second.text().find("which holds the lock file '" + (folder / "t52sim.lock").string() + "'"),
        std::string::npos)
        << second.text();
    EXPECT_EQ(second.text().find("boot:"), std::string::npos) << "nothing of it ran";
    EXPECT_EQ(readFile(folder / "Working.bin.new"), "being written");
    EXPECT_FALSE(fs::exists(firstCopy.data() / "t52sim.lock"));
    EXPECT_FALSE(fs::exists(secondCopy.data() / "t52sim.lock"));

    ASSERT_TRUE(first.signal(SIGTERM));
    EXPECT_EQ(first.waitForExit(), 0) << first.text();
}

TEST(DataFolderLock, AFolderWhereNoLockCanBeMadeBootsFromAPrivateCopyAndSaysSo)
{
    t52process::CMachineCopy machine;
    ASSERT_FALSE(machine.dir.empty());
    // A lock file nobody can open, also for a privileged user.
    fs::create_directories(machine.data() / "t52sim.lock");
    const fs::path temp = machine.dir / "temp";
    fs::create_directories(temp);

    t52process::CMachineRun run;
    ASSERT_TRUE(bootRun(run, machine, {"TMPDIR=" + temp.string()})) << run.text();
    std::vector<fs::path> made;
    for (const fs::directory_entry& entry : fs::directory_iterator(temp))
        made.push_back(entry.path());
    ASSERT_EQ(made.size(), 1u);
    const fs::path copy = made.front();
    EXPECT_EQ(copy.filename().string().rfind("t52sim.", 0), 0u) << copy;
    const std::string said =
        "t52sim: the data folder " + machine.data().string() +
        " cannot be locked (the lock file '" + (machine.data() / "t52sim.lock").string() +
        "' cannot be opened: " + std::strerror(EISDIR) + "); this run works in " + copy.string() +
        ", a private copy made for it, and what it writes there is not "
        "used by the next start";
    EXPECT_NE(std::find(run.lines().begin(), run.lines().end(), said), run.lines().end())
        << run.text();
    // The machine works in its copy and holds the copy's lock.
    EXPECT_TRUE(fs::exists(copy / "ClassCatalog.oba"));
    WinFolderLock other;
    std::string why;
    EXPECT_EQ(other.acquire(copy.string(), why), WinFolderLock::EOutcome::eInUse) << why;

    ASSERT_TRUE(run.signal(SIGTERM));
    EXPECT_EQ(run.waitForExit(), 0) << run.text();
    // Ended, the run leaves nothing of its copy behind.
    EXPECT_FALSE(fs::exists(copy)) << copy;
    EXPECT_TRUE(fs::is_empty(temp));
}

// A folder "t52sim" in the user's data folder, made by hand and empty, or filled only in part:
// the machine boots in it after it got the data folder's plain files it lacked, and a file it
// had stays as it was. One that is no folder, or cannot be written, is refused with a line that
// says why and what to do, and nothing of the data folder is used instead.
TEST(MachineFolders, AnEmptyOrHalfFilledProgramFolderIsFilledAndBoots)
{
    for (bool half : {false, true})
    {
        SCOPED_TRACE(half ? "half filled" : "empty");
        t52process::CMachineCopy machine;
        ASSERT_FALSE(machine.dir.empty());
        const fs::path shared = machine.dir / "shared";
        const fs::path folder = shared / "t52sim";
        fs::create_directories(folder);
        std::vector<std::string> plain;
        for (const fs::directory_entry& entry : fs::directory_iterator(machine.data()))
            if (entry.is_regular_file() && entry.path().filename() != "checkreadwrite.txt")
                plain.push_back(entry.path().filename().string());
        std::sort(plain.begin(), plain.end());
        ASSERT_GT(plain.size(), 4u);
        // Half of the files, among them an archive, which the machine only reads: it is not
        // copied again (its time stays), and a file of the user's own stays beside them.
        const auto archive = std::find_if(plain.begin(), plain.end(), [](const std::string& name) {
            return name.size() > 4 && name.compare(name.size() - 4, 4, ".zip") == 0;
        });
        ASSERT_NE(archive, plain.end());
        const fs::file_time_type old = fs::file_time_type::clock::now() - std::chrono::hours(24);
        if (half)
        {
            for (size_t i = 0; i < plain.size(); i += 2)
                fs::copy_file(machine.data() / plain[i], folder / plain[i]);
            fs::copy_file(machine.data() / *archive, folder / *archive,
                          fs::copy_options::overwrite_existing);
            fs::last_write_time(folder / *archive, old);
            writeFile(folder / "Notes.txt", "the user's");
        }
        t52process::CMachineRun run;
        ASSERT_TRUE(bootRun(run, machine, {"XDG_DATA_HOME=" + shared.string()})) << run.text();
        // The archives and the catalog (an import file of the data folder the boot takes in
        // and removes).
        for (const std::string& name : plain)
            if (name.size() > 4 && (name.compare(name.size() - 4, 4, ".zip") == 0 ||
                                    name.compare(name.size() - 4, 4, ".oba") == 0))
            {
                EXPECT_TRUE(fs::exists(folder / name)) << name;
            }
        if (half)
        {
            EXPECT_EQ(fs::last_write_time(folder / *archive), old) << *archive << " copied again";
            EXPECT_EQ(readFile(folder / "Notes.txt"), "the user's");
        }
        EXPECT_TRUE(fs::exists(folder / "t52sim.lock")) << "the machine works there";
        EXPECT_FALSE(fs::exists(machine.data() / "t52sim.lock"));
        ASSERT_TRUE(run.signal(SIGTERM));
        EXPECT_EQ(run.waitForExit(), 0) << run.text();
    }

    t52process::CMachineCopy machine;
    ASSERT_FALSE(machine.dir.empty());
    const fs::path shared = machine.dir / "shared";
    writeFile(shared / "t52sim", "not a folder");
    t52process::CMachineRun run;
    ASSERT_TRUE(run.start(machine.dir, {"XDG_DATA_HOME=" + shared.string()}));
    EXPECT_EQ(run.waitForExit(), 1);
    EXPECT_EQ(run.text().rfind("t52sim: will not start on '" + (shared / "t52sim").string() +
                                   "': it is no folder; remove it to work in the data folder " +
                                   machine.data().string() + " instead",
                               0),
              0u)
        << run.text();
    EXPECT_EQ(run.text().find("boot:"), std::string::npos) << "nothing of it ran";
    EXPECT_FALSE(fs::exists(machine.data() / "t52sim.lock"));
}

TEST(MachineFolders, ARestartRemovesLeftoversInTheMachinesFoldersAndKeepsTheCardsFiles)
{
    t52process::CMachineCopy machine;
    ASSERT_FALSE(machine.dir.empty());
    // What a kill left beside files the machine replaces, and the user's files on the cards.
    const fs::path data = machine.data();
    for (const fs::path& leftover : {data / "V/x.xml.new", data / "Params.oba.new"})
        writeFile(leftover, "cut short");
    const fs::path cardFiles[] = {data / "EBY_PC_CARD/x.new",
                                  data / "PC_CARD/AppData/notes.txt.new"};
    for (const fs::path& file : cardFiles)
        writeFile(file, "the user's");

    std::string log;
    ASSERT_EQ(machine.bootAndTerminate(log), 0) << log;
    EXPECT_FALSE(fs::exists(data / "V/x.xml.new"));
    EXPECT_FALSE(fs::exists(data / "Params.oba.new"));
    for (const fs::path& file : cardFiles)
        EXPECT_EQ(readFile(file), "the user's") << file;
}

TEST(DataFolderLock, TheLockHoldsWhenItsFileIsDeletedOrReplacedUnderTheMachine)
{
    t52process::CMachineCopy machine;
    ASSERT_FALSE(machine.dir.empty());
    t52process::CMachineRun first;
    ASSERT_TRUE(bootRun(first, machine)) << first.text();
    // The folder itself is locked: its lock file's name decides nothing.
    for (const bool replaced : {false, true})
    {
        fs::remove(machine.data() / "t52sim.lock");
        if (replaced)
            writeFile(machine.data() / "t52sim.lock", "");
        t52process::CMachineRun second;
        ASSERT_TRUE(second.start(machine.dir));
        EXPECT_EQ(second.waitForExit(), 1) << replaced;
        EXPECT_EQ(second.text().rfind("t52sim: will not start on the data folder '" +
                                          machine.data().string() + "': in use by ",
                                      0),
                  0u)
            << second.text();
        EXPECT_EQ(second.text().find("boot:"), std::string::npos) << "nothing of it ran";
        // A deleted file is said as such, and the refused machine leaves none in its place.
        const bool saysDeleted = second.text().find("in use by another process, whose lock file '" +
                                                    (machine.data() / "t52sim.lock").string() +
                                                    "' was deleted") != std::string::npos;
        EXPECT_EQ(saysDeleted, !replaced) << second.text();
        EXPECT_EQ(fs::exists(machine.data() / "t52sim.lock"), replaced);
    }
    ASSERT_TRUE(first.signal(SIGTERM));
    EXPECT_EQ(first.waitForExit(), 0) << first.text();
    std::string log;
    EXPECT_EQ(machine.bootAndTerminate(log), 0) << "free once the first has ended\n" << log;
}

TEST(DataFolderLock, LinksAtTheMachinesOwnFilesAreNeverWrittenThroughAndAreSaid)
{
    // Links planted at the lock file and at the parameter archive: the lock file was truncated
    // and given the process id, the archive's records were written into the file linked to.
    t52process::CMachineCopy machine;
    ASSERT_FALSE(machine.dir.empty());
    const fs::path outsideLock = machine.dir / "outside-lock";
    const fs::path outsideArchive = machine.dir / "outside-archive";
    writeFile(outsideLock, "someone else's file\n");
    writeFile(outsideArchive, "someone else's archive\n");
    fs::create_symlink(outsideLock, machine.data() / "t52sim.lock");
    fs::create_symlink(outsideArchive, machine.data() / "Params.oba");

    t52process::CMachineRun run;
    ASSERT_TRUE(run.start(machine.dir));
    // The parameter sets cannot be kept, so the sewing controller cannot read its own and the
    // machine ends, saying why.
    EXPECT_EQ(run.waitForExit(), 1) << run.text();
    const std::string log = run.text();
    EXPECT_EQ(readFile(outsideLock), "someone else's file\n");
    EXPECT_EQ(readFile(outsideArchive), "someone else's archive\n");
    EXPECT_TRUE(fs::is_symlink(machine.data() / "t52sim.lock"));
    EXPECT_TRUE(fs::is_symlink(machine.data() / "Params.oba"));
    EXPECT_NE(log.find("t52sim: the lock file '" + (machine.data() / "t52sim.lock").string() +
                       "' is a symbolic link: it is left as it is and the folder is locked "
                       "without it\n"),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("Params.oba cannot be written: cannot open 'Params.oba': it is a symbolic "
                       "link, which is not followed to the machine's own file\n"),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("t52sim: fatal error: "), std::string::npos) << log;
}

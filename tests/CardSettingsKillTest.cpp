// Power cut while the customer settings come from the card: the program run on a copy of its
// data folder whose card's autorun names a trusted script (one in the machine's own folder) that
// loads the settings file from the card and saves the sets, as the service page's "Load the
// customer settings" does; the program is killed (SIGKILL, as a power cut ends it) at points
// spread over the boot and the load, and at points inside the save's store of several sets (the
// program killed while its journal lies in the data folder). The next boot on that folder must
// find its stored sets whole: no damaged archive, and the watched settings of three owners all as
// they were or all as the file has them; a kill inside the store must have been undone by it, and
// some kills must have fallen there. The
// settings are read back by a second trusted autorun script that writes them to the card, so the
// test compares files, not the machine's inner state.
#include "parameters/PARI/EParameterId.h"
#include "tests/T52ProcessTools.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace cardsettingskill
{

namespace fs = std::filesystem;
using t52process::compositeScript;
using t52process::readWholeFile;
using t52process::writeWholeFile;
using Clock = std::chrono::steady_clock;

const char* const kJournal = "StoreGroup.journal";

// The settings of scope 12 (the customer's) to a file of the card, and back.
std::string saveScript(const std::string& cardFile)
{
    return compositeScript("<Element TYPE=\"CCmdPARUserValuesToFile\"><FileName>\"PC_CARD\\\\" +
                               cardFile + "\"</FileName><AppScope>12</AppScope></Element>",
                           1);
}
std::string loadScript(const std::string& cardFile)
{
    return compositeScript(
        "<Element TYPE=\"CCmdPARFileToParameters\"><FileName>\"PC_CARD\\\\" + cardFile +
            "\"</FileName><AppScope>12</AppScope></Element>"
            "<Element TYPE=\"CCmdMsg\"><Message TYPE=\"CMsgPARSaveParameterSettings\">"
            "</Message></Element>",
        2);
}

void setAutorun(const fs::path& data, const std::string& scriptName)
{
    writeWholeFile(data / "PC_CARD" / "AppData" / "autorun.xml",
                   "<OBJECT>\n<autorunner ID=\"1 \" VERSION=\"0 \">\n<MainMode>\"\"</MainMode>\n"
                   "<SubMode>\"\"</SubMode>\n<Script>\"" +
                       scriptName + "\"</Script>\n</autorunner>\n</OBJECT>\n");
}

// The text of the VARIANT_VALUE of the id's element in a settings file, without the format's
// trailing blank; "none" without one.
std::string savedValue(const std::string& file, int id)
{
    const size_t element = file.find("<PARAM_ID>" + std::to_string(id) + " ");
    const size_t end = file.find("</Element>", element);
    const size_t text = file.find("<VARIANT_VALUE>", element);
    if (element == std::string::npos || text > end)
        return "none";
    const size_t from = text + std::strlen("<VARIANT_VALUE>");
    std::string found = file.substr(from, file.find('<', from) - from);
    while (!found.empty() && found.back() == ' ')
        found.pop_back();
    return found;
}

// The file with the value of the id replaced.
std::string withValue(std::string file, int id, const std::string& value)
{
    const size_t element = file.find("<PARAM_ID>" + std::to_string(id) + " ");
    const size_t at = file.find("<VARIANT_VALUE>", element) + std::strlen("<VARIANT_VALUE>");
    file.replace(at, file.find('<', at) - at, value + " ");
    return file;
}

// Settings of three owners: the thread tension's offset, the securing stitches' mode and the
// display's brightness.
const int kWatched[] = {PARI::SEW_THREAD_TENSION_OFFSET, PARI::SEW_SECURING_STITCH_MODE,
                        PARI::TAV_DISPLAY_BRIGHTNESS};

std::vector<std::string> watchedValues(const std::string& file)
{
    std::vector<std::string> values;
    for (int id : kWatched)
        values.push_back(savedValue(file, id));
    return values;
}

// A whole settings file: the format's closing tag is its last line.
bool isWhole(const fs::path& path)
{
    std::error_code error;
    if (!fs::exists(path, error))
        return false;
    const std::string text = readWholeFile(path);
    return text.find("</OBJECT>") != std::string::npos;
}

// Boots the machine of dir, whose autorun saves the settings to the card file, until the file
// is there whole; then SIGTERM. Answers the file's text ("" when it did not come) and the log.
std::string readBack(const fs::path& dir, const std::string& cardFile, std::string& log)
{
    writeWholeFile(dir / "AppData" / "V" / "readback.xml", saveScript(cardFile));
    setAutorun(dir / "AppData", "readback.xml");
    const fs::path file = dir / "AppData" / "PC_CARD" / cardFile;
    t52process::CMachineRun run;
    if (!run.start(dir))
        return "";
    const bool booted = run.readUntilAny({"boot: MAC run mode Sewing", "boot: SYM fatal error"}) &&
                        run.lines().back() == "boot: MAC run mode Sewing";
    const auto deadline = Clock::now() + std::chrono::seconds(30);
    while (booted && !isWhole(file) && Clock::now() < deadline && run.signal(0))
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    run.signal(SIGTERM);
    run.waitForExit();
    log = run.text();
    return isWhole(file) ? readWholeFile(file) : "";
}

// A folder of its own for one run: the program linked in, the data folder and registry copied.
void cloneMachine(const fs::path& from, const fs::path& to)
{
    fs::create_directories(to);
    fs::create_hard_link(from / "t52sim", to / "t52sim");
    fs::copy(from / "AppData", to / "AppData", fs::copy_options::recursive);
    std::error_code ignored;
    fs::copy_file(from / "registry", to / "registry", ignored);
}

TEST(CardSettingsKill, AKillWhileCardSettingsLoadLeavesTheStoredSetsWhole)
{
    t52process::CMachineCopy machine;
    ASSERT_FALSE(machine.dir.empty());
    std::string log;
    // The settings as a new machine stores them, and a file of the same settings with the three
    // watched ones changed to values the machine can use.
    const std::string old = readBack(machine.dir, "Old.xml", log);
    ASSERT_FALSE(old.empty()) << log;
    std::string changed = withValue(old, PARI::SEW_THREAD_TENSION_OFFSET, "5.000000e-01");
    changed = withValue(changed, PARI::SEW_SECURING_STITCH_MODE,
                        savedValue(old, PARI::SEW_SECURING_STITCH_MODE) == "1" ? "2" : "1");
    changed = withValue(changed, PARI::TAV_DISPLAY_BRIGHTNESS, "91");
    writeWholeFile(machine.data() / "PC_CARD" / "New.xml", changed);
    writeWholeFile(machine.data() / "V" / "loadnew.xml", loadScript("New.xml"));
    std::error_code ignored;
    fs::remove(machine.data() / "PC_CARD" / "Old.xml", ignored);
    const fs::path base = machine.dir / "base";
    cloneMachine(machine.dir, base);

    // Unhurt, the load stores the file's values: measured here, how long a boot and the load
    // take, which the kills spread over, and how long the store's journal lies on disk.
    std::vector<std::string> loaded;
    std::chrono::milliseconds loadTime{};
    std::chrono::microseconds storeTime{};
    {
        const fs::path dir = machine.dir / "whole";
        cloneMachine(base, dir);
        setAutorun(dir / "AppData", "loadnew.xml");
        const fs::path archive = dir / "AppData" / "Params.oba";
        const auto stored = fs::last_write_time(archive);
        t52process::CMachineRun run;
        const auto start = Clock::now();
        ASSERT_TRUE(run.start(dir));
        // The store may come before the boot's last line: the journal is watched from the start.
        const fs::path journal = dir / "AppData" / kJournal;
        const auto deadline = Clock::now() + std::chrono::seconds(30);
        while (!fs::exists(journal) && Clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::microseconds(50));
        ASSERT_TRUE(fs::exists(journal)) << "the load stored no group of sets";
        const auto journalFrom = Clock::now();
        while (fs::exists(journal) && Clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::microseconds(50));
        storeTime =
            std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - journalFrom);
        ASSERT_TRUE(run.readUntil("boot: MAC run mode Sewing")) << run.text();
        while (fs::last_write_time(archive) == stored && Clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        loadTime = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start);
        ASSERT_NE(fs::last_write_time(archive), stored) << "the load stored nothing";
        run.signal(SIGTERM);
        EXPECT_EQ(run.waitForExit(), 0) << run.text();
        loaded = watchedValues(readBack(dir, "After.xml", log));
        ASSERT_NE(loaded, watchedValues(old)) << log;
        ASSERT_EQ(loaded, watchedValues(changed)) << log;
    }

    // Kill points spread from the start to half again the time the boot and the load took, and,
    // every other kill, within the first half of the time the journal lay on disk once it is
    // there; the seed is said. An aimed kill that came after the store (the new settings stored,
    // no journal left) halves the window of the next: a loaded machine's stores vary, and one that
    // ran faster than the measured one is still met.
    const unsigned seed = std::random_device{}();
    std::mt19937 random(seed);
    std::uniform_int_distribution<long> delay(0, loadTime.count() * 3 / 2);
    long aimWindow = storeTime.count() / 2;
    int sawOld = 0, sawNew = 0, insideStore = 0;
    for (int kill = 0; kill < 12; ++kill)
    {
        const bool aimed = kill % 2 == 1;
        const long at =
            aimed ? std::uniform_int_distribution<long>(0, aimWindow)(random) : delay(random);
        SCOPED_TRACE("seed " + std::to_string(seed) + ", kill " + std::to_string(kill) + " at " +
                     std::to_string(at) + (aimed ? " us after the journal came" : " ms"));
        const fs::path dir = machine.dir / ("kill" + std::to_string(kill));
        cloneMachine(base, dir);
        setAutorun(dir / "AppData", "loadnew.xml");
        {
            t52process::CMachineRun run;
            ASSERT_TRUE(run.start(dir));
            if (aimed)
            {
                const auto deadline = Clock::now() + std::chrono::seconds(30);
                while (!fs::exists(dir / "AppData" / kJournal) && Clock::now() < deadline)
                    std::this_thread::sleep_for(std::chrono::microseconds(20));
                std::this_thread::sleep_for(std::chrono::microseconds(at));
            }
            else
                std::this_thread::sleep_for(std::chrono::milliseconds(at));
            run.signal(SIGKILL);
            run.waitForExit();
        }
        // The kill fell inside the store: the next boot finds the journal and undoes it.
        const bool cut = fs::exists(dir / "AppData" / kJournal);
        insideStore += cut;
        const std::string after = readBack(dir, "After.xml", log);
        ASSERT_FALSE(after.empty()) << "the next boot did not run\n" << log;
        if (cut)
        {
            EXPECT_NE(log.find("a store of several sets was cut short"), std::string::npos) << log;
        }
        EXPECT_EQ(log.find("cannot be read"), std::string::npos) << log;
        EXPECT_EQ(log.find("Assertion failed"), std::string::npos) << log;
        const std::vector<std::string> values = watchedValues(after);
        const std::vector<std::string> before = watchedValues(old);
        // The owners' stores of one save are one: all of them or none.
        EXPECT_TRUE(values == before || values == loaded)
            << "the watched settings are " << ::testing::PrintToString(values) << ", neither "
            << ::testing::PrintToString(before) << " nor " << ::testing::PrintToString(loaded);
        EXPECT_FALSE(fs::exists(dir / "AppData" / "StoreGroup.journal"))
            << "the next boot left the journal of the cut store";
        sawOld += values == before;
        sawNew += values == loaded;
        if (aimed && !cut && values == loaded)
            aimWindow /= 2;
        fs::remove_all(dir, ignored);
    }
    // The undo was exercised.
    EXPECT_GT(insideStore, 0) << "no kill fell inside the store, which lasted " << storeTime.count()
                              << " us";
    // Said, so that a run shows where the kills fell.
    std::cout << "[          ] kills that kept the old settings: " << sawOld
              << ", that found the new ones stored: " << sawNew
              << ", inside the store: " << insideStore << "\n";
}

} // namespace cardsettingskill

// One machine per data folder: a second t52sim started on a folder in use refuses to start,
// names the process that holds the folder and exits nonzero, while the first goes on and
// stores every parameter set; the folder is free again once the first has ended, whether it
// ended in order or was killed.
#include "tests/T52ProcessTools.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <utility>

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

// Boots a run of the copy to the end of its boot.
bool bootRun(t52process::CMachineRun& run, const t52process::CMachineCopy& machine)
{
    return run.start(machine.dir) &&
           run.readUntilAny({"boot: SYM started", "boot: SYM fatal error"}) &&
           run.lines().back() == "boot: SYM started";
}

} // namespace datafolderlock

using namespace datafolderlock;

TEST(DataFolderLock, ASecondMachineOnAFolderInUseRefusesToStartAndTheFirstStoresEverySet)
{
    t52process::CMachineCopy machine;
    ASSERT_FALSE(machine.dir.empty());
    // A fresh folder: the first boot imports the four parameter sets of "Params.oba".
    t52process::CMachineRun first;
    ASSERT_TRUE(bootRun(first, machine)) << first.text();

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
    // interface's UIIFavoriteFunctions, UIIBeepTypes, UIIClock, UIISettings, UIIBobbinWinder and
    // UIIServiceDisplay, SRC_CALIBRATION_LMS, SRC_CALIBRATION_PFP, SRC_CALIBRATION_SSU, LTO and
    // the sewing controller's SWC, as the catalog files them.
    const std::set<std::pair<uint16_t, uint16_t>> sets{
        {113, 1}, {115, 1}, {130, 1}, {131, 1}, {151, 1}, {153, 1}, {190, 1}, {240, 1}, {241, 1},
        {242, 1}, {243, 1}, {244, 1}, {301, 1}, {313, 1}, {392, 1}, {510, 1}, {630, 1}};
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

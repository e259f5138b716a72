// The machine booted on data a hostile user or a damaged medium left behind: out-of-range
// thread settings are refused with a report and the machine boots on the owners' defaults;
// the smallest allowed event queues hold everything the system sends itself while booting; a
// damaged catalog is made again from the import the first start kept; damaged stored data is
// said at once and ends the start, in order and with exit status 1, only where its owner
// cannot go on; and a first boot on a full disk says why it ends.
#include "tests/T52ProcessTools.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <sys/resource.h>

namespace hostiledata
{

const char* const THREAD_CONFIGURATION = "V/Stavrel/ConceptsUtilities/THM/ThreadOwnerData.xml";

std::string readFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream content;
    content << in.rdbuf();
    return content.str();
}

void writeFile(const std::filesystem::path& path, const std::string& content)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc) << content;
}

// Sets one attribute of one owner's item in the thread configuration text.
void setOwnerValue(std::string& text, const std::string& owner, const std::string& attribute,
                   const std::string& value)
{
    const size_t key = text.find("<Key>\"" + owner + "\"</Key>");
    ASSERT_NE(key, std::string::npos) << owner;
    const std::string open = "<" + attribute + ">";
    const size_t at = text.find(open, key) + open.size();
    text.replace(at, text.find(' ', at) - at, value);
}

const char* const KEPT_CATALOG_IMPORT = "EmulatorKR7_V28.45.90_1.xml.imported";

// While it lives, no file of this process, nor of a program it starts then, can grow by one
// byte: a completely full disk, for a program the tests cannot give a small disk of its own.
class CNoRoomForBytes
{
public:
    CNoRoomForBytes()
    {
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        ::getrlimit(RLIMIT_FSIZE, &m_old);
        struct rlimit none = m_old;
        none.rlim_cur = 0;
        ::setrlimit(RLIMIT_FSIZE, &none);
    }
    ~CNoRoomForBytes()
    {
        ::setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_oldHandler);
    }
    CNoRoomForBytes(const CNoRoomForBytes&) = delete;
    CNoRoomForBytes& operator=(const CNoRoomForBytes&) = delete;

private:
    struct rlimit m_old = {};
    void (*m_oldHandler)(int) = nullptr;
};

} // namespace hostiledata

using namespace hostiledata;

TEST(HostileDataBoot, ThreadSettingsOutOfBoundsAreReportedAndTheMachineBootsOnDefaults)
{
    t52process::CMachineCopy machine;
    ASSERT_FALSE(machine.dir.empty());
    std::string text = readFile(machine.data() / THREAD_CONFIGURATION);
    setOwnerValue(text, "PLA", "EventQueueSize", "20");
    setOwnerValue(text, "MAC", "EventQueueSize", "-1");
    setOwnerValue(text, "EXM", "EventQueueSize", "2147483647");
    setOwnerValue(text, "MSB", "EventQueueSize", "50000000");
    setOwnerValue(text, "SWC", "StackSize", "2147483647");
    setOwnerValue(text, "SRC", "Priority", "4294967295");
    setOwnerValue(text, "UMS", "EventQueueSize", "4294967360");
    writeFile(machine.data() / THREAD_CONFIGURATION, text);

    std::string log;
    ASSERT_EQ(machine.bootAndTerminate(log), 0) << log;
    const char* const reports[] = {
        "'PLA': EventQueueSize 20 is below the least allowed 64",
        "'MAC': EventQueueSize 4294967295 is above the most allowed 10000",
        "'EXM': EventQueueSize 2147483647 is above the most allowed 10000",
        "'MSB': EventQueueSize 50000000 is above the most allowed 10000",
        "'SWC': StackSize 2147483647 is above the most allowed 16777216",
        "'SRC': Priority 4294967295 is above the most allowed 31",
        // Beyond 32 bits: the largest value, not 64 as the value modulo 2^32 would be.
        "'UMS': EventQueueSize 4294967295 is above the most allowed 10000",
    };
    for (const char* report : reports)
        EXPECT_NE(log.find(std::string("Thread configuration of ") + report +
                           "; the owner's default is used"),
                  std::string::npos)
            << report;
}

TEST(HostileDataBoot, TheSmallestAllowedEventQueuesHoldTheBootsOwnBursts)
{
    t52process::CMachineCopy machine;
    ASSERT_FALSE(machine.dir.empty());
    // Every owner's queue set to the smallest allowed size.
    std::string text = readFile(machine.data() / THREAD_CONFIGURATION);
    const std::string tag = "<EventQueueSize>";
    for (size_t at = text.find(tag); at != std::string::npos; at = text.find(tag, at + 1))
    {
        const size_t digits = at + tag.size();
        const size_t end = text.find_first_not_of("0123456789", digits);
        text.replace(digits, end - digits, "64");
    }
    writeFile(machine.data() / THREAD_CONFIGURATION, text);
    std::string log;
    EXPECT_EQ(machine.bootAndTerminate(log), 0) << log;
    EXPECT_EQ(log.find("Thread configuration of"), std::string::npos) << log;
    EXPECT_EQ(log.find("event queue full"), std::string::npos) << log;
}

TEST(HostileDataBoot, ADamagedCatalogIsMadeAgainFromTheKeptImportAndTheMachineBoots)
{
    // The emulator is the first to read the catalog, before any manager exists: it sets the
    // damaged file aside, says so at once, and imports the catalog again from the copy the
    // first start kept; the exception manager hands the report on once it runs.
    const std::function<void(std::string&)> damages[] = {
        [](std::string& bytes) { bytes.replace(40, 40, std::string(40, '\xff')); },
        [](std::string& bytes) { bytes.assign(bytes.size(), '\0'); },
    };
    const std::string report = "ClassCatalog.oba cannot be read: kept as ClassCatalog.oba.damaged, "
                               "the class catalog is made again from "
                               "EmulatorKR7_V28.45.90_1.xml.imported";
    for (const auto& damage : damages)
    {
        t52process::CMachineCopy machine;
        ASSERT_FALSE(machine.dir.empty());
        std::string log;
        // The first boot imports the catalog into its archive and keeps the import file aside.
        ASSERT_EQ(machine.bootAndTerminate(log), 0) << log;
        EXPECT_EQ(log.find("boot: EXM exception"), std::string::npos) << log;
        EXPECT_TRUE(std::filesystem::exists(machine.data() / KEPT_CATALOG_IMPORT));
        std::string catalog = readFile(machine.data() / "ClassCatalog.oba");
        ASSERT_GT(catalog.size(), 80u);
        damage(catalog);
        writeFile(machine.data() / "ClassCatalog.oba", catalog);
        log.clear();
        ASSERT_EQ(machine.bootAndTerminate(log), 0) << log;
        EXPECT_NE(log.find("t52sim: exception 3 severity 1: " + report + "\n"), std::string::npos)
            << log;
        EXPECT_NE(log.find("boot: EXM exception 3 severity 1: " + report + "\n"), std::string::npos)
            << log;
        EXPECT_TRUE(std::filesystem::exists(machine.data() / "ClassCatalog.oba.damaged"));
        // Made again for good: the next start reads it without a word.
        log.clear();
        ASSERT_EQ(machine.bootAndTerminate(log), 0) << log;
        EXPECT_EQ(log.find("boot: EXM exception"), std::string::npos) << log;
    }
}

TEST(HostileDataBoot, DamagedStoredDataIsSaidAtOnceAndEndsTheStartOnlyWhereItsOwnerCannotGoOn)
{
    struct SCase
    {
        const char* file;
        bool zeroed;
        // The owner that cannot read its configuration, so that the machine ends; null: boots.
        const char* endingOwner;
    };
    // The condition manager's sets live in MachineController.oba. Params.oba holds the
    // parameter sets of the machine controller and the main shaft, whose defaults serve without
    // them (the garbled bytes hit the first records), and the sewing controller's set "SWC",
    // whose failed load fails its configuration step (all zeroes).
    const SCase cases[] = {
        {"MachineController.oba", false, "CCV"},
        {"MachineController.oba", true, "CCV"},
        {"Params.oba", false, nullptr},
        {"Params.oba", true, "SWC"},
    };
    for (const SCase& c : cases)
    {
        const std::string what = std::string(c.file) + (c.zeroed ? " zeroed" : " garbled");
        t52process::CMachineCopy machine;
        ASSERT_FALSE(machine.dir.empty());
        std::string log;
        ASSERT_EQ(machine.bootAndTerminate(log), 0) << log;
        std::string bytes = readFile(machine.data() / c.file);
        ASSERT_GT(bytes.size(), 80u) << what;
        if (c.zeroed)
            bytes.assign(bytes.size(), '\0');
        else
            bytes.replace(40, 40, std::string(40, '\xff'));
        writeFile(machine.data() / c.file, bytes);

        t52process::CMachineRun run;
        ASSERT_TRUE(run.start(machine.dir));
        ASSERT_TRUE(run.readUntilAny({"boot: SYM started", "boot: SYM fatal error"})) << what;
        const auto stopped = std::chrono::steady_clock::now();
        const bool booted = run.lines().back() == "boot: SYM started";
        if (booted)
            run.signal(SIGTERM);
        const int status = run.waitForExit();
        const auto ended = std::chrono::steady_clock::now();
        log = run.text();
        const bool ends = c.endingOwner != nullptr;
        EXPECT_EQ(booted, !ends) << what << "\n" << log;
        if (ends)
        {
            // On its own, in order, saying why; never waiting in the fatal state for a signal.
            EXPECT_EQ(status, 1) << what << "\n" << log;
            EXPECT_LT(ended - stopped, std::chrono::seconds(5)) << what;
            EXPECT_NE(log.find(std::string("t52sim: fatal error: ") + c.endingOwner +
                               " failed its step in ReadingConfiguration; the machine ends\n"),
                      std::string::npos)
                << what << "\n"
                << log;
            EXPECT_NE(log.find("boot: SYM terminated"), std::string::npos) << what << "\n" << log;
        }
        else
        {
            EXPECT_EQ(status, 0) << what << "\n" << log;
            // Handed on once the exception manager runs.
            EXPECT_NE(log.find("boot: EXM exception 3 severity 1: "), std::string::npos)
                << what << "\n"
                << log;
        }
        // Said at once, naming the file, before the boot went any further.
        const size_t said = log.find(std::string("t52sim: exception 3 severity 1: "));
        ASSERT_NE(said, std::string::npos) << what << "\n" << log;
        EXPECT_NE(log.find(c.file, said), std::string::npos) << what << "\n" << log;
        EXPECT_LT(said, log.find("boot: SYM ")) << what << "\n" << log;
    }
}

TEST(HostileDataBoot, AFirstBootOnACompletelyFullDiskSaysWhyAndEnds)
{
    t52process::CMachineCopy machine;
    ASSERT_FALSE(machine.dir.empty());
    t52process::CMachineRun run;
    {
        // Not one byte more fits on the disk of the program started now.
        CNoRoomForBytes full;
        ASSERT_TRUE(run.start(machine.dir));
    }
    const int status = run.waitForExit();
    const std::string log = run.text();
    EXPECT_EQ(status, 1) << log;
    EXPECT_NE(log.find("t52sim: exception 3 severity 1: read/write error at byte 0: "
                       "ClassCatalog.oba cannot be written: "),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("boot: SYM fatal error\n"), std::string::npos) << log;
    EXPECT_NE(log.find("t52sim: fatal error: "), std::string::npos) << log;
    // Nothing was kept, so the import file is where it was for the next start.
    EXPECT_TRUE(std::filesystem::exists(machine.data() / "EmulatorKR7_V28.45.90_1.xml"));
}

TEST(HostileDataBoot, AStartUpArchiveOfAThousandScriptsAndAHugeOneBootsAndEndsInOrder)
{
    // A thousand empty start scripts (they once flooded the script thread's queue and the
    // executers' pools and ended the boot) and one of fifty megabytes of commands (refused at
    // its command bound), added by python3's zipfile to the machine's archive (whose
    // calibration scripts the boot runs).
    t52process::CMachineCopy machine;
    ASSERT_FALSE(machine.dir.empty());
    const std::string pack =
        "cd '" + machine.data().string() +
        "' && python3 -c '\n"
        "import zipfile\n"
        "empty = \"<OBJECT><CCmdComposite ID=\\\"0\\\"><Commands SIZE=\\\"0\\\"></Commands>"
        "</CCmdComposite></OBJECT>\"\n"
        "one = \"<Element TYPE=\\\"CCmdXXXYYY\\\"><MyArgument>7</MyArgument></Element>\\r\\n\"\n"
        "big = (\"<OBJECT><CCmdComposite ID=\\\"0\\\"><Commands SIZE=\\\"810000\\\">\" + one * "
        "810000"
        " + \"</Commands></CCmdComposite></OBJECT>\")\n"
        "with zipfile.ZipFile(\"startupscripts.zip\", \"a\", zipfile.ZIP_DEFLATED) as z:\n"
        "    for i in range(1000):\n"
        "        z.writestr(\"s%04d.xml\" % i, empty)\n"
        "    z.writestr(\"big.xml\", big)\n"
        "'";
    ASSERT_EQ(std::system(pack.c_str()), 0);
    std::string log;
    EXPECT_EQ(machine.bootAndTerminate(log), 0) << log;
    for (const char* fault : {"event queue full", "Memory Pool empty", "Assertion failed"})
        EXPECT_EQ(log.find(fault), std::string::npos) << fault << "\n" << log;
}

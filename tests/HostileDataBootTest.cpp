// The machine booted on data a hostile user or a damaged medium left behind: out-of-range
// thread settings are refused with a report and the machine boots on the owners' defaults;
// the smallest allowed event queues hold everything the system sends itself while booting; a
// damaged catalog is made again from the import the first start kept; damaged or deleted
// stored sets are said at once, the damaged archive kept aside, and the lost sets made again
// from the imports the first start kept, so the machine boots; a first boot on a full disk
// says why it ends; impossible ids and numbers in imports are refused naming file and element;
// a damaged EEPROM, an import that cannot be kept aside and a start-up archive that is no ZIP
// are said once; and SIGTERM during the load of a large script ends the machine in order.
#include "cmake/TestSourceRoot.h"
#include "persistence/tests/PLAObjectStoreTestTools.h"
#include "serialisation/EXMI/CReportCoalescer.h"
#include "tests/T52ProcessTools.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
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
const char* const CATALOG_IMPORT = "EmulatorKR7_V28.45.90_1.xml";

// Replaces the first from in the file by to.
void replaceInFile(const std::filesystem::path& path, const std::string& from,
                   const std::string& to)
{
    std::string text = readFile(path);
    const size_t at = text.find(from);
    ASSERT_NE(at, std::string::npos) << from << " in " << path;
    text.replace(at, from.size(), to);
    writeFile(path, text);
}

// Boots a run of the copy, ends it with SIGTERM once it has started, and reads to the end: its
// exit status, 128 + the signal that ended it (an abort among them), or -1 when it hung.
int bootToEnd(const t52process::CMachineCopy& machine, std::string& log)
{
    t52process::CMachineRun run;
    if (!run.start(machine.dir))
        return -1;
    if (run.readUntilAny({"boot: SYM started"}))
        run.signal(SIGTERM);
    const int status = run.waitForExit();
    log = run.text();
    return status;
}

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

TEST(HostileDataBoot, DamagedStoredSetsAreSaidKeptAsideAndMadeAgainFromTheKeptImports)
{
    // Params.oba holds the parameter sets, its first record the stitch-regulator subsystem's "ASL"
    // (class 491, stored first as its subsystem boots first: the garbled bytes 40 to 79 hit it);
    // MachineController.oba the condition manager's sets, its first record "CCV_ConditionSets". The
    // set "SWC" carries a user value (SEW_MAX_SPEED 800) from the first start on.
    struct SCase
    {
        const char* what;
        const char* file;
        std::function<void(std::string&)> damage;
        // The first report of the start on the damaged data.
        const char* report;
    };
    const auto garble = [](std::string& bytes) {
        for (size_t at = 40; at < 80; ++at)
            bytes[at] = static_cast<char>(bytes[at] ^ 0xff);
    };
    const auto xorAll = [](std::string& bytes) {
        for (char& byte : bytes)
            byte = static_cast<char>(byte ^ 0x5a);
    };
    const auto zero = [](std::string& bytes) { bytes.assign(bytes.size(), '\0'); };
    const SCase cases[] = {
        {"Params.oba record garbled", "Params.oba", garble,
         "Params.oba cannot be read: kept as Params.oba.damaged, ASL 1 is made again from "
         "v:\\ASL1.xml.imported"},
        {"Params.oba XOR-garbled", "Params.oba", xorAll,
         "Params.oba cannot be read: kept as Params.oba.damaged, ASL 1 is made again from "
         "v:\\ASL1.xml.imported"},
        {"Params.oba zeroed", "Params.oba", zero,
         "Params.oba cannot be read: kept as Params.oba.damaged, ASL 1 is made again from "
         "v:\\ASL1.xml.imported"},
        {"Params.oba deleted", "Params.oba", nullptr,
         "ASL 1 is missing from Params.oba: it is made again from v:\\ASL1.xml.imported"},
        {"MachineController.oba garbled", "MachineController.oba", garble,
         "MachineController.oba cannot be read: kept as MachineController.oba.damaged, "
         "CCV_CONDITIONSETS 1 is made again from v:\\CCV_ConditionSets1.xml.imported"},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        t52process::CMachineCopy machine;
        ASSERT_FALSE(machine.dir.empty());
        std::string swc = readFile(machine.data() / "V/SWC1.xml");
        const std::string noUser = "<User SIZE=\"0 \"></User>";
        ASSERT_NE(swc.find(noUser), std::string::npos);
        swc.replace(swc.find(noUser), noUser.size(),
                    "<User SIZE=\"1 \"><Id>1 </Id><Value TYPE=\"VARIANT\"><VARIANT_TYPE>2 "
                    "</VARIANT_TYPE><VARIANT_VALUE>800 </VARIANT_VALUE></Value></User>");
        writeFile(machine.data() / "V/SWC1.xml", swc);
        std::string log;
        ASSERT_EQ(machine.bootAndTerminate(log), 0) << log;
        const std::string other =
            std::string(c.file) == "Params.oba" ? "MachineController.oba" : "Params.oba";
        const std::string otherBefore = readFile(machine.data() / other);
        const std::string swcBefore =
            plastore::inflatedRecord((machine.data() / "Params.oba").string(), 630, 1);
        ASSERT_NE(swcBefore.find(plastore::hex(std::string("\x20\x03\x00\x00", 4))),
                  std::string::npos)
            << "the stored user value 800";

        std::string bytes = readFile(machine.data() / c.file);
        ASSERT_GT(bytes.size(), 96u);
        if (c.damage)
        {
            c.damage(bytes);
            writeFile(machine.data() / c.file, bytes);
        }
        else
        {
            std::filesystem::remove(machine.data() / c.file);
        }
        log.clear();
        ASSERT_EQ(machine.bootAndTerminate(log), 0) << log;
        // Said at once, naming the file, before the boot went any further.
        const size_t said = log.find(std::string("t52sim: exception 3 severity 1: ") + c.report);
        ASSERT_NE(said, std::string::npos) << log;
        EXPECT_LT(said, log.find("boot: SYM started")) << log;
        const std::filesystem::path damaged = machine.data() / (std::string(c.file) + ".damaged");
        EXPECT_EQ(std::filesystem::exists(damaged), c.damage != nullptr);
        if (c.damage)
        {
            EXPECT_EQ(std::filesystem::file_size(damaged), bytes.size());
        }
        // What the damage did not reach is as it was: the other archive, and the set "SWC"
        // with its user value when only another record was hit.
        EXPECT_EQ(readFile(machine.data() / other), otherBefore);
        if (std::string(c.what) == "Params.oba record garbled")
        {
            EXPECT_EQ(plastore::inflatedRecord((machine.data() / "Params.oba").string(), 630, 1),
                      swcBefore);
        }
        // Made again for good: the next start reads everything without a word.
        log.clear();
        ASSERT_EQ(machine.bootAndTerminate(log), 0) << log;
        EXPECT_EQ(log.find("t52sim: exception"), std::string::npos) << log;
    }
}

TEST(HostileDataBoot, AFirstBootOnACompletelyFullDiskSaysWhyAndEnds)
{
    // The emulator's registry keys are made by an earlier start of another copy: a registry
    // without them cannot be written either, and its error would end the start first. That
    // start names its registry too, so a registry this process names for a machine of its own
    // (a suite's shared boot) is not the one it fills.
    t52process::CMachineCopy earlier;
    ASSERT_FALSE(earlier.dir.empty());
    const std::string registry = "T52_REGISTRY=" + (earlier.dir / "registry").string();
    {
        t52process::CMachineRun first;
        ASSERT_TRUE(first.start(earlier.dir, {registry}));
        ASSERT_TRUE(first.readUntilAny({"boot: SYM started", "boot: SYM fatal error"}));
        ASSERT_EQ(first.lines().back(), "boot: SYM started") << first.text();
        first.signal(SIGTERM);
        ASSERT_EQ(first.waitForExit(), 0) << first.text();
    }
    t52process::CMachineCopy machine;
    ASSERT_FALSE(machine.dir.empty());
    t52process::CMachineRun run;
    {
        // Not one byte more fits on the disk of the program started now.
        CNoRoomForBytes full;
        ASSERT_TRUE(run.start(machine.dir, {registry}));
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

TEST(HostileDataBoot, ImpossibleIdsInImportsAreRefusedNamingFileAndElementNeverAborting)
{
    // The catalog import's class id, a folder catalog's folder id and a public set's parameter
    // key, each written as a number that is no id. Every id of a stored object is 1..65535 and
    // a key 1..504: -1, -2^31, 65536 and 2^64 + 1 do not fit the 16 bits of the field (taken
    // modulo 2^16 they became 65535 or 0, and 0 stopped the archive on an assertion), and 0
    // names nothing. Without a class catalog nothing starts (exit 1); a folder or a set that
    // cannot be read leaves its owner on what it had, and the machine runs (exit 0).
    struct SFile
    {
        const char* file;
        const char* element;
        const char* original;
        const char* reportedFile;
        int status;
    };
    const SFile files[] = {
        {CATALOG_IMPORT, "ClsId", "<ClsId>10 </ClsId>", CATALOG_IMPORT, 1},
        {"V/INTERN_SEW_STITCHES2.xml", "FolderId", "<FolderId>3 </FolderId>",
         "v:\\INTERN_SEW_STITCHES2.xml", 0},
        {"V/MAC1.xml", "PARAM_ID", "<PARAM_ID>259 </PARAM_ID>", "v:\\MAC1.xml", 0},
    };
    const char* const values[] = {"-1", "0", "-2147483648", "65536", "18446744073709551617"};
    for (const SFile& f : files)
        for (const char* value : values)
        {
            const std::string what = std::string(f.file) + " " + f.element + " " + value;
            t52process::CMachineCopy machine;
            ASSERT_FALSE(machine.dir.empty());
            const std::string element = std::string("<") + f.element + ">";
            replaceInFile(machine.data() / f.file, f.original,
                          element + value + " </" + f.element + ">");
            std::string log;
            EXPECT_EQ(bootToEnd(machine, log), f.status) << what << "\n" << log;
            EXPECT_EQ(log.find("Assertion failed"), std::string::npos) << what << "\n" << log;
            // Said at once while the exception manager does not run yet, and by it once it
            // runs: once, though every load of the object tries the import again.
            const std::string report = std::string("exception 3 severity 1: format error in '") +
                                       f.reportedFile + "' at byte ";
            const size_t said = log.find(report);
            const std::string handled = "boot: EXM " + report;
            EXPECT_EQ(log.find(handled, log.find(handled) + 1), std::string::npos) << what << "\n"
                                                                                   << log;
            ASSERT_NE(said, std::string::npos) << what << "\n" << log;
            const std::string line = log.substr(said, log.find('\n', said) - said);
            EXPECT_NE(line.find(f.element), std::string::npos) << what << "\n" << line;
            EXPECT_NE(line.find(value), std::string::npos) << what << "\n" << line;
        }
}

TEST(HostileDataBoot, ImportedIdsThatNameNothingAreSaidOnceAndLeftOut)
{
    // In-range ids that name nothing, each taken silently once. The catalog's import brought in
    // again over the stored catalog with the class of the internal stitch folders moved from its
    // id 10 to 999: taken, the folders' stored catalogs were out of reach; the class keeps 10.
    // The stitch root's import naming its alphabets' folder 999, which no import file and no
    // stored catalog holds: the folder is left out and the root's other folders are listed.
    // Each is said once, naming the file, the element, the id and what it should be.
    struct SCase
    {
        const char* importedAgain; // a kept import brought in again after a first boot, or null
        const char* file;
        const char* from;
        const char* to;
        const char* reportedFile;
        const char* said;
    };
    const SCase cases[] = {
        {KEPT_CATALOG_IMPORT, CATALOG_IMPORT, "<ClsId>10 </ClsId>", "<ClsId>999 </ClsId>",
         CATALOG_IMPORT,
         "class \"INTERN_SEW_STITCHES\": ClsId 999 is not its class id 10 in ClassCatalog.oba; "
         "the stored class is kept\n"},
        {nullptr, "V/INTERN_SEW_STITCHES2.xml", "<FolderId>3 </FolderId>",
         "<FolderId>999 </FolderId>", "v:\\INTERN_SEW_STITCHES2.xml",
         "folder \"SewAlphabets\": FolderId 999 names no folder of INTERN_SEW_STITCHES; the "
         "folder is left out\n"},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.said);
        t52process::CMachineCopy machine;
        ASSERT_FALSE(machine.dir.empty());
        std::string log;
        if (c.importedAgain != nullptr)
        {
            ASSERT_EQ(machine.bootAndTerminate(log), 0) << log;
            writeFile(machine.data() / c.file, readFile(machine.data() / c.importedAgain));
        }
        replaceInFile(machine.data() / c.file, c.from, c.to);
        log.clear();
        ASSERT_EQ(bootToEnd(machine, log), 0) << log;
        const std::string report =
            std::string("boot: EXM exception 3 severity 1: format error in '") + c.reportedFile +
            "' at byte ";
        const size_t line = log.find(report);
        ASSERT_NE(line, std::string::npos) << log;
        EXPECT_EQ(log.substr(log.find(": ", line + report.size()) + 2,
                             log.find('\n', line) + 1 - (log.find(": ", line + report.size()) + 2)),
                  c.said)
            << log;
        EXPECT_EQ(log.find(report, line + 1), std::string::npos) << "said once\n" << log;
        EXPECT_EQ(log.find("Assertion failed"), std::string::npos) << log;
    }
}

TEST(HostileDataBoot, ConfigurationThatCannotBeTakenIsSaidNamingTheFile)
{
    // Empty files were taken for missing ones without a word; a number past 2^32 was taken as
    // the largest 32-bit one (a speed-correction period of 49 days). Each is said at once, and
    // the owner runs on what it had: the stored set, its defaults.
    const std::string threads = THREAD_CONFIGURATION;
    const struct
    {
        std::string file;
        std::string from;
        std::string to;
        std::string said;
    } cases[] = {
        {"V/MAC1.xml", "", "",
         "t52sim: exception 3 severity 1: format error in 'v:\\MAC1.xml': import file "
         "v:\\MAC1.xml is empty; it is not imported\n"},
        {"V/UMS_CDrive1.xml", "", "",
         "t52sim: exception 3 severity 1: format error in 'v:\\UMS_CDrive1.xml': import file "
         "v:\\UMS_CDrive1.xml is empty; it is not imported\n"},
        {threads, "", "",
         "Thread configuration V:\\Stavrel\\ConceptsUtilities\\THM\\ThreadOwnerData.xml is "
         "empty; every owner's default is used\n"},
        {"V/UMS_CDrive1.xml", "<SpeedRateMs>5000 ", "<SpeedRateMs>4294972296 ",
         "t52sim: exception 3 severity 1: format error in 'v:\\UMS_CDrive1.xml' at byte 61: "
         "SpeedRateMs 4294972296 does not fit its type\n"},
        // 2^32 + 64: once 64, then the largest value; now the file is refused where it says it.
        {threads, "<EventQueueSize>", "<EventQueueSize>4294967360",
         "t52sim: exception 3 severity 1: format error in "
         "'V:\\Stavrel\\ConceptsUtilities\\THM\\ThreadOwnerData.xml' at byte BYTE: "
         "EventQueueSize 4294967360 does not fit its type\n"},
    };
    for (const auto& c : cases)
    {
        t52process::CMachineCopy machine;
        ASSERT_FALSE(machine.dir.empty());
        if (c.from.empty())
            writeFile(machine.data() / c.file, "");
        else
        {
            // The number's own digits go with the original value.
            std::string text = readFile(machine.data() / c.file);
            const size_t at = text.find(c.from);
            ASSERT_NE(at, std::string::npos) << c.from;
            const size_t end = text.find_first_not_of("0123456789", at + c.from.size());
            text.replace(at, end - at, c.to);
            writeFile(machine.data() / c.file, text);
        }
        std::string log;
        EXPECT_EQ(bootToEnd(machine, log), 0) << c.file << "\n" << log;
        // BYTE stands for the position the reader gives.
        const size_t hole = c.said.find("BYTE");
        const size_t said = log.find(c.said.substr(0, hole));
        ASSERT_NE(said, std::string::npos) << c.said << "\n" << log;
        if (hole != std::string::npos)
        {
            const size_t after = log.find_first_not_of("0123456789", said + hole);
            EXPECT_EQ(log.compare(after, c.said.size() - hole - 4, c.said.substr(hole + 4)), 0)
                << c.said << "\n"
                << log;
        }
    }
}

TEST(HostileDataBoot, FailuresOfTheMachinesOwnFilesAreSaidOnceNamingFileAndReason)
{
    // A damaged EEPROM image (7 bytes: its mark cut short, or no mark at all) is formatted, but
    // the values it held are lost, which is said; an import that cannot be kept aside (a
    // folder in the way of its ".imported" name) is imported again at the next start, and said;
    // a start-up archive of 1 GiB that is no ZIP is said once, though every calibration script
    // opens it again (without its scripts the calibration fails and the machine ends, exit 1).
    // An EEPROM of 7 zero bytes reads as an erased device (its first start): not said.
    const struct
    {
        const char* what;
        std::function<void(const std::filesystem::path&)> damage;
        const char* said;
        int status;
        // Other reports the run may make (the calibration that failed), or none.
        const char* besides;
    } cases[] = {
        {"EEPROM cut to 7 bytes of its mark",
         [](const std::filesystem::path& data) { writeFile(data / "EEPROM", "QUALLEX"); },
         "EEPROM cannot be read: its layout version is -1, not 1; it is formatted, and the "
         "values it held are lost",
         0, nullptr},
        {"EEPROM of 7 other bytes",
         [](const std::filesystem::path& data) { writeFile(data / "EEPROM", "garbage"); },
         "EEPROM cannot be read: it does not begin with its mark QUALLEX; it is formatted, and "
         "the values it held are lost",
         0, nullptr},
        {"EEPROM of 7 zero bytes",
         [](const std::filesystem::path& data) {
             writeFile(data / "EEPROM", std::string(7, '\0'));
         },
         nullptr, 0, nullptr},
        {"import that cannot be kept aside",
         [](const std::filesystem::path& data) {
             std::filesystem::create_directory(data / "V/MAC1.xml.imported");
         },
         "import file v:\\MAC1.xml was imported but cannot be kept aside as "
         "v:\\MAC1.xml.imported: cannot replace 'v:\\MAC1.xml.imported': is a folder; it is "
         "imported again at the next start",
         0, nullptr},
        {"start-up archive of 1 GiB that is no ZIP",
         [](const std::filesystem::path& data) {
             // Sparse: a gibibyte of zeros costs the disk nothing.
             std::filesystem::resize_file(data / "startupscripts.zip", 0);
             std::filesystem::resize_file(data / "startupscripts.zip", 1ull << 30);
         },
         "ZIP archive 'startupscripts.zip': no end record in the last 65557 bytes", 1,
         "the calibration of "},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        t52process::CMachineCopy machine;
        ASSERT_FALSE(machine.dir.empty());
        c.damage(machine.data());
        std::string log;
        EXPECT_EQ(bootToEnd(machine, log), c.status) << log;
        // Every report the exception manager handled in the run.
        size_t reports = 0;
        std::istringstream lines(log);
        for (std::string line; std::getline(lines, line);)
        {
            if (line.rfind("boot: EXM exception ", 0) != 0)
                continue;
            if (c.said != nullptr && line.find(c.said) != std::string::npos)
                ++reports;
            else
                EXPECT_TRUE(c.besides != nullptr && line.find(c.besides) != std::string::npos)
                    << line;
        }
        EXPECT_EQ(reports, c.said != nullptr ? 1u : 0u) << log;
    }
}

TEST(HostileDataBoot, ASigtermWhileALargeScriptLoadsEndsTheMachineInOrderWithoutAWord)
{
    // The thread tension's calibration script made 63 MiB large (just under the bytes a script
    // may hold, and under its command bound). SIGTERM as its calibration starts, while the
    // script loads: the load stops at the next piece of its file's read or at its next command,
    // the machine ends in order, and neither the script (a format error) nor the calibration (a
    // hardware error) is said to be at fault.
    // How soon it ends is measured in bench/boot_time.cpp.
    t52process::CMachineCopy machine;
    ASSERT_FALSE(machine.dir.empty());
    const char* source = t52test::sourceRoot();
    const std::string make = "python3 '" + std::string(source != nullptr ? source : ".") +
                             "/tests/large_startup_script.py' '" + machine.data().string() + "'";
    ASSERT_EQ(std::system(make.c_str()), 0);
    t52process::CMachineRun run;
    ASSERT_TRUE(run.start(machine.dir));
    ASSERT_TRUE(run.readUntil("boot: TTA calibrate")) << run.text();
    ASSERT_TRUE(run.signal(SIGTERM));
    EXPECT_EQ(run.waitForExit(), 0) << run.text();
    const std::string log = run.text();
    EXPECT_EQ(log.find("exception"), std::string::npos) << log;
    EXPECT_NE(log.find("boot: SYM terminated"), std::string::npos) << log;
}

// Start-up archives with 100, 2,000 and 65,000 members that do not load: the machine boots,
// every member is accounted for (the first 50 said one by one, each naming its member, the rest
// in one report "… and N more" once the archive has been read), nothing floods the exception
// manager or the bus, and SIGTERM ends the machine with exit code 0.
TEST(HostileDataBoot, StartupMembersThatDoNotLoadAreAllAccountedForAndTheMachineRuns)
{
    const char* source = t52test::sourceRoot();
    for (const int members : {100, 2000, 65000})
    {
        SCOPED_TRACE(std::to_string(members) + " members");
        t52process::CMachineCopy machine;
        ASSERT_FALSE(machine.dir.empty());
        const std::string add = "python3 '" + std::string(source != nullptr ? source : ".") +
                                "/tests/broken_startup_members.py' '" + machine.data().string() +
                                "' " + std::to_string(members);
        ASSERT_EQ(std::system(add.c_str()), 0);
        t52process::CMachineRun run;
        ASSERT_TRUE(run.start(machine.dir));
        // Between the first members' reports and the summary the archive is read whole.
        run.waitWhileWorking();
        const std::string summary = "boot: EXM exception 3 severity 1: startupscripts.zip: "
                                    "\xE2\x80\xA6 and " +
                                    EXMI::CReportCoalescer::groupThousands(members - 50) + " more";
        // The output of a large archive runs to thousands of lines: show its start and its end,
        // where the reader says why a read stopped short.
        auto excerpt = [&run] {
            const std::string text = run.text();
            return text.size() <= 4000
                       ? text
                       : text.substr(0, 2000) + "\n[...]\n" + text.substr(text.size() - 2000);
        };
        ASSERT_TRUE(run.readUntil(summary)) << excerpt();
        ASSERT_TRUE(run.signal(SIGTERM));
        EXPECT_EQ(run.waitForExit(), 0) << excerpt();

        uint64_t accounted = 0;
        const std::string prefix = "boot: EXM exception ";
        for (const std::string& line : run.lines())
        {
            if (line.rfind(prefix, 0) != 0)
                continue;
            if (line.find("startupscripts.zip|bad") != std::string::npos)
                ++accounted;
            else if (const size_t more = line.find("startupscripts.zip: \xE2\x80\xA6 and ");
                     more != std::string::npos)
            {
                std::string digits;
                for (const char c : line.substr(more))
                    if (c >= '0' && c <= '9')
                        digits += c;
                accounted += std::stoull(digits);
            }
        }
        EXPECT_EQ(accounted, static_cast<uint64_t>(members));
        const std::string log = run.text();
        EXPECT_EQ(log.find("dropped"), std::string::npos) << "nothing refused on the way";
        EXPECT_NE(log.find("boot: SYM terminated"), std::string::npos);
    }
}

// The machine booted on data a hostile user or a damaged medium left behind: out-of-range
// thread settings are refused with a report and the machine boots on the owners' defaults;
// the smallest allowed event queues hold everything the system sends itself while booting; a
// damaged catalog ends the start, since the emulator cannot find its expression file.
#include "tests/T52ProcessTools.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>
#include <string>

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

TEST(HostileDataBoot, ADamagedCatalogEndsTheStartAsTheEmulatorCannotFindItsFile)
{
    // The emulator is the first to read the catalog, before any manager exists: without the
    // entry of its expression file the simulated machine cannot be built, and the start ends
    // with that fault on stderr instead of running without hardware.
    const std::function<void(std::string&)> damages[] = {
        [](std::string& bytes) { bytes.replace(40, 40, std::string(40, '\xff')); },
        [](std::string& bytes) { bytes.assign(bytes.size(), '\0'); },
    };
    for (const auto& damage : damages)
    {
        t52process::CMachineCopy machine;
        ASSERT_FALSE(machine.dir.empty());
        std::string log;
        // The first boot imports the catalog into its archive.
        ASSERT_EQ(machine.bootAndTerminate(log), 0) << log;
        EXPECT_EQ(log.find("boot: EXM exception"), std::string::npos) << log;
        std::string catalog = readFile(machine.data() / "ClassCatalog.oba");
        ASSERT_GT(catalog.size(), 80u);
        damage(catalog);
        writeFile(machine.data() / "ClassCatalog.oba", catalog);
        log.clear();
        // Not booted: the program ended on its own.
        ASSERT_EQ(machine.bootAndTerminate(log), -1) << log;
        EXPECT_NE(log.find("the class catalog has no entry \"ExpressionNamespace\""),
                  std::string::npos)
            << log;
    }
}

TEST(HostileDataBoot, AStartUpArchiveOfAThousandScriptsAndAHugeOneBootsAndEndsInOrder)
{
    // A thousand empty start scripts (they once flooded the script thread's queue and the
    // executers' pools and ended the boot) and one of fifty megabytes of commands (refused at
    // its command bound), packed by python3's zipfile.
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
        "with zipfile.ZipFile(\"startupscripts.zip\", \"w\", zipfile.ZIP_DEFLATED) as z:\n"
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

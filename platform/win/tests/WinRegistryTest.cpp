// The registry store: keys and values by case-blind paths and names, typed reads that refuse a
// buffer too small, the file on disk and its choice from the environment, a value read back by
// another process, and a corrupt file set aside.
#include "platform/win/WinRegistry.h"
#include "platform/win/tests/WinTestFolder.h"

#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>
#include <string>
#include <vector>

extern char** environ;

namespace
{

// Gives each test its own store file in a fresh folder and a store that has been reset.
class WinRegistryTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The variable has to name the new file before the reset, so that the next access goes to
        // this test's folder.
        m_file = m_folder.root + "/config/registry";
        ::setenv("T52_REGISTRY", m_file.c_str(), 1);
        WinRegistry::reset();
    }
    void TearDown() override { WinRegistry::reset(); }

    // Removes the folder and the store file in it when the fixture is destroyed, which is after
    // TearDown.
    WinTestFolder m_folder;
    std::string m_file;
};

TEST_F(WinRegistryTest, ValuesAreStoredUnderCaseBlindKeysAndNames)
{
    WinRegistryKey key;
    EXPECT_EQ(key.open("Software\\Quallex\\Tav"), WinRegistryResult::NotFound);
    // The doubled and the trailing backslash are dropped: getPath further down gives single
    // separators and no end separator, in the spelling used at creation.
    ASSERT_EQ(key.create("Software\\Quallex\\\\Tav\\PFGWin32\\OperatingItems\\Speed\\"),
              WinRegistryResult::Ok);
    const double value = 7.25;
    ASSERT_EQ(key.setValue("Value", REG_BINARY, &value, sizeof(value)), WinRegistryResult::Ok);
    // 0xFFFFFF9C is -100 as a signed 32-bit number.
    const uint32_t x = 0xFFFFFF9Cu;
    ASSERT_EQ(key.setValue("xPosition", REG_DWORD, &x, sizeof(x)), WinRegistryResult::Ok);
    // The stored size is that of the data handed over, not of the type: this REG_DWORD is one byte
    // long and is read back below with size 1.
    const unsigned char visible = 1;
    ASSERT_EQ(key.setValue("Visible", REG_DWORD, &visible, 1), WinRegistryResult::Ok);

    WinRegistryKey other;
    ASSERT_EQ(other.open("SOFTWARE\\quallex\\TAV\\pfgwin32\\operatingitems\\SPEED"),
              WinRegistryResult::Ok);
    EXPECT_EQ(other.getPath(), "Software\\Quallex\\Tav\\PFGWin32\\OperatingItems\\Speed");
    // A parent of a key is a key too.
    WinRegistryKey parent;
    EXPECT_EQ(parent.open("software\\quallex"), WinRegistryResult::Ok);

    uint32_t type = 0;
    double read = 0.0;
    // The size goes in as the room in the buffer and comes back as the length of the value.
    uint32_t size = sizeof(read);
    ASSERT_EQ(other.queryValue("VALUE", type, &read, size), WinRegistryResult::Ok);
    EXPECT_EQ(type, REG_BINARY);
    EXPECT_EQ(size, 8u);
    EXPECT_EQ(read, 7.25);

    // A 1-byte read of a 4-byte value is refused and tells the size needed.
    unsigned char byte = 0xAA;
    size = 1;
    EXPECT_EQ(other.queryValue("xposition", type, &byte, size), WinRegistryResult::MoreData);
    EXPECT_EQ(size, 4u);
    // The refused read must not write part of the value; the fill byte 0xAA would show it.
    EXPECT_EQ(byte, 0xAA);
    size = 1;
    ASSERT_EQ(other.queryValue("visible", type, &byte, size), WinRegistryResult::Ok);
    EXPECT_EQ(type, REG_DWORD);
    EXPECT_EQ(size, 1u);
    EXPECT_EQ(byte, 1);
    // Asking without a buffer gives type and size.
    size = 0;
    EXPECT_EQ(other.queryValue("xPosition", type, nullptr, size), WinRegistryResult::Ok);
    EXPECT_EQ(size, 4u);
    EXPECT_EQ(other.queryValue("yPosition", type, &byte, size), WinRegistryResult::NotFound);

    EXPECT_EQ(key.create(""), WinRegistryResult::InvalidArgument);
    EXPECT_EQ(key.create("Bad\nKey"), WinRegistryResult::InvalidArgument);
    // The key was open until the refused create calls. They leave it closed, so the write that
    // follows is refused too.
    EXPECT_FALSE(key.isOpen());
    EXPECT_EQ(key.setValue("Value", REG_BINARY, &value, sizeof(value)),
              WinRegistryResult::InvalidArgument);
}

TEST_F(WinRegistryTest, TheFileHoldsOneLinePerKeyAndValue)
{
    WinRegistryKey key;
    ASSERT_EQ(key.create("A\\B"), WinRegistryResult::Ok);
    const double one = 1.0;
    ASSERT_EQ(key.setValue("Va\"l\\ue", REG_BINARY, &one, sizeof(one)), WinRegistryResult::Ok);
    // The line holds the escaped name, the type number and the bytes in memory order: 1.0 ends in
    // f03f on a little-endian machine. Quotes and backslashes are escaped in value names, while
    // the key's path is written as it is.
    EXPECT_EQ(m_folder.read("config/registry"),
              "T52SIM REGISTRY 1\n[A\\B]\n\"Va\\\"l\\\\ue\"=3:000000000000f03f\n");
    // No temporary file is left behind.
    EXPECT_FALSE(m_folder.has("config/registry.new"));
}

TEST_F(WinRegistryTest, TheFileComesFromTheEnvironment)
{
    ::unsetenv("T52_REGISTRY");
    ::setenv("XDG_CONFIG_HOME", (m_folder.root + "/xdg").c_str(), 1);
    // No reset is needed between these checks, because the name follows the environment at each
    // call. With T52_REGISTRY unset the XDG folder decides, and without that one .config under
    // HOME, or under the current folder when HOME is unset too.
    EXPECT_EQ(WinRegistry::getFileName(), m_folder.root + "/xdg/t52sim/registry");
    ::unsetenv("XDG_CONFIG_HOME");
    const char* home = std::getenv("HOME");
    EXPECT_EQ(WinRegistry::getFileName(),
              std::string(home != nullptr ? home : ".") + "/.config/t52sim/registry");
    ::setenv("T52_REGISTRY", m_file.c_str(), 1);
    EXPECT_EQ(WinRegistry::getFileName(), m_file);
}

// The half of the next test that runs in the second process.
TEST_F(WinRegistryTest, SecondProcessWritesAValue)
{
    // The variable is set only in the environment that the next test builds for its child, so an
    // ordinary run skips here.
    const char* file = std::getenv("T52_REGISTRY_CHILD");
    if (file == nullptr)
    {
        GTEST_SKIP() << "runs only as the second process";
    }
    ::setenv("T52_REGISTRY", file, 1);
    // SetUp has pointed this process at a folder of its own. The store is turned to the parent's
    // file and reset before the first key is touched.
    WinRegistry::reset();
    WinRegistryKey key;
    ASSERT_EQ(key.create("Shared"), WinRegistryResult::Ok);
    const uint32_t value = 42;
    ASSERT_EQ(key.setValue("Answer", REG_DWORD, &value, sizeof(value)), WinRegistryResult::Ok);
}

// The order matters: this process has used its store before the child writes, so the later open
// succeeds only if the changed file is noticed without a reset.
TEST_F(WinRegistryTest, AValueSavedByAnotherProcessIsReadBack)
{
    WinRegistryKey key;
    ASSERT_EQ(key.create("Mine"), WinRegistryResult::Ok);

    const std::string child = "T52_REGISTRY_CHILD=" + m_file;
    std::vector<char*> env;
    for (char** e = environ; *e != nullptr; ++e)
    {
        env.push_back(*e);
    }
    // The extra entry goes to the child alone. The list holds bare pointers, so child must live
    // until the spawn, and the null pointer ends the list.
    env.push_back(const_cast<char*>(child.c_str()));
    env.push_back(nullptr);
    std::string filter = "--gtest_filter=WinRegistryTest.SecondProcessWritesAValue";
    char* argv[] = {const_cast<char*>("/proc/self/exe"), filter.data(), nullptr};
    pid_t pid = 0;
    // The link is resolved in the child before its image is replaced, so it still names this test
    // program.
    ASSERT_EQ(::posix_spawn(&pid, "/proc/self/exe", nullptr, nullptr, argv, env.data()), 0);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    // A failed assertion in the child makes its exit status non-zero and so fails this test as
    // well. A skipped child would exit with 0, which the value check below catches.
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    WinRegistryKey shared;
    ASSERT_EQ(shared.open("shared"), WinRegistryResult::Ok);
    uint32_t type = 0;
    uint32_t value = 0;
    uint32_t size = sizeof(value);
    ASSERT_EQ(shared.queryValue("answer", type, &value, size), WinRegistryResult::Ok);
    EXPECT_EQ(value, 42u);
    // The other process kept what this one wrote.
    EXPECT_EQ(key.open("MINE"), WinRegistryResult::Ok);
}

TEST_F(WinRegistryTest, ACorruptFileIsReportedKeptAsBadAndTheStoreStartsEmpty)
{
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"T52SIM REGISTRY 1\n[A]\n\"V\"=3:0g\n", "line 3"},
        {"T52SIM REGISTRY 1\n\"V\"=3:00\n", "line 2"},
        {"something else\n", "line 1"},
        {"T52SIM REGISTRY 1\n[A]\n\n\"V\"=3:000\n", "line 4"},
        {"T52SIM REGISTRY 1\n[A\n", "line 2"},
    };
    for (const auto& [content, line] : cases)
    {
        SCOPED_TRACE(content);
        // The round before ended with a working store that holds key A. Without the reset that key
        // could still be found.
        WinRegistry::reset();
        m_folder.write("config/registry", content);
        WinRegistryKey key;
        EXPECT_EQ(key.open("A"), WinRegistryResult::NotFound);
        const std::string report = WinRegistry::getLastReport();
        EXPECT_NE(report.find(m_file), std::string::npos) << report;
        EXPECT_NE(report.find(line), std::string::npos) << report;
        // The name is the same in every round, so an older .bad file has to give way to the newest
        // one.
        EXPECT_EQ(m_folder.read("config/registry.bad"), content);
        EXPECT_FALSE(m_folder.has("config/registry"));
        // The store goes on working.
        ASSERT_EQ(key.create("A"), WinRegistryResult::Ok);
        EXPECT_TRUE(m_folder.has("config/registry"));
    }
}

} // namespace

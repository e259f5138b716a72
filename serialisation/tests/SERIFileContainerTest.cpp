/*
 * Drives the process-wide container factory with paths of the form "container|member" and compares
 * the outcome with what the in-memory fake containers hold. Each test first calls
 * registerFakeContainers, which registers the two kinds once per process and empties the log of
 * opened and closed names. The error reports are not emptied there, so a test that compares them
 * clears them itself.
 */
#include "serialisation/SERI/IFileContainer.h"
#include "serialisation/tests/SERIFileContainerFake.h"

#include <gtest/gtest.h>

#include <map>

using SERIFilesTest::reports;

namespace SERIFilesTest
{

std::string readMember(const std::string& path)
{
    RcPtr<FSAI::IReader> reader;
    SERI::IFileContainer::CFactory::getInstance().openMember(reader, path);
    if (reader.isNull())
        return "<null>";
    std::string content(64, '\0');
    // Shrinks the buffer to the bytes delivered, so "hello" compares as 5 characters and not as 64
    // with trailing zeros.
    content.resize(static_cast<size_t>(reader->read(content.data(), 64)));
    return content;
}

} // namespace SERIFilesTest

TEST(SERIFileContainer, MemberPathsOpenThroughTheContainerOfTheirExtension)
{
    SERIFilesTest::registerFakeContainers();
    // The fake's member is called "subm", so "a.fak|sub|m" yields "joined" only if the second bar
    // is dropped from the member name.
    const struct
    {
        const char* path;
        const char* content;
    } cases[] = {
        {"scripts.fak|m1", "hello"},
        {"SCRIPTS.FaK|m1", "hello"},
        {"a.fak|sub|m", "joined"},
        {"ARCHIVE|m1", "hello"},
        {"V:\\folder\\x.fak|m1", "hello"},
        {"a.fak|missing", "<null>"},
        {"a.fak", "<null>"},
        {"a.fak|", "<null>"},
        {"a.zzz|m1", "<null>"},
        {"broken.fak|m1", "<null>"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SERIFilesTest::readMember(c.path), c.content) << c.path;
}

TEST(SERIFileContainer, ClimbingMemberAndContainerNamesAreRefusedAndReported)
{
    SERIFilesTest::registerFakeContainers();
    reports().clear();
    const char* const refused[] = {
        "a.fak|..\\m1", "a.fak|sub/../../m1", "a.fak|\\m1",           "a.fak|/etc/passwd",
        "a.fak|C:\\m1", "..\\a.fak|m1",       "V:\\..\\..\\a.fak|m1",
    };
    for (const char* path : refused)
        EXPECT_EQ(SERIFilesTest::readMember(path), "<null>") << path;
    // One report per refused path, in call order and with the full path as its text.
    EXPECT_EQ(reports().readWrite,
              std::vector<std::string>(std::begin(refused), std::end(refused)));
    EXPECT_TRUE(SERIFilesTest::fakeLog().opened.empty());
}

TEST(SERIFileContainer, CloseContainerReachesTheClosersOfTheExtension)
{
    SERIFilesTest::registerFakeContainers();
    SERI::IFileContainer::CFactory::getInstance().closeContainer("X.FAK");
    SERI::IFileContainer::CFactory::getInstance().closeContainer("x.unknown");
    EXPECT_EQ(SERIFilesTest::fakeLog().closed, (std::vector<std::string>{"fak:X.FAK"}));
    SERIFilesTest::fakeLog().closed.clear();
    // An empty name reaches both closers, "archive" before "fak", and is handed on empty.
    SERI::IFileContainer::CFactory::getInstance().closeContainer("");
    EXPECT_EQ(SERIFilesTest::fakeLog().closed, (std::vector<std::string>{"archive:", "fak:"}));
}

TEST(SERIFileContainer, RegisteringAnExtensionTwiceIsABrokenInvariant)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    SERIFilesTest::registerFakeContainers();
    // The lower-case "fak" collides with the registered "FAK" because keys ignore letter case.
    EXPECT_DEATH(
        SERI::IFileContainer::CFactory::getInstance().registerType("fak", nullptr, nullptr),
        "IFileContainer\\.cpp:[0-9]+\\) m_creators\\.find\\(key\\) == m_creators\\.end\\(\\)");
}

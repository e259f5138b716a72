/*
 * Checks the translation of machine paths into host paths, the path helpers that work on text
 * alone, and the root folders the translation starts from. A WinTestFolder sets these roots: the
 * module folder is its root, AppData below that is both the data folder and the current one, and
 * drive V: is AppData/V unless T52_DRIVE_V names another place. The helpers on text need no such
 * folder and run from tables, where a failing row prints its input. The environment belongs to the
 * whole process, so the drive test removes its variable again before its last check.
 */
#include "platform/win/WinPath.h"
#include "platform/win/WinFiles.h"
#include "platform/win/WinFolders.h"
#include "platform/win/tests/WinTestFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>

TEST(WinPath, MapsMachinePathsOntoHostPaths)
{
    WinTestFolder folder;
    folder.write("AppData/Config/ThreadOwnerData.xml", "x");
    folder.write("AppData/V/Import/Param.XML", "x");
    const std::string data = folder.data();
    struct Case
    {
        std::string machine;
        std::string host;
    };
    // Parts that exist take their letter case from the disk, and parts that don't stay as written:
    // "config\NewFile.bin" becomes Config/NewFile.bin. Runs of mixed separators count as one.
    // Climbing stops at the root of a drive, so "v:\..\..\Config" is still below V, while a
    // relative path may climb out of the current folder and come back in. A drive letter works
    // without a separator behind it, and an absolute host path is accepted too.
    const Case cases[] = {
        {"Config\\ThreadOwnerData.xml", data + "/Config/ThreadOwnerData.xml"},
        {"config\\\\threadownerdata.XML", data + "/Config/ThreadOwnerData.xml"},
        {"CONFIG/\\/ThreadOwnerData.xml", data + "/Config/ThreadOwnerData.xml"},
        {".\\Config\\.\\ThreadOwnerData.xml", data + "/Config/ThreadOwnerData.xml"},
        {"Config\\..\\Config\\ThreadOwnerData.xml", data + "/Config/ThreadOwnerData.xml"},
        {"V:\\import\\param.xml", data + "/V/Import/Param.XML"},
        {"v:import\\PARAM.xml", data + "/V/Import/Param.XML"},
        {"v:\\", data + "/V"},
        {"V:", data + "/V"},
        {"v:\\..\\..\\Config", data + "/V/Config"},
        {"config\\NewFile.bin", data + "/Config/NewFile.bin"},
        {"Missing\\Sub\\File.Txt", data + "/Missing/Sub/File.Txt"},
        {folder.root + "/AppData/CONFIG", data + "/Config"},
        {"..\\appdata\\config", data + "/Config"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WinPath::toHost(c.machine), c.host) << c.machine;
}

TEST(WinPath, DriveVFollowsTheEnvironment)
{
    WinTestFolder folder;
    folder.write("elsewhere/File.txt", "x");
    ::setenv("T52_DRIVE_V", (folder.root + "\\elsewhere\\").c_str(), 1);
    // The value may use backslashes and end in one; the host path has neither.
    EXPECT_EQ(WinPath::toHost("V:\\file.TXT"), folder.root + "/elsewhere/File.txt");
    ::unsetenv("T52_DRIVE_V");
    // The variable is looked up again rather than remembered. No such file exists under AppData/V,
    // so the name keeps the case it was asked in.
    EXPECT_EQ(WinPath::toHost("V:\\file.TXT"), folder.data() + "/V/file.TXT");
}

TEST(WinPath, UnknownDriveAndEmptyPathHaveNoHostPath)
{
    WinTestFolder folder;
    // An empty string stands for "no host path", and the reason goes to lastError() with the path
    // as written.
    EXPECT_EQ(WinPath::toHost("C:\\Windows\\system.ini"), "");
    EXPECT_NE(WinFiles::lastError().find("C:\\Windows\\system.ini"), std::string::npos);
    EXPECT_EQ(WinPath::toHost(""), "");
    EXPECT_FALSE(WinFiles::exists("Q:\\x"));
}

TEST(WinPath, StaysInsideRefusesClimbingAbsoluteAndDrivePaths)
{
    // Any ".." step is refused, even in "sub\..\x", which would end inside again. Dots within a
    // name are no step, so "a..b.xml" passes. An empty path names nothing and is refused.
    const struct
    {
        const char* path;
        bool inside;
    } cases[] = {
        {"file.xml", true},    {"sub\\file.xml", true},  {"a..b.xml", true},
        {"..", false},         {"..\\x.xml", false},     {"sub/../../x", false},
        {"sub\\..\\x", false}, {"\\etc\\passwd", false}, {"/etc/passwd", false},
        {"C:\\x.xml", false},  {"v:x.xml", false},       {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WinPath::staysInside(c.path), c.inside) << c.path;
}

TEST(WinPath, WildcardsMatchLikeWindows)
{
    // "*.*" also matches a name without a dot, and "name.*" matches plain "name". A "?" needs
    // exactly one character. The pattern has to use up the whole name: "*a*b" takes "xaxxb" but
    // not "xaxxbc".
    const struct
    {
        const char* pattern;
        const char* name;
        bool match;
    } cases[] = {
        {"*", "anything.zip", true},
        {"*.*", "NoExtension", true},
        {"*.xml", "_action.XML", true},
        {"*.xml", "a.xmlx", false},
        {"a?c.txt", "abc.txt", true},
        {"a?c.txt", "ac.txt", false},
        {"ui_*.zip", "UI_graphics.zip", true},
        {"name.*", "name", true},
        {"*a*b", "xaxxb", true},
        {"*a*b", "xaxxbc", false},
        {"abc", "ABC", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WinPath::matchPattern(c.pattern, c.name), c.match) << c.pattern << " " << c.name;
}

TEST(WinPath, BaseNameAndFolderPartSplitAtEitherSeparator)
{
    EXPECT_EQ(WinPath::baseName("PC_CARD\\AppData\\x.zip"), "x.zip");
    EXPECT_EQ(WinPath::baseName("a/b\\c"), "c");
    EXPECT_EQ(WinPath::baseName("plain"), "plain");
    // The separator stays with the folder part, so folder part and base name joined give the path
    // again; a plain name has an empty folder part.
    EXPECT_EQ(WinPath::folderPart("PC_CARD\\AppData\\x.zip"), "PC_CARD\\AppData\\");
    EXPECT_EQ(WinPath::folderPart("plain"), "");
}

TEST(WinFolders, RootsFollowTheModulePathAndCanBeSet)
{
    WinTestFolder folder;
    EXPECT_EQ(WinFolders::getModulePath(), folder.root + "/t52sim");
    EXPECT_EQ(WinFolders::getModuleFolder(), folder.root);
    EXPECT_EQ(WinFolders::getDataFolder(), folder.root + "/AppData");
    EXPECT_EQ(WinFolders::getCurrentFolder(), folder.root + "/AppData");
    EXPECT_EQ(WinFolders::getCommonAppDataFolder(), folder.root + "/common");
    // The temp folder ends in a separator, unlike the other roots here.
    EXPECT_EQ(WinFolders::getTempFolder(), folder.root + "/temp/");
    EXPECT_EQ(WinFolders::getDriveFolder('c'), "");
    // A refused change leaves the current folder as it was.
    EXPECT_FALSE(WinFolders::setCurrentFolder("NoSuchFolder"));
    EXPECT_EQ(WinFolders::getCurrentFolder(), folder.root + "/AppData");
    EXPECT_TRUE(WinFolders::setCurrentFolder("V:\\"));
    EXPECT_EQ(WinFolders::getCurrentFolder(), folder.root + "/AppData/V");
}

TEST(WinFolders, CommonAppDataDefaultsToXdgDataHome)
{
    // Drops the roots set earlier, so that the common folder comes from the environment.
    WinFolders::reset();
    ::setenv("XDG_DATA_HOME", "/xdg/data/", 1);
    // The trailing slash is removed.
    EXPECT_EQ(WinFolders::getCommonAppDataFolder(), "/xdg/data");
    ::unsetenv("XDG_DATA_HOME");
    ::setenv("HOME", "/home/op", 1);
    // Without XDG_DATA_HOME the default below HOME applies, with no further reset() needed.
    EXPECT_EQ(WinFolders::getCommonAppDataFolder(), "/home/op/.local/share");
}

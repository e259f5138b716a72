/*
 * Checks how CVersionInfo writes a version as text, compares two versions and enforces its limits.
 * Numbers are padded to two digits, which is why they must stay below 100.
 */
#include "ExternalSource/PrecompiledHeader/CVersionInfo.h"

#include <gtest/gtest.h>

class VersionInfo : public ::testing::Test
{
protected:
    VersionInfo() { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

TEST_F(VersionInfo, TextForms)
{
    const CVersionInfo version("EmulatorKR7", 28, 45, 90);
    EXPECT_EQ(version.toString(), "EmulatorKR7_V28.45.90");
    // rfind() from position 0 can match only at the start, so this tests the prefix without
    // depending on the date and time that follow.
    EXPECT_EQ(version.toLongString().rfind("EmulatorKR7_V28.45.90 ", 0), 0u);
    EXPECT_EQ(version.toLongString().size(), 21u + 1 + 11 + 1 + 8); // "Jun  5 2009" "16:26:52"
    EXPECT_EQ(CVersionInfo("A", 5, 0, 9).toString(), "A_V05.00.09");
    EXPECT_EQ(version.getMajor(), 28);
    EXPECT_EQ(version.getMinor(), 45);
    EXPECT_EQ(version.getBuild(), 90);
    EXPECT_EQ(version.getName(), "EmulatorKR7");
}

TEST_F(VersionInfo, Comparisons)
{
    const CVersionInfo version("EmulatorKR7", 28, 45, 90);
    EXPECT_TRUE(version == CVersionInfo("EmulatorKR7", 28, 45, 90));
    EXPECT_FALSE(version == CVersionInfo("EmulatorKR7", 28, 45, 91));
    EXPECT_TRUE(version.isSameMinorVersion(CVersionInfo("EmulatorKR7", 28, 45, 1)));
    EXPECT_FALSE(version.isSameMinorVersion(CVersionInfo("EmulatorKR7", 28, 44, 90)));
    EXPECT_TRUE(version.isSameMajorVersion(CVersionInfo("EmulatorKR7", 28, 1, 1)));
    // The numbers are equal, but a different name already makes it another version.
    EXPECT_FALSE(version.isSameMajorVersion(CVersionInfo("Other", 28, 45, 90)));
}

TEST_F(VersionInfo, NumbersBelowHundred)
{
    EXPECT_EQ(CVersionInfo("X", 99, 99, 99).toString(), "X_V99.99.99");
    EXPECT_DEATH(CVersionInfo("X", 100, 0, 0), "major < 100");
    EXPECT_DEATH(CVersionInfo("X", 0, 100, 0), "minor < 100");
    EXPECT_DEATH(CVersionInfo("X", 0, 0, 100), "build < 100");
    // With all three out of range, major is the one reported.
    EXPECT_DEATH(CVersionInfo("X", 100, 100, 100), "major < 100");
}

TEST_F(VersionInfo, NameLengthLimit)
{
    // 30 for the name, 2 for "_V" and 8 for "01.02.03" make 40 characters; one more letter exceeds
    // the limit.
    EXPECT_EQ(CVersionInfo(std::string(30, 'n'), 1, 2, 3).toString().size(), 40u);
    EXPECT_DEATH(CVersionInfo(std::string(31, 'n'), 1, 2, 3).toString(), "kMaxTextLength");
}

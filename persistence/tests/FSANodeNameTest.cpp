/*
 * Checks which names isSafe lets stand for a single file or folder, by running it over lists of
 * names it must refuse and must accept.
 */
#include "persistence/FSAI/CNodeName.h"

#include <gtest/gtest.h>

#include <string>

TEST(FSANodeName, RefusesNamesThatLeaveTheirFolderOrCarryHostSpecialCharacters)
{
    const std::string refused[] = {"",          ".",       "..",     "..\\x",
                                   "a\\b",      "a/b",     "/etc",   "C:x",
                                   "V:",        "x..y",    "a\nb",   std::string("a\0b", 3),
                                   "tab\tname", "del\x7f", "\x1b[0m"};
    for (const auto& name : refused)
        EXPECT_FALSE(FSAI::CNodeName::isSafe(name))
            << "name of " << name.size() << " bytes: " << name;
    EXPECT_FALSE(FSAI::CNodeName::isSafe(static_cast<const char*>(nullptr)));
}

TEST(FSANodeName, AcceptsOrdinaryDesignAndPatternNames)
{
    for (const char* name : {"MyDesign1.exp", "12", "Motifs", "a.b.c", " lead blank",
                             "\xc3\xa9t\xc3\xa9.exp", ".hidden"})
        EXPECT_TRUE(FSAI::CNodeName::isSafe(name)) << name;
}

/*
 * Checks the key table against fixed expectations: 504 keys with ids 1 to 504 and no gaps. The
 * first tests tie the table's two orders together, the name table in byte order and the index in
 * id order, by looking each key up in both directions. Later ones compare totals over all keys,
 * spot-check single keys, and probe unknown keys and the search functions themselves. Adding,
 * removing or retyping a key therefore means updating the numbers here along with the table.
 */
#include "parameters/PARI/CParameterKeyTable.h"
#include "parameters/PARI/EParameterId.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <set>
#include <string>

using PARI::CParameterKeyTable;

TEST(CParameterKeyTable, EveryIdMapsToAUniqueNameAndBack)
{
    // Stops the test at a wrong count, because the loop below takes ids 1 to 504 for granted.
    ASSERT_EQ(504, CParameterKeyTable::getCount());
    std::set<std::string> names;
    for (int16_t id = 1; id <= 504; ++id)
    {
        const char* name = CParameterKeyTable::getNameById(id);
        EXPECT_STRNE("UNDEF", name) << id;
        // insert reports false for a name already in the set, so a name used by two ids fails
        // here.
        EXPECT_TRUE(names.insert(name).second) << name;
        EXPECT_EQ(id, CParameterKeyTable::getIdByName(name)) << name;
    }
}

TEST(CParameterKeyTable, NameTableIsStrictlyAscendingInByteOrder)
{
    // Starts at 1 because each step compares a position with the one before it, which gives 503
    // pairs.
    for (int16_t position = 1; position < 504; ++position)
    {
        const char* previous = CParameterKeyTable::getNameByIndex(position - 1);
        const char* current = CParameterKeyTable::getNameByIndex(position);
        EXPECT_LT(std::strcmp(previous, current), 0) << previous << " / " << current;
    }
    // A name that begins a longer one sorts first.
    const CParameterKeyTable::SKeyEntry* table = CParameterKeyTable::getNameTable();
    // findByName returns a position in the name table, not an id, so the two results can be
    // compared for order. The shorter name ends where the longer has an underscore, and the
    // terminator sorts below it.
    int16_t shorter = CParameterKeyTable::findByName(table, "SEW_LMS_LENGTH", 504);
    int16_t longer = CParameterKeyTable::findByName(table, "SEW_LMS_LENGTH_TEMP", 504);
    EXPECT_LT(shorter, longer);
}

TEST(CParameterKeyTable, IdIndexAgreesWithNameTable)
{
    const CParameterKeyTable::SIdIndexRow* index = CParameterKeyTable::getIdIndex();
    const CParameterKeyTable::SKeyEntry* table = CParameterKeyTable::getNameTable();
    for (int row = 0; row < 504; ++row)
    {
        // Row 0 holds id 1, row 503 holds id 504. The position stored in a row leads to the name
        // table entry with the same id, so no two rows can share a position.
        EXPECT_EQ(row + 1, index[row].id);
        EXPECT_EQ(row + 1, table[index[row].position].id);
    }
}

TEST(CParameterKeyTable, CountsOfTypesFlagsAndPrefixesMatchTheKeyList)
{
    std::map<int32_t, int> types, flagValues, bits;
    std::map<std::string, int> prefixes;
    for (int16_t id = 1; id <= 504; ++id)
    {
        ++types[CParameterKeyTable::getTypeById(id)];
        const int32_t flags = CParameterKeyTable::getFlagsById(id);
        ++flagValues[flags];
        for (int32_t bit = 1; bit <= 0x80; bit <<= 1)
        {
            // Adding 0 still creates the map entry, which is why the expected bits below list 0x80
            // with a count of 0.
            bits[bit] += (flags & bit) ? 1 : 0;
        }
        const std::string name = CParameterKeyTable::getNameById(id);
        // Takes the text before the first underscore: SEW_MAX_SPEED counts under SEW.
        ++prefixes[name.substr(0, name.find('_'))];
    }
    // The counts add up to 504, so every key has one of the types 1 to 8 and none has type 0, the
    // answer for an unknown id.
    EXPECT_EQ((std::map<int32_t, int>{
                  {1, 129}, {2, 172}, {3, 96}, {4, 81}, {5, 1}, {6, 19}, {7, 3}, {8, 3}}),
              types);
    // Counts whole flag values, again 504 in total. The bit counts that follow can be derived from
    // these: 0x10 is set in 0x1B (4 keys) and 0x17 (2 keys), which gives 6.
    EXPECT_EQ((std::map<int32_t, int>{{0x00, 295},
                                      {0x61, 70},
                                      {0x0B, 61},
                                      {0x0F, 30},
                                      {0x07, 9},
                                      {0x09, 7},
                                      {0x05, 5},
                                      {0x1B, 4},
                                      {0x4F, 4},
                                      {0x41, 3},
                                      {0x0C, 3},
                                      {0x0D, 3},
                                      {0x04, 2},
                                      {0x17, 2},
                                      {0x03, 2},
                                      {0x01, 1},
                                      {0x4D, 1},
                                      {0x21, 1},
                                      {0x0E, 1}}),
              flagValues);
    EXPECT_EQ((std::map<int32_t, int>{{0x01, 203},
                                      {0x02, 113},
                                      {0x04, 60},
                                      {0x08, 114},
                                      {0x10, 6},
                                      {0x20, 71},
                                      {0x40, 78},
                                      {0x80, 0}}),
              bits);
    EXPECT_EQ((std::map<std::string, int>{{"SEW", 192},
                                          {"TAV", 175},
                                          {"SRC", 75},
                                          {"EBY", 31},
                                          {"ZLT", 17},
                                          {"TR", 13},
                                          {"RUS", 1}}),
              prefixes);
}

TEST(CParameterKeyTable, LookupsOfUnknownKeysAnswerTheDefaults)
{
    struct NameCase
    {
        const char* name;
        int16_t id;
    };
    // A name must match exactly: other case, a trailing space or a missing last letter all give
    // -1, as does the empty name.
    for (const NameCase& c :
         {NameCase{"SEW_MAX_SPEED", 1}, NameCase{"sew_max_speed", -1}, NameCase{"", -1},
          NameCase{"SEW_MAX_SPEED ", -1}, NameCase{"SEW_MAX_SPEE", -1},
          NameCase{"TAV_TTA_THREAD_CORRECTION_HIGH", 504}})
    {
        EXPECT_EQ(c.id, CParameterKeyTable::getIdByName(c.name)) << '"' << c.name << '"';
    }
    EXPECT_EQ(-1, CParameterKeyTable::getIdByName(nullptr));

    // 0 and 505 lie just outside the valid ids; -1 and 32767 stand for negative and very large
    // ones.
    for (int16_t id : {int16_t(0), int16_t(505), int16_t(-1), int16_t(32767)})
    {
        EXPECT_STREQ("UNDEF", CParameterKeyTable::getNameById(id)) << id;
        // Flags alone can't tell an unknown id, since 30 real keys also have 0x0F. Type 0 and the
        // name UNDEF can.
        EXPECT_EQ(0x0F, CParameterKeyTable::getFlagsById(id)) << id;
        EXPECT_EQ(0, CParameterKeyTable::getTypeById(id)) << id;
    }
    EXPECT_STREQ("TAV_TTA_THREAD_CORRECTION_HIGH", CParameterKeyTable::getNameById(504));
    // A known key may have no flags at all, so 0x00 is a real answer and not a default.
    EXPECT_EQ(0x00, CParameterKeyTable::getFlagsById(PARI::SEW_COMBINATION_SCALE_X));

    // Positions count from 0 to 503 in name order, while ids run from 1 to 504, so 504 is a valid
    // id but no valid position.
    EXPECT_STREQ("EBY_AUDIO_DESIGN_FINISHED_BEEP_TYPE", CParameterKeyTable::getNameByIndex(0));
    EXPECT_STREQ("ZLT_Y_POSITION", CParameterKeyTable::getNameByIndex(503));
    EXPECT_STREQ("UNDEF", CParameterKeyTable::getNameByIndex(504));
    EXPECT_STREQ("UNDEF", CParameterKeyTable::getNameByIndex(-1));
}

TEST(CParameterKeyTable, SelectedKeysHaveTheirListedTypesAndFlags)
{
    EXPECT_EQ(8, CParameterKeyTable::getTypeById(PARI::TAV_THUMBNAIL));
    // Pins the enumerator's number too, so that renumbering the enum shows up even if the table
    // moves along with it.
    EXPECT_EQ(44, PARI::TAV_THUMBNAIL);
    EXPECT_EQ(5, CParameterKeyTable::getTypeById(PARI::TAV_NEEDLE_TYPE_SIZES));
    EXPECT_EQ(7, CParameterKeyTable::getTypeById(PARI::TAV_NEEDLE_TYPES));
    EXPECT_EQ(0x4D, CParameterKeyTable::getFlagsById(PARI::TAV_CURRENT_LANGUAGE));
    EXPECT_EQ(0x0B, CParameterKeyTable::getFlagsById(PARI::SEW_MAX_SPEED));
    EXPECT_EQ(2, CParameterKeyTable::getTypeById(PARI::SEW_MAX_SPEED));
    EXPECT_EQ(259, PARI::TAV_WELCOME_TEXT);
    EXPECT_EQ(4, CParameterKeyTable::getTypeById(PARI::TAV_WELCOME_TEXT));
}

TEST(CParameterKeyTable, SearchesFindEveryEntryAndRejectMissingOnes)
{
    // Three rows in ascending id order with gaps. Ids 2 and 9 test both ends, 6 falls between 5
    // and 9, and a count of 0 finds nothing even though the row exists.
    const CParameterKeyTable::SIdIndexRow rows[] = {{2, 0}, {5, 1}, {9, 2}};
    EXPECT_EQ(0, CParameterKeyTable::findIndex(rows, 2, 3));
    EXPECT_EQ(2, CParameterKeyTable::findIndex(rows, 9, 3));
    EXPECT_EQ(-1, CParameterKeyTable::findIndex(rows, 6, 3));
    EXPECT_EQ(-1, CParameterKeyTable::findIndex(rows, 2, 0));
}

TEST(CParameterKeyTableDeathTest, SearchCountOfEFFFOrMoreIsAProgrammingError)
{
    // This style runs the test binary anew for each death check instead of carrying on in a forked
    // copy of the process.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const CParameterKeyTable::SIdIndexRow rows[] = {{1, 0}};
    // As int16_t, 0xEFFF is -4097. The check casts it back to unsigned, 61439, so a single
    // comparison rejects negative counts and too large ones alike. The pattern escapes the
    // parentheses because it is a regular expression, and accepts any line number.
    EXPECT_DEATH(CParameterKeyTable::findIndex(rows, 1, static_cast<int16_t>(0xEFFF)),
                 "CParameterKeyTable\\.cpp:[0-9]+\\) static_cast<uint16_t>\\(count\\) < "
                 "KEY_TABLE_SEARCH_LIMIT");
    EXPECT_DEATH(CParameterKeyTable::findByName(CParameterKeyTable::getNameTable(), "X",
                                                static_cast<int16_t>(0xFFFF)),
                 "CParameterKeyTable\\.cpp:[0-9]+\\) static_cast<uint16_t>\\(count\\) < "
                 "KEY_TABLE_SEARCH_LIMIT");
}

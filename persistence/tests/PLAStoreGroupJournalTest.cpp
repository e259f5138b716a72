// The journal that keeps the stores of one group all or nothing: a group cut short by a kill (a
// child process that ends without ending the group) is undone by the next start, file by file,
// and an undo cut short is finished by the start after; a group that ended keeps its stores, and
// overlapping groups commit only when the last of them ends.
#include "persistence/PLA/CStoreGroupJournal.h"
#include "persistence/tests/PLAStoreTestTools.h"

#include <gtest/gtest.h>

#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace
{

using PLA::CStoreGroupJournal;

class PLAStoreGroupJournal : public plastore::CStoreFolder
{
protected:
    // Runs the steps in a child that then ends as a power cut ends it: nothing of it runs down.
    template <class Steps> void cutShort(Steps steps)
    {
        const pid_t child = ::fork();
        ASSERT_NE(child, -1);
        if (child == 0)
        {
            steps();
            ::_exit(0);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
};

TEST_F(PLAStoreGroupJournal, AGroupCutShortIsUndoneAtTheNextStartAndAnEndedOneStays)
{
    put("Params.oba", "old sets");
    put("EEPROM", "old image");
    cutShort([&] {
        auto* journal = new CStoreGroupJournal();
        if (!journal->enter(7, {"Params.oba", "EEPROM", "ParamEEPromBackup.bin"}))
            ::_exit(1);
        put("Params.oba", "new sets, half of them");
        put("ParamEEPromBackup.bin", "new backup");
    });
    EXPECT_TRUE(has(CStoreGroupJournal::FILE_NAME));
    CStoreGroupJournal::undoUnfinished();
    EXPECT_EQ(file("Params.oba"), "old sets");
    EXPECT_EQ(file("EEPROM"), "old image");
    EXPECT_FALSE(has("ParamEEPromBackup.bin")) << "a file the group made goes with the undo";
    for (const char* gone : {CStoreGroupJournal::FILE_NAME, "Params.oba.before", "EEPROM.before"})
        EXPECT_FALSE(has(gone)) << gone;

    // Ended, the group's stores are what the next start finds.
    {
        CStoreGroupJournal journal;
        ASSERT_TRUE(journal.enter(8, {"Params.oba"}));
        put("Params.oba", "new sets");
        journal.end(8);
        EXPECT_FALSE(has(CStoreGroupJournal::FILE_NAME));
        EXPECT_FALSE(has("Params.oba.before"));
    }
    CStoreGroupJournal::undoUnfinished();
    EXPECT_EQ(file("Params.oba"), "new sets");
}

TEST_F(PLAStoreGroupJournal, OverlappingGroupsCommitWhenTheLastEnds)
{
    put("Params.oba", "old sets");
    put("MachineController.oba", "old history");
    CStoreGroupJournal journal;
    ASSERT_TRUE(journal.enter(1, {"Params.oba"}));
    ASSERT_TRUE(journal.enter(2, {"Params.oba", "MachineController.oba"}));
    journal.end(1);
    EXPECT_TRUE(has(CStoreGroupJournal::FILE_NAME)) << "group 2 still stores";
    journal.end(99); // never stored: changes nothing
    EXPECT_TRUE(journal.isOpen());
    EXPECT_EQ(file("MachineController.oba.before"), "old history");
    journal.end(2);
    EXPECT_FALSE(journal.isOpen());
    EXPECT_FALSE(has(CStoreGroupJournal::FILE_NAME));
    EXPECT_FALSE(has("MachineController.oba.before"));
}

TEST_F(PLAStoreGroupJournal, AnUndoCutShortIsFinishedAndNamesNoPathOutsideTheFolder)
{
    // The first file was put back already; the second still waits for it; a name with a folder
    // part is no file of the machine's folder and is left alone.
    put("Params.oba", "old sets");
    put("EEPROM", "new image");
    put("EEPROM.before", "old image");
    put("Other.oba", "made by the group");
    put(CStoreGroupJournal::FILE_NAME, "Params.oba\nEEPROM\n-Other.oba\n-../outside\n");
    folder.write("outside", "not the machine's");
    CStoreGroupJournal::undoUnfinished();
    EXPECT_EQ(file("Params.oba"), "old sets");
    EXPECT_EQ(file("EEPROM"), "old image");
    EXPECT_FALSE(has("Other.oba"));
    EXPECT_FALSE(has(CStoreGroupJournal::FILE_NAME));
    EXPECT_EQ(folder.read("outside"), "not the machine's");
}

} // namespace

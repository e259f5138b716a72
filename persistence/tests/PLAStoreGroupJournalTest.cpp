// The journal that keeps the stores of one group all or nothing: a group cut short by a kill (a
// child process that ends without ending the group) is undone by the next start, file by file,
// and an undo cut short is finished by the start after; a group that ended keeps its stores, and
// overlapping groups commit only when the last of them ends. A whole group, and the undo, cut by
// a kill and by a power cut at each host call in turn: all old or all new. A journal that names
// other files, or holds no names at all, touches nothing but itself.
#include "persistence/PLA/CStoreGroupJournal.h"
#include "persistence/tests/PLAStoreTestTools.h"
#include "platform/win/tests/WinFileFaults.h"
#include "scripts/tests/CMDITraceCapture.h"

#include <gtest/gtest.h>

#include <csignal>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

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

    // The files of the group: none when absent.
    using CState = std::vector<std::optional<std::string>>;
    const std::vector<std::string> kGroup{"Params.oba", "EEPROM", "ParamEEPromBackup.bin"};
    const CState kOld{"old sets", "old image", std::nullopt};
    const CState kNew{"new sets", "new image", "new backup"};

    CState state() const
    {
        CState now;
        for (const std::string& name : kGroup)
            now.push_back(has(name) ? std::optional(file(name)) : std::nullopt);
        return now;
    }
    // The old files, and nothing of an earlier round.
    void putOld()
    {
        for (const char* leftover :
             {CStoreGroupJournal::FILE_NAME, "Params.oba.before", "EEPROM.before",
              "ParamEEPromBackup.bin", "ParamEEPromBackup.bin.before"})
            ::unlink(path(leftover).c_str());
        put("Params.oba", "old sets");
        put("EEPROM", "old image");
    }
    // A whole save of the group, each file written as the stores write it (a replacement).
    void saveGroup()
    {
        CStoreGroupJournal journal;
        if (!journal.enter(7, kGroup))
            return;
        for (size_t i = 0; i < kGroup.size(); ++i)
        {
            std::unique_ptr<FSAI::IWriter> out(
                FSAI::IAbstractFactory::getInstance()->createReplacement(kGroup[i], ""));
            const std::string& bytes = *kNew[i];
            if (out && out->isOk())
                out->write(bytes.data(), static_cast<int>(bytes.size()));
            if (out)
                out->close();
        }
        journal.end(7);
    }
    // The start after the cut: the undo, and nothing of the group's protocol left.
    void expectOldOrNewAfterTheNextStart(int& sawOld, int& sawNew)
    {
        CStoreGroupJournal::undoUnfinished();
        const CState now = state();
        EXPECT_TRUE(now == kOld || now == kNew) << "a mix: " << ::testing::PrintToString(now);
        sawOld += now == kOld;
        sawNew += now == kNew;
        EXPECT_FALSE(has(CStoreGroupJournal::FILE_NAME));
        EXPECT_FALSE(has(std::string(CStoreGroupJournal::FILE_NAME) + ".damaged"));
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

// The save of a group killed (SIGKILL) at each host call in turn, and cut by a power cut at each
// call that changes the medium in turn (the folder then holds only what was put on the medium, or
// some of the changes since, in any order):
// the next start finds all three files old or all new, the old ones while the journal's deletion
// was not on the medium. Then the undo itself, after a kill that left the group's stores done,
// cut by a power cut at each of its steps: the start after finds all old.
TEST_F(PLAStoreGroupJournal, AGroupCutAtEachStepByAKillOrAPowerCutIsAllOldOrAllNew)
{
    int calls = 0;
    putOld();
    {
        winfaults::CKillAtCall count(0);
        saveGroup();
        calls = count.calls;
    }
    ASSERT_EQ(state(), kNew);
    ASSERT_GT(calls, 20);
    int sawOld = 0, sawNew = 0;
    for (int at = 1; at <= calls; ++at)
    {
        SCOPED_TRACE("killed at call " + std::to_string(at) + " of " + std::to_string(calls));
        putOld();
        const pid_t child = ::fork();
        ASSERT_NE(child, -1);
        if (child == 0)
        {
            winfaults::CKillAtCall kill(at);
            saveGroup();
            ::_exit(3);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
        expectOldOrNewAfterTheNextStart(sawOld, sawNew);
    }
    EXPECT_GT(sawOld, 0);
    EXPECT_GT(sawNew, 0);

    // A save that ended is on the medium: a power cut right after it keeps it.
    int steps = 0;
    putOld();
    {
        winfaults::CPowerCut watch(folder.data());
        saveGroup();
        steps = watch.getSteps();
        watch.powerCut();
    }
    ASSERT_EQ(state(), kNew);
    CStoreGroupJournal::undoUnfinished();
    ASSERT_EQ(state(), kNew);
    // Each cut eight times: the changes since a folder's last fsync (in the order the cut asks
    // for them) each written out or lost by the bits of the round, from none (the folders as at
    // their last fsync) to all, as a medium that writes a folder's changes in any order leaves
    // them (the copies' removal without the journal's among them).
    sawOld = sawNew = 0;
    for (int step = 1; step <= steps; ++step)
        for (int mask = 0; mask < 8; ++mask)
        {
            SCOPED_TRACE("power cut at step " + std::to_string(step) + " of " +
                         std::to_string(steps) + ", changes kept " + std::to_string(mask));
            putOld();
            std::string log;
            {
                winfaults::CPowerCut cut(folder.data());
                cut.cutAt(step);
                saveGroup();
                log = cut.getLog().back();
                int asked = 0;
                cut.powerCut(
                    [&](const std::string&) { return ((mask >> (asked++ % 3)) & 1) != 0; });
            }
            SCOPED_TRACE("at " + log);
            expectOldOrNewAfterTheNextStart(sawOld, sawNew);
        }
    EXPECT_GT(sawOld, 0);
    EXPECT_GT(sawNew, 0);

    // The undo of a group whose stores were all done, cut at each step.
    auto storedNotEnded = [&] {
        putOld();
        cutShort([&] {
            auto* journal = new CStoreGroupJournal();
            if (!journal->enter(7, kGroup))
                ::_exit(1);
            for (size_t i = 0; i < kGroup.size(); ++i)
                put(kGroup[i], *kNew[i]);
        });
    };
    storedNotEnded();
    {
        winfaults::CPowerCut watch(folder.data());
        CStoreGroupJournal::undoUnfinished();
        steps = watch.getSteps();
    }
    ASSERT_EQ(state(), kOld);
    ASSERT_GT(steps, 3);
    for (int step = 1; step <= steps; ++step)
    {
        SCOPED_TRACE("undo cut at step " + std::to_string(step) + " of " + std::to_string(steps));
        storedNotEnded();
        {
            winfaults::CPowerCut cut(folder.data());
            cut.cutAt(step);
            CStoreGroupJournal::undoUnfinished();
            cut.powerCut();
        }
        CStoreGroupJournal::undoUnfinished();
        EXPECT_EQ(state(), kOld);
        EXPECT_FALSE(has(CStoreGroupJournal::FILE_NAME));
    }
}

// Journals the machine did not write: names of other files (the machine's scripts, its trust
// list, its language, a path), alone or beside a line of the group; random bytes; a line too long
// to show whole. Nothing but the group's own files is touched, every other line is named (cut to
// a length a report can show), and the journal is kept aside where no start reads it again.
TEST_F(PLAStoreGroupJournal, AJournalOfOtherFilesOrNoNamesTouchesNothingElse)
{
    const std::vector<std::string> others{"startupscripts.zip", "trusted-imports.txt",
                                          "ui_language_english.zip", "ClassCatalog.oba"};
    std::mt19937 random(258);
    std::string noise(300, '\0');
    for (char& c : noise)
        c = static_cast<char>(random());
    const std::string longName(200, 'x');
    struct SCase
    {
        const char* name;
        std::string journal;
        // The group's file the journal may act on: the copy put back.
        bool undoesParams;
        std::vector<std::string> said;
    };
    const std::vector<SCase> cases = {
        {"names of other files",
         "-startupscripts.zip\n-trusted-imports.txt\n-ui_language_english.zip\nClassCatalog.oba\n",
         false,
         {"\"-startupscripts.zip\", \"-trusted-imports.txt\", \"-ui_language_english.zip\", "
          "\"ClassCatalog.oba\"",
          "kept aside as StoreGroup.journal.damaged"}},
        {"a line of the group beside others",
         "Params.oba\n-startupscripts.zip\n-../Params.oba\n",
         true,
         {"\"-startupscripts.zip\", \"-../Params.oba\"", "Params.oba are as before it"}},
        {"random bytes",
         noise,
         false,
         {"holds bytes that are no names of files: nothing is undone",
          "kept aside as StoreGroup.journal.damaged"}},
        {"a long line",
         "-" + longName + ".oba\n",
         false,
         {"\"-" + longName.substr(0, 39) + "...\""}},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        for (const std::string& other : others)
            put(other, "the machine's own " + other);
        put("Params.oba", "new sets");
        put("Params.oba.before", "old sets");
        put(CStoreGroupJournal::FILE_NAME, c.journal);
        CMDITest::CZoneTraces traces({"PLA"});
        CStoreGroupJournal::undoUnfinished();
        std::string said;
        for (const std::string& line : traces.take())
            said += line + "\n";
        for (const std::string& other : others)
            EXPECT_EQ(file(other), "the machine's own " + other) << other;
        EXPECT_EQ(file("Params.oba"), c.undoesParams ? "old sets" : "new sets");
        EXPECT_FALSE(has(CStoreGroupJournal::FILE_NAME));
        EXPECT_EQ(file(std::string(CStoreGroupJournal::FILE_NAME) + ".damaged"), c.journal);
        for (const std::string& part : c.said)
            EXPECT_NE(said.find(part), std::string::npos) << part << " not in:\n" << said;
        EXPECT_LT(said.size(), 1000u) << said;
        // Kept aside, it is read no more.
        put("Params.oba", "new sets");
        CStoreGroupJournal::undoUnfinished();
        EXPECT_EQ(file("Params.oba"), "new sets");
        ::unlink(path("Params.oba.before").c_str());
    }
}

} // namespace

// The durable replacement of a file: its calls in order, a power cut at each of them leaving
// the old file or the new one (the new one whenever the replacement answered true), a link
// planted under the new name never written through, the old file kept as a backup, and the
// leftovers of a kill removed at start.
#include "platform/win/WinFileReplacement.h"
#include "platform/win/WinFiles.h"
#include "platform/win/tests/WinFileFaults.h"
#include "platform/win/tests/WinTestFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

// The helpers take names relative to AppData under the test folder's root. path() builds a full
// host path for the code under test, while has(), read() and put() go through the test folder with
// the "AppData/" prefix; both ways have to name the same place.
class WinFileReplacementTest : public ::testing::Test
{
protected:
    std::string path(const std::string& name) const { return folder.data() + "/" + name; }
    bool has(const std::string& name) const { return folder.has("AppData/" + name); }
    std::string read(const std::string& name) const { return folder.read("AppData/" + name); }
    void put(const std::string& name, const std::string& bytes) const
    {
        folder.write("AppData/" + name, bytes);
    }

    WinTestFolder folder;
};

TEST_F(WinFileReplacementTest, TheNewBytesGoBesideOnTheMediumThenTakeTheNameAndTheFolderIsSynced)
{
    put("x", "old");
    // Made after the old file is written and given no cut, so the replacement runs to its end and
    // the log holds its calls alone.
    winfaults::CPowerCut recorder(folder.data());
    ASSERT_TRUE(WinFileReplacement::replaceWhole(path("x"), "new bytes", 9));
    // The order carries the guarantee. The bytes are synced before the rename, so the name never
    // points at data the medium lacks, and the folder is synced after it, because the rename is a
    // change to the folder. The 9 is the length of "new bytes".
    const std::vector<std::string> expected = {
        "unlink x.new", "open x.new",     "write x.new 9", "fsync x.new",
        "close x.new",  "rename x.new x", "fsync AppData",
    };
    EXPECT_EQ(recorder.getLog(), expected);
    EXPECT_EQ(read("x"), "new bytes");
    EXPECT_FALSE(has("x.new"));
}

TEST_F(WinFileReplacementTest, APowerCutAtAnyCallLeavesTheOldOrTheNewFileAndTheNewOneOnceAnswered)
{
    const std::string old(5000, 'o');
    const std::string fresh(9000, 'n');
    bool finished = false;
    // Each round cuts one call later, so the test needs no count of the calls. It ends with the
    // first step past the last call: were there seven, as in the log above, step 8 would run
    // uncut.
    for (int step = 1; !finished; ++step)
    {
        // Each round starts from the same state, since the round before may have replaced x or
        // left x.new behind.
        put("x", old);
        std::filesystem::remove(path("x.new"));
        bool answered = false;
        {
            winfaults::CPowerCut power(folder.data());
            power.cutAt(step);
            answered = WinFileReplacement::replaceWhole(path("x"), fresh.data(), fresh.size());
            // Asked before powerCut(), so it tells whether the cut set for this step was reached.
            finished = !power.isCut();
            // Called in the uncut round as well: a replacement that answered true must also
            // outlast a power loss right after it.
            power.powerCut();
        }
        const std::string kept = read("x");
        // Sizes only: the contents are thousands of one letter.
        EXPECT_TRUE(kept == old || kept == fresh) << "cut at " << step << ": " << kept.size();
        // The answer has to agree with what is kept in both directions. Even a cut after the
        // rename may not answer false and show the new file.
        if (answered)
            EXPECT_TRUE(kept == fresh) << "answered true, lost at the cut at " << step;
        else
            EXPECT_TRUE(kept == old) << "answered false at " << step;
        // Ends the loop if every step reports a cut; step 20 is the first to fail here.
        ASSERT_LT(step, 20);
    }
}

TEST_F(WinFileReplacementTest, ALinkPlantedUnderTheNewNameIsNeverWrittenThrough)
{
    put("x", "old");
    folder.write("outside/victim", "untouched");
    // Opening x.new for writing would follow this link into the victim. Unlinking the name first
    // removes the link itself and leaves its target alone.
    std::filesystem::create_symlink(folder.root + "/outside/victim", path("x.new"));
    ASSERT_TRUE(WinFileReplacement::replaceWhole(path("x"), "new", 3));
    EXPECT_EQ(folder.read("outside/victim"), "untouched");
    EXPECT_EQ(read("x"), "new");
    // read() follows links, so the right bytes under x don't prove that x is a file of its own.
    EXPECT_FALSE(std::filesystem::is_symlink(path("x")));
    EXPECT_FALSE(has("x.new"));
}

TEST_F(WinFileReplacementTest, AFailedReplacementLeavesTheOldBytesNoNewFileAndSaysWhy)
{
    put("x", "old");
    {
        winfaults::CFullDisk full(winfaults::CFullDisk::eRefuseWrite, 4);
        EXPECT_FALSE(WinFileReplacement::replaceWhole(path("x"), "new bytes", 9));
    }
    // The closing quote right after the path makes the message name x, the file the caller asked
    // for; a message about x.new would not match.
    EXPECT_NE(WinFiles::lastError().find("cannot write '" + path("x") + "'"), std::string::npos)
        << WinFiles::lastError();
    {
        // A file system may report a failed write only at close, so a refused close has to fail
        // the replacement even though the writes were accepted.
        winfaults::CFullDisk full(winfaults::CFullDisk::eRefuseClose, 4);
        EXPECT_FALSE(WinFileReplacement::replaceWhole(path("x"), "new bytes", 9));
    }
    EXPECT_NE(WinFiles::lastError().find("cannot close"), std::string::npos)
        << WinFiles::lastError();
    // Not committed: the replacement goes with its object.
    {
        WinFileReplacement abandoned(path("x"));
        ASSERT_TRUE(abandoned.write("new", 3));
        // Seen while the object lives, so that the missing x.new below is the work of its
        // destructor.
        EXPECT_TRUE(has("x.new"));
    }
    EXPECT_EQ(read("x"), "old");
    EXPECT_FALSE(has("x.new"));
}

TEST_F(WinFileReplacementTest, AReadOnlyFileOrAFolderIsNotReplacedAndAFileKeepsItsPermissions)
{
    put("locked", "old");
    ASSERT_TRUE(WinFiles::setReadOnly(path("locked"), true));
    // On a POSIX host a rename needs write permission on the folder, not on the file it replaces.
    // The replacement therefore has to refuse a read-only target itself.
    EXPECT_FALSE(WinFileReplacement::replaceWhole(path("locked"), "new", 3));
    EXPECT_NE(WinFiles::lastError().find("read-only"), std::string::npos) << WinFiles::lastError();
    EXPECT_EQ(read("locked"), "old");
    std::filesystem::create_directory(path("folder"));
    EXPECT_FALSE(WinFileReplacement::replaceWhole(path("folder"), "new", 3));
    EXPECT_TRUE(std::filesystem::is_directory(path("folder")));

    put("private", "old");
    // Under a common umask a new file is readable by others too, so this owner-only mode appears
    // on the result only if it is carried over.
    std::filesystem::permissions(path("private"), std::filesystem::perms::owner_read |
                                                      std::filesystem::perms::owner_write);
    ASSERT_TRUE(WinFileReplacement::replaceWhole(path("private"), "new", 3));
    EXPECT_EQ(std::filesystem::status(path("private")).permissions(),
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    EXPECT_FALSE(has("locked.new") || has("folder.new") || has("private.new"));
}

TEST_F(WinFileReplacementTest, TheReplacedFileCanStayAsABackup)
{
    put("x", "first");
    // An older backup is already there, so keeping the previous file has to take over a name in
    // use.
    put("x.bak", "older");
    WinFileReplacement replacement(path("x"));
    replacement.keepPrevious(path("x.bak"));
    ASSERT_TRUE(replacement.write("second", 6));
    ASSERT_TRUE(replacement.commit());
    EXPECT_EQ(read("x"), "second");
    EXPECT_EQ(read("x.bak"), "first");
}

TEST_F(WinFileReplacementTest, LeftoversOfAKillAreRemovedAtStartWithoutFollowingFolderLinks)
{
    put("x", "old");
    {
        // Killed between the write and the rename: the new file stays beside the old one.
        winfaults::CPowerCut kill(folder.data());
        // powerCut() is not called in this block: a kill ends the process, but the host keeps what
        // was written.
        kill.cutAtFirst("rename");
        EXPECT_FALSE(WinFileReplacement::replaceWhole(path("x"), "new", 3));
    }
    ASSERT_TRUE(has("x.new"));
    put("deep/er/y.new", "left");
    put("deep/keep.news", "kept");
    folder.write("outside/z.new", "not ours");
    std::filesystem::create_directory_symlink(folder.root + "/outside", path("link"));

    // The two are x.new and deep/er/y.new. keep.news only contains the ending, and following the
    // link would make it three and delete a file outside the data folder.
    EXPECT_EQ(WinFileReplacement::removeLeftovers(folder.data()), 2);
    EXPECT_FALSE(has("x.new"));
    EXPECT_FALSE(has("deep/er/y.new"));
    EXPECT_TRUE(has("deep/keep.news"));
    EXPECT_EQ(folder.read("outside/z.new"), "not ours");
    EXPECT_EQ(read("x"), "old");
}

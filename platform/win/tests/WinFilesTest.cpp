/*
 * Runs the file calls on machine paths, with backslashes, a drive letter and names in any letter
 * case, against real files on the host. Each test owns a WinTestFolder, whose AppData is where
 * relative names start and whose AppData/V is drive V:. Results are mostly read back under exact
 * host names, which also shows the letter case a file kept. A refused call answers false or null,
 * and the tests then check that the files involved are unchanged where that matters. The last test
 * walks folder listings with WinFindFile.
 */
#include "platform/win/WinFiles.h"
#include "platform/win/WinFindFile.h"
#include "platform/win/tests/WinTestFolder.h"

#include <gtest/gtest.h>

#include <vector>

TEST(WinFiles, MoveNeverOverwrites)
{
    WinTestFolder folder;
    folder.write("AppData/old.bin", "old");
    folder.write("AppData/new.bin", "new");
    EXPECT_FALSE(WinFiles::moveFile("new.bin", "old.bin"));
    // On a host that tells letter case apart, OLD.BIN is a free name. The move has to find old.bin
    // behind it and refuse.
    EXPECT_FALSE(WinFiles::moveFile("new.bin", "OLD.BIN"));
    // The error carries the name as the caller wrote it, not as it stands on the disk.
    EXPECT_NE(WinFiles::lastError().find("OLD.BIN"), std::string::npos);
    EXPECT_EQ(folder.read("AppData/old.bin"), "old");
    EXPECT_EQ(folder.read("AppData/new.bin"), "new");

    EXPECT_TRUE(WinFiles::moveFile("NEW.bin", "V:\\moved.bin"));
    EXPECT_FALSE(folder.has("AppData/new.bin"));
    EXPECT_EQ(folder.read("AppData/V/moved.bin"), "new");
    EXPECT_FALSE(WinFiles::moveFile("missing.bin", "other.bin"));
}

TEST(WinFiles, ReplaceTakesTheTargetsPlaceButNeverAFolders)
{
    WinTestFolder folder;
    folder.write("AppData/Target.bin", "old");
    folder.write("AppData/target.bin.new", "new");
    // A bare host rename to TARGET.BIN would leave Target.bin beside it with the old bytes.
    EXPECT_TRUE(WinFiles::replaceFile("target.bin.new", "TARGET.BIN"));
    EXPECT_EQ(folder.read("AppData/Target.bin"), "new") << "the existing name, in its letter case";
    EXPECT_FALSE(folder.has("AppData/target.bin.new"));

    EXPECT_FALSE(WinFiles::replaceFile("missing.bin", "Target.bin"));
    EXPECT_EQ(folder.read("AppData/Target.bin"), "new");
    folder.write("AppData/Sub/inner.txt", "inner");
    // "sub" finds the folder Sub, and a folder is refused as a target whatever it holds.
    EXPECT_FALSE(WinFiles::replaceFile("Target.bin", "sub"));
    EXPECT_EQ(folder.read("AppData/Sub/inner.txt"), "inner");
    EXPECT_TRUE(WinFiles::replaceFile("Target.bin", "fresh.bin")) << "no target: a plain rename";
    EXPECT_EQ(folder.read("AppData/fresh.bin"), "new");
}

TEST(WinFiles, CopyKeepsReadOnlyAndRefusesExistingTargetsWhenAsked)
{
    WinTestFolder folder;
    folder.write("AppData/src.txt", "source");
    folder.write("AppData/dst.txt", "target");
    // With true as the last argument an existing target is refused, also when only its letter case
    // differs.
    EXPECT_FALSE(WinFiles::copyFile("src.txt", "DST.txt", true));
    EXPECT_EQ(folder.read("AppData/dst.txt"), "target");
    EXPECT_TRUE(WinFiles::copyFile("SRC.TXT", "dst.txt", false));
    EXPECT_EQ(folder.read("AppData/dst.txt"), "source");

    ASSERT_TRUE(WinFiles::setReadOnly("src.txt", true));
    // The read-only mark goes along with the bytes; the size of 6 is the length of "source".
    EXPECT_TRUE(WinFiles::copyFile("src.txt", "copy.txt", true));
    WinFileAttributes attributes;
    ASSERT_TRUE(WinFiles::getAttributes("copy.txt", attributes));
    EXPECT_TRUE(attributes.isReadOnly);
    EXPECT_EQ(attributes.size, 6u);
    // The last argument allows overwriting, but the read-only mark on the target still refuses it.
    EXPECT_FALSE(WinFiles::copyFile("src.txt", "copy.txt", false));
    ASSERT_TRUE(WinFiles::setReadOnly("copy.txt", false));
    ASSERT_TRUE(WinFiles::getAttributes("copy.txt", attributes));
    EXPECT_FALSE(attributes.isReadOnly);
}

TEST(WinFiles, DeleteTakesFilesAndRemoveFolderOnlyEmptyFolders)
{
    WinTestFolder folder;
    folder.write("AppData/Sub/file.txt", "x");
    EXPECT_FALSE(WinFiles::deleteFile("sub"));
    EXPECT_FALSE(WinFiles::removeFolder("SUB"));
    EXPECT_TRUE(WinFiles::deleteFile("sub\\FILE.txt"));
    // Deleting a file that is already gone is a failure, not a quiet success.
    EXPECT_FALSE(WinFiles::deleteFile("sub\\file.txt"));
    EXPECT_TRUE(WinFiles::removeFolder("Sub"));
    EXPECT_FALSE(folder.has("AppData/Sub"));

    EXPECT_TRUE(WinFiles::createFolder("New"));
    EXPECT_FALSE(WinFiles::createFolder("NEW"));
    // Only the last folder of a path is created: "a" does not exist, so "a\b" is refused.
    EXPECT_FALSE(WinFiles::createFolder("a\\b"));
    EXPECT_TRUE(folder.has("AppData/New"));
}

TEST(WinFiles, OpenStreamFindsNamesInAnyCase)
{
    WinTestFolder folder;
    folder.write("AppData/Data/Value.bin", "abc");
    FILE* in = WinFiles::openStream("DATA\\value.BIN", "rb");
    ASSERT_NE(in, nullptr);
    // Four zeroed bytes for a read of three, so the text is terminated for the comparison below.
    char buffer[4] = {};
    EXPECT_EQ(std::fread(buffer, 1, 3, in), 3u);
    std::fclose(in);
    EXPECT_STREQ(buffer, "abc");
    // On Linux a plain fopen of a folder for reading succeeds, so the refusal has to come from
    // openStream.
    EXPECT_EQ(WinFiles::openStream("data", "rb"), nullptr);
    EXPECT_EQ(WinFiles::openStream("nofolder\\x.bin", "wb"), nullptr);
}

TEST(WinFiles, DiskSpaceIsReported)
{
    WinTestFolder folder;
    uint64_t available = 0;
    uint64_t total = 0;
    ASSERT_TRUE(WinFiles::getDiskSpace(".", available, total));
    EXPECT_GT(total, 0u);
    EXPECT_LE(available, total);
}

TEST(WinFindFile, EnumeratesMatchesWithTheSpecialEntriesFirst)
{
    WinTestFolder folder;
    folder.write("AppData/Scripts/b.XML", "12345");
    folder.write("AppData/Scripts/a.xml", "1");
    folder.write("AppData/Scripts/c.txt", "1");
    folder.write("AppData/Scripts/Sub/d.xml", "1");
    std::vector<std::string> names;
    // The constructor already stands on the first match, so the entry is read before next() is
    // called.
    for (WinFindFile find("scripts\\*"); find.hasEntry(); find.next())
        names.push_back(find.entry().name + (find.entry().isFolder ? "/" : ""));
    // Names are ordered without regard to letter case: by bytes, "Sub/" would come before "a.xml".
    // The search doesn't go down into Sub, so d.xml is missing.
    EXPECT_EQ(names, (std::vector<std::string>{"./", "../", "a.xml", "b.XML", "c.txt", "Sub/"}));

    names.clear();
    for (WinFindFile find("SCRIPTS\\*.xml"); find.hasEntry(); find.next())
        names.push_back(find.entry().name);
    EXPECT_EQ(names, (std::vector<std::string>{"a.xml", "b.XML"}));

    // Without a wildcard there is at most one entry, with its name as on the disk, and next() then
    // answers false.
    WinFindFile plain("scripts\\B.xml");
    ASSERT_TRUE(plain.hasEntry());
    EXPECT_EQ(plain.entry().name, "b.XML");
    EXPECT_EQ(plain.entry().size, 5u);
    EXPECT_FALSE(plain.next());

    EXPECT_FALSE(WinFindFile("scripts\\*.bin").hasEntry());
    EXPECT_FALSE(WinFindFile("nofolder\\*").hasEntry());
    // A folder named without a wildcard gives the folder itself, not its contents.
    EXPECT_TRUE(WinFindFile("Scripts").hasEntry());
    EXPECT_TRUE(WinFindFile("Scripts").entry().isFolder);
}

/*
 * Checks the string helpers (splitting, case-blind search, case conversion) and the file copy of
 * the serialisation utilities. The copy reaches the disk through the file access factory installed
 * as a global instance, so each copy test sets up a test folder, installs a factory, copies, and
 * then deletes the instance. The current folder is saved first and put back at the end, because it
 * belongs to the whole process and later tests would otherwise start elsewhere. One test replaces
 * the real factory with one whose faults can be switched on between copies.
 */
#include "serialisation/SERI/SERIUtilities.h"
#include "persistence/FSAI/IAbstractFactory.h"
#include "persistence/FSAWin32/CFileAccessFactory.h"
#include "platform/win/tests/WinTestFolder.h"
#include "serialisation/tests/SERIFaultyFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

// The return value is not simply "a separator was found": "a|" delivers the piece "a" and still
// returns false, because nothing follows the last separator, while "|a" delivers an empty piece
// and "a" and returns true. Text without a separator delivers no piece at all, not even itself.
TEST(SERIUtilities, SplitAppendsPiecesOnlyWhenTheSeparatorOccurs)
{
    const struct
    {
        std::string text;
        std::vector<std::string> parts;
        bool result;
    } cases[] = {
        {"a|b|c", {"a", "b", "c"}, true}, {"abc", {}, false}, {"a|", {"a"}, false},
        {"|a", {"", "a"}, true},          {"", {}, false},
    };
    for (const auto& c : cases)
    {
        std::vector<std::string> parts;
        EXPECT_EQ(SERI::split(c.text, "|", parts), c.result) << c.text;
        EXPECT_EQ(parts, c.parts) << c.text;
    }
    std::vector<std::string> parts;
    // An empty separator matches nowhere: the result is false and the list stays empty.
    EXPECT_FALSE(SERI::split("a|b", "", parts));
    EXPECT_TRUE(parts.empty());
}

TEST(SERIUtilities, CaseBlindSearchAndConversion)
{
    EXPECT_TRUE(SERI::containsNoCase("ThreadOwnerData.XML", "xml"));
    // An empty search text counts as found, but a null pointer on either side counts as not found.
    EXPECT_TRUE(SERI::containsNoCase("abc", ""));
    EXPECT_FALSE(SERI::containsNoCase("design.txt", "xml"));
    EXPECT_FALSE(SERI::containsNoCase(nullptr, "x"));
    EXPECT_FALSE(SERI::containsNoCase("x", nullptr));
    std::string text = "Pc_Card";
    SERI::toUpper(text);
    EXPECT_EQ(text, "PC_CARD");
    SERI::toLower(text);
    EXPECT_EQ(text, "pc_card");
    EXPECT_TRUE(SERI::isImportFromExternalMedia());
}

TEST(SERIUtilities, CopyFileCopiesEveryByteThroughTheFileAccessOrReportsFailure)
{
    // The file access works in the test folder as current folder; the test gives it back.
    const std::filesystem::path previousFolder = std::filesystem::current_path();
    // Held by pointer so that the folder can be destroyed by hand after the previous current
    // folder is restored.
    std::unique_ptr<WinTestFolder> folderHolder = std::make_unique<WinTestFolder>();
    WinTestFolder& folder = *folderHolder;
    // This holds only while no factory is installed, so a test that installs one must delete it
    // before it ends.
    EXPECT_FALSE(SERI::copyFile("source.bin", "target.bin")) << "no file access yet";
    FSAI::IAbstractFactory::setInstance(new FSAWin32::CFileAccessFactory());

    std::string content;
    // As 7 is odd, the pattern runs through all 256 byte values, zero and line ends included, so a
    // copy that stopped at a zero or translated line ends would show.
    for (int i = 0; i < 10000; ++i)
        content += static_cast<char>(i * 7);
    folder.write("AppData/PC_CARD/AppData/source.bin", content);
    // The old target is twice as long as the source; overwriting it in place without cutting it
    // would leave 10000 'x' at the end.
    folder.write("AppData/target.bin", std::string(20000, 'x'));
    // A machine name with backslashes, copied to a bare name in the current folder.
    EXPECT_TRUE(SERI::copyFile("PC_CARD\\AppData\\source.bin", "target.bin"));
    EXPECT_EQ(folder.read("AppData/target.bin"), content) << "the whole copy replaces the target";
    EXPECT_FALSE(folder.has("AppData/target.bin.new"));

    // A missing source must fail before a target comes into being.
    EXPECT_FALSE(SERI::copyFile("missing.bin", "other.bin"));
    EXPECT_FALSE(folder.has("AppData/other.bin"));
    EXPECT_FALSE(SERI::copyFile("target.bin", "no\\such\\folder.bin"));

    // An empty source is a valid copy and must not be mistaken for a failed read.
    folder.write("AppData/empty.bin", "");
    EXPECT_TRUE(SERI::copyFile("empty.bin", "empty copy.bin"));
    EXPECT_TRUE(folder.has("AppData/empty copy.bin"));
    EXPECT_EQ(folder.read("AppData/empty copy.bin"), "");
    FSAI::IAbstractFactory::deleteInstance();
    std::filesystem::current_path(previousFolder);
    folderHolder.reset();
}

TEST(SERIUtilities, FailedCopyLeavesTheTargetByteForByte)
{
    const std::filesystem::path previousFolder = std::filesystem::current_path();
    {
        WinTestFolder folder;
        // The raw pointer is kept to change the faults between copies; it is not used after
        // deleteInstance.
        auto* files = new SERIFilesTest::CFaultyFiles();
        FSAI::IAbstractFactory::setInstance(files);
        std::string content;
        for (int i = 0; i < 10000; ++i)
            content += static_cast<char>(i * 13);
        const std::string old(7000, 'o');
        folder.write("AppData/source.bin", content);
        folder.write("AppData/Locked/target.bin", old);
        folder.write("AppData/target.bin", old);

        files->unwritablePrefix = "Locked\\";
        EXPECT_FALSE(SERI::copyFile("source.bin", "Locked\\target.bin"))
            << "a folder that cannot be written";
        EXPECT_EQ(folder.read("AppData/Locked/target.bin"), old);

        files->unwritablePrefix.clear();
        files->cutSource = "source.bin";
        // The source has 10000 bytes, so the cuts cover nothing read, a part read, and all but the
        // last byte read. Each must count as a failure, keep the 7000 old bytes and leave no
        // ".new" file behind.
        for (int cut : {0, 4096, 9999})
        {
            files->cutAfter = cut;
            EXPECT_FALSE(SERI::copyFile("source.bin", "target.bin"))
                << "a source cut after " << cut;
            EXPECT_EQ(folder.read("AppData/target.bin"), old) << cut;
            EXPECT_FALSE(folder.has("AppData/target.bin.new")) << cut;
        }
        FSAI::IAbstractFactory::deleteInstance();
    }
    std::filesystem::current_path(previousFolder);
}

TEST(SERIUtilities, ACopyNeverWritesThroughALinkPlantedUnderItsNewName)
{
    // The script copy command copies through this: a link named "<target>.new" to a file
    // outside the data folder must not carry the copy there.
    const std::filesystem::path previousFolder = std::filesystem::current_path();
    {
        WinTestFolder folder;
        FSAI::IAbstractFactory::setInstance(new FSAWin32::CFileAccessFactory());
        folder.write("AppData/source.bin", "copied bytes");
        folder.write("outside/victim", "untouched");
        // The link sits at the very name under which the copy builds its new file, so opening that
        // name for writing without replacing the link would change the victim. The copy itself
        // must still succeed.
        std::filesystem::create_symlink(folder.root + "/outside/victim",
                                        folder.data() + "/target.bin.new");
        EXPECT_TRUE(SERI::copyFile("source.bin", "target.bin"));
        EXPECT_EQ(folder.read("outside/victim"), "untouched");
        EXPECT_EQ(folder.read("AppData/target.bin"), "copied bytes");
        FSAI::IAbstractFactory::deleteInstance();
    }
    std::filesystem::current_path(previousFolder);
}

#include "persistence/FSAI/IArchiveAccess.h"
#include "persistence/FSAWin32/CFileAccessFactory.h"
#include "platform/win/WinFiles.h"
#include "platform/win/WinFolders.h"
#include "platform/win/tests/WinFileFaults.h"
#include "platform/win/tests/WinTestFolder.h"
#include "runtime/OSSWin32/COSServiceMGR.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

class FileAccessTest : public ::testing::Test
{
protected:
    void SetUp() override { OSSWin32::COSServiceMGR::installDefault(); }

    WinTestFolder folder;
};

namespace
{

std::string readAll(FSAI::IAbstractFactory& factory, const std::string& path)
{
    std::unique_ptr<FSAI::IReader> reader(factory.createReader(false, path));
    std::string content(256, '\0');
    content.resize(
        static_cast<size_t>(reader->read(content.data(), static_cast<int>(content.size()))));
    return content;
}

} // namespace

TEST_F(FileAccessTest, WritableDataFolderBecomesCurrentAndKeepsTheProbe)
{
    FSAWin32::CFileAccessFactory factory;
    EXPECT_EQ(WinFolders::getCurrentFolder(), folder.data());
    EXPECT_TRUE(folder.has("AppData/checkreadwrite.txt"));
}

TEST_F(FileAccessTest, ProgramFolderInSharedApplicationDataWins)
{
    folder.write("common/T52SIM/ClassCatalog.oba", "x");
    FSAWin32::CFileAccessFactory factory;
    EXPECT_EQ(WinFolders::getCurrentFolder(), folder.root + "/common/T52SIM");
    EXPECT_FALSE(folder.has("AppData/checkreadwrite.txt"));
    EXPECT_TRUE(factory.exists("classcatalog.oba"));
}

TEST_F(FileAccessTest, UnwritableDataFolderIsCopiedToTheTemporaryFolder)
{
    // A folder in the probe's place makes the probe fail even for a privileged user.
    std::filesystem::create_directories(folder.data() + "/checkreadwrite.txt");
    folder.write("AppData/ClassCatalog.oba", "catalog");
    folder.write("AppData/Locked.bin", "locked");
    folder.write("AppData/Sub/inner.txt", "inner");
    ASSERT_TRUE(WinFiles::setReadOnly(folder.data() + "/Locked.bin", true));

    FSAWin32::CFileAccessFactory factory;
    EXPECT_EQ(WinFolders::getCurrentFolder(), folder.root + "/temp");
    EXPECT_EQ(folder.read("temp/ClassCatalog.oba"), "catalog");
    EXPECT_EQ(folder.read("temp/Locked.bin"), "locked");
    EXPECT_FALSE(folder.has("temp/Sub"));
    WinFileAttributes attributes;
    ASSERT_TRUE(WinFiles::getAttributes("Locked.bin", attributes));
    EXPECT_FALSE(attributes.isReadOnly);
}

TEST_F(FileAccessTest, SecondStartOnTheTemporaryCopyKeepsWhatTheMachineWrote)
{
    std::filesystem::create_directories(folder.data() + "/checkreadwrite.txt");
    folder.write("AppData/ParamEEPromBackup.bin", "factory image");
    folder.write("AppData/ClassCatalog.oba", "catalog");
    {
        FSAWin32::CFileAccessFactory first;
        ASSERT_EQ(WinFolders::getCurrentFolder(), folder.root + "/temp");
    }
    folder.write("temp/ParamEEPromBackup.bin", "changed image");
    folder.write("AppData/New.bin", "added since");

    WinFolders::setCurrentFolder(folder.data());
    FSAWin32::CFileAccessFactory second;
    EXPECT_EQ(WinFolders::getCurrentFolder(), folder.root + "/temp");
    EXPECT_EQ(folder.read("temp/ParamEEPromBackup.bin"), "changed image");
    EXPECT_EQ(folder.read("temp/ClassCatalog.oba"), "catalog");
    EXPECT_EQ(folder.read("temp/New.bin"), "added since") << "a file missing in the copy is copied";
}

TEST_F(FileAccessTest, ACopyCutByAFullDiskIsNeverTakenForTheMachinesOwnOnALaterStart)
{
    std::filesystem::create_directories(folder.data() + "/checkreadwrite.txt");
    const std::string image(20000, 'e');
    folder.write("AppData/ParamEEPromBackup.bin", image);
    {
        // Room for a part of the image only.
        winfaults::CFullDisk full(winfaults::CFullDisk::eRefuseWrite, 4096);
        FSAWin32::CFileAccessFactory first;
        ASSERT_EQ(WinFolders::getCurrentFolder(), folder.root + "/temp");
    }
    EXPECT_FALSE(folder.has("temp/ParamEEPromBackup.bin")) << "a torn copy was kept";
    EXPECT_FALSE(folder.has("temp/ParamEEPromBackup.bin.new"));

    WinFolders::setCurrentFolder(folder.data());
    FSAWin32::CFileAccessFactory second;
    EXPECT_TRUE(folder.read("temp/ParamEEPromBackup.bin") == image) << "copied whole";
}

TEST_F(FileAccessTest, WriterUpdatesInPlaceOrTruncates)
{
    FSAWin32::CFileAccessFactory factory;
    folder.write("AppData/data.bin", "0123456789");
    {
        std::unique_ptr<FSAI::IWriter> writer(factory.createWriter(false, "DATA.bin", false));
        ASSERT_TRUE(writer->isOk());
        EXPECT_EQ(writer->tell(), 0);
        EXPECT_EQ(writer->write("ab", 2), 2);
        writer->seek(0, 2);
        EXPECT_EQ(writer->write("Z", 1), 1);
    }
    EXPECT_EQ(folder.read("AppData/data.bin"), "ab23456789Z");
    {
        std::unique_ptr<FSAI::IWriter> writer(factory.createWriter(false, "new.bin", false));
        ASSERT_TRUE(writer->isOk());
        writer->write("new", 3);
    }
    EXPECT_EQ(folder.read("AppData/new.bin"), "new");
    {
        std::unique_ptr<FSAI::IWriter> writer(factory.createWriter(false, "data.bin", true));
        ASSERT_TRUE(writer->isOk());
    }
    EXPECT_EQ(folder.read("AppData/data.bin"), "");
    std::unique_ptr<FSAI::IWriter> failed(factory.createWriter(false, "NoFolder\\x.bin", true));
    EXPECT_FALSE(failed->isOk());
}

TEST_F(FileAccessTest, ReadReachingTheEndAnswersTheBytesAndIsNoLongerOk)
{
    FSAWin32::CFileAccessFactory factory;
    folder.write("AppData/five.bin", "12345");
    std::unique_ptr<FSAI::IReader> reader(factory.openReader(1, "five.bin"));
    ASSERT_TRUE(reader->isOk());
    char buffer[8] = {};
    EXPECT_EQ(reader->read(buffer, 3), 3);
    EXPECT_TRUE(reader->isOk());
    EXPECT_EQ(reader->tell(), 3);
    EXPECT_EQ(reader->read(buffer, 8), 2);
    EXPECT_FALSE(reader->isOk());
    EXPECT_EQ(std::string(buffer, 2), "45");

    std::unique_ptr<FSAI::IReader> whole(factory.createReader(false, "five.bin"));
    whole->seek(-2, 2);
    EXPECT_EQ(whole->tell(), 3);
    EXPECT_EQ(whole->read(buffer, 2), 2);
    EXPECT_TRUE(whole->isOk());

    std::unique_ptr<FSAI::IReader> missing(factory.createReader(false, "missing.bin"));
    ASSERT_NE(missing, nullptr);
    EXPECT_FALSE(missing->isOk());
}

TEST_F(FileAccessTest, EnumeratorDeliversFlagsNamesSizesThenEmptyEntries)
{
    FSAWin32::CFileAccessFactory factory;
    folder.write("AppData/SEW_DATA/b.bin", "123");
    folder.write("AppData/SEW_DATA/Sub/x", "");
    ASSERT_TRUE(WinFiles::setReadOnly("SEW_DATA\\b.bin", true));
    RcHandle<FSAI::IFileEnumerator> enumerator;
    factory.createFileEnumerator(enumerator, "sew_data\\*");
    std::vector<std::string> seen;
    while (enumerator->hasMore())
    {
        FSAI::CFileInfo info = enumerator->getNext();
        seen.push_back(info.getName() + ":" + std::to_string(info.getFlags()) +
                       (info.getFlags() & FSAI::CFileInfo::eFlagFolder
                            ? ""
                            : ":" + std::to_string(info.getSize())));
    }
    EXPECT_EQ(seen, (std::vector<std::string>{".:2", "..:2", "b.bin:4:3", "Sub:2"}));
    FSAI::CFileInfo empty;
    enumerator->getNext(empty);
    EXPECT_EQ(empty.getFlags(), 0);
    EXPECT_EQ(empty.getName(), "");
    EXPECT_EQ(empty.getSize(), 0);

    EXPECT_TRUE(factory.exists("sew_data"));
    EXPECT_TRUE(factory.exists("SEW_DATA\\B.BIN"));
    EXPECT_FALSE(factory.exists("SEW_DATA\\c.bin"));
    EXPECT_FALSE(factory.exists("SEW_DATA\\*.xml"));
}

TEST_F(FileAccessTest, DeleteMoveAndSpace)
{
    FSAWin32::CFileAccessFactory factory;
    folder.write("AppData/a.bin", "a");
    folder.write("AppData/b.bin", "b");
    EXPECT_FALSE(factory.moveFile("a.bin", "B.BIN"));
    EXPECT_TRUE(factory.moveFile("a.bin", "c.bin"));
    EXPECT_EQ(readAll(factory, "c.bin"), "a");
    EXPECT_TRUE(factory.deleteFile("C.bin"));
    EXPECT_FALSE(factory.deleteFile("c.bin"));
    EXPECT_GT(factory.getTotalSpace(), 0.0f);
    EXPECT_LE(factory.getFreeSpace(), factory.getTotalSpace());
    std::string version;
    factory.getBootloaderVersion(version);
    EXPECT_EQ(version, "Undefined Bootloader Version");
    EXPECT_FALSE(factory.queryPlatformFlag());
}

TEST_F(FileAccessTest, FactorySingletonRefusesASecondRegistration)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    FSAI::IAbstractFactory::setInstance(new FSAWin32::CFileAccessFactory);
    EXPECT_NE(FSAI::IAbstractFactory::getInstance(), nullptr);
    EXPECT_DEATH(FSAI::IAbstractFactory::setInstance(new FSAWin32::CFileAccessFactory), "");
    FSAI::IAbstractFactory::deleteInstance();
    EXPECT_EQ(FSAI::IAbstractFactory::getInstance(), nullptr);
    FSAI::IAbstractFactory::deleteInstance();
}

TEST_F(FileAccessTest, ReadingAFileThatDidNotOpenIsABrokenInvariant)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    FSAWin32::CFileAccessFactory factory;
    std::unique_ptr<FSAI::IReader> reader(factory.createReader(false, "missing.bin"));
    char buffer[4];
    EXPECT_DEATH(reader->read(buffer, 4), "");
}

namespace
{
struct FakeArchive : FSAI::IArchiveAccess
{
    explicit FakeArchive(const std::string& n) : name(n) {}
    bool deleteAllOfClass(unsigned short) override { return true; }
    bool getFirst(unsigned short&, unsigned short&) override { return false; }
    bool getNext(unsigned short&, unsigned short&) override { return false; }
    bool remove(unsigned short, unsigned short) override { return true; }
    bool read(unsigned short, unsigned short, std::string&) override { return false; }
    bool write(unsigned short, unsigned short, const std::string&) override { return true; }
    std::string name;
};
FSAI::IArchiveAccess* createFakeArchive(const std::string& name)
{
    return new FakeArchive(name);
}
} // namespace

TEST(ArchiveCreatorTable, AnswersNullForAKindWithoutCreator)
{
    EXPECT_EQ(FSAI::IArchiveAccess::createArchive(0, "x"), nullptr);
    FSAI::IArchiveAccess::registerArchiveCreator(1, &createFakeArchive);
    std::unique_ptr<FSAI::IArchiveAccess> archive(
        FSAI::IArchiveAccess::createArchive(1, "Patterns.oba"));
    ASSERT_NE(archive, nullptr);
    EXPECT_EQ(static_cast<FakeArchive&>(*archive).name, "Patterns.oba");
    EXPECT_EQ(FSAI::IArchiveAccess::createArchive(0, "x"), nullptr);
}

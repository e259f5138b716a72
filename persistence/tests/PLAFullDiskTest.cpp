// A full disk is a failure of the operation that met it, and never costs stored data: the
// class catalog's import file stays until the stored catalog reads back, an object that cannot
// be rewritten keeps its old value, and a write failing at any single point of a rewrite
// leaves exactly the old or the new object, as the operation answered.
#include "cmake/TestSourceRoot.h"
#include "persistence/PLA/CClassCatalog.h"
#include "persistence/PLA/CClassClass.h"
#include "persistence/PLA/CFlashFileArchive.h"
#include "persistence/tests/PLAFaultyFiles.h"
#include "persistence/tests/PLAObjectStoreTestTools.h"
#include "serialisation/SERI/CTextFileOutput.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <sys/resource.h>

class PLAFullDiskTest : public plastore::CStoreFolder
{
};

namespace
{

// While it lives, no file of the process can grow beyond `limit` bytes: writes fail as on a
// full disk.
class CFullDisk
{
public:
    explicit CFullDisk(rlim_t limit)
    {
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        ::getrlimit(RLIMIT_FSIZE, &m_old);
        struct rlimit small = m_old;
        small.rlim_cur = limit;
        ::setrlimit(RLIMIT_FSIZE, &small);
    }
    ~CFullDisk()
    {
        ::setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_oldHandler);
    }

private:
    struct rlimit m_old = {};
    void (*m_oldHandler)(int) = nullptr;
};

const char* const CATALOG_IMPORT = "EmulatorKR7_V28.45.90_1.xml";

// Text that does not compress, so its record is as large as the text.
std::string noise(size_t n)
{
    std::string text(n, ' ');
    uint32_t state = 12345;
    for (char& c : text)
    {
        state = state * 1103515245u + 12345u;
        c = static_cast<char>('a' + (state >> 16) % 26);
    }
    return text;
}

} // namespace

TEST_F(PLAFullDiskTest, TheCatalogImportFileStaysUntilTheStoredCatalogReadsBack)
{
    const char* source = t52test::sourceRoot();
    ASSERT_NE(source, nullptr);
    std::filesystem::copy_file(std::string(source) + "/data/" + CATALOG_IMPORT,
                               path(CATALOG_IMPORT));
    {
        // A first boot on a full disk: the catalog's record (far above 64 bytes) cannot be stored.
        CFullDisk full(64);
        PLA::CClassCatalog catalog;
    }
    EXPECT_TRUE(has(CATALOG_IMPORT)) << "the only copy of the catalog was deleted";

    {
        PLA::CClassCatalog catalog;
        EXPECT_NE(catalog.findClass("INTERN_SEW_STITCHES"), nullptr);
    }
    EXPECT_FALSE(has(CATALOG_IMPORT)) << "stored and on the medium: the import file goes";
    EXPECT_TRUE(has(std::string(CATALOG_IMPORT) + ".imported")) << "kept aside";
    PLA::CClassCatalog stored;
    EXPECT_NE(stored.findClass("INTERN_SEW_STITCHES"), nullptr) << "now from ClassCatalog.oba";
}

TEST_F(PLAFullDiskTest, AnObjectThatCannotGrowKeepsItsOldValue)
{
    PLA::CFlashFileArchive archive("Test.oba");
    PLA::CClassClass entry(nullptr, 40, "TESTCONFIG", "Test.oba", "", ".xml");
    entry.setArchive(&archive);
    plastore::CTestConfig object;
    object.setObjectId(1);
    object.value = 1;
    object.text = "small";
    ASSERT_TRUE(entry.storeObject(&object));
    const std::string before = file("Test.oba");

    object.value = 2;
    object.text = noise(3000);
    {
        CFullDisk full(before.size() + 100);
        EXPECT_FALSE(entry.storeObject(&object));
    }
    for (int pass = 0; pass < 2; ++pass)
    {
        // The archive in hand, then a fresh one that scans what is on disk.
        PLA::CFlashFileArchive fresh("Test.oba");
        PLA::CClassClass other(nullptr, 40, "TESTCONFIG", "Test.oba", "", ".xml");
        other.setArchive(&fresh);
        plastore::CTestConfig back;
        ASSERT_TRUE((pass == 0 ? entry : other).readObject(1, &back)) << pass;
        EXPECT_EQ(back.value, 1);
        EXPECT_TRUE(back.text == "small");
    }
    // Room again: the store goes through.
    ASSERT_TRUE(entry.storeObject(&object));
    plastore::CTestConfig back;
    ASSERT_TRUE(entry.readObject(1, &back));
    EXPECT_TRUE(back.text == noise(3000));
}

TEST_F(PLAFullDiskTest, AWriteFailingAtAnyPointOfARewriteLeavesTheOldOrTheNewObject)
{
    // Objects that grow, keep their size and shrink, with enough removed to compact.
    struct SCase
    {
        size_t before;
        size_t after;
    };
    // The filler removed leaves 4864 bytes of garbage: the old record flagged brings it over the
    // threshold, so the rewrite ends in a compaction that can fail too.
    const SCase cases[] = {{200, 6000}, {300, 300}, {6000, 40}};
    for (const SCase& c : cases)
    {
        bool finished = false;
        for (int at = 1; !finished; ++at)
        {
            std::filesystem::remove(path("Test.oba"));
            {
                PLA::CFlashFileArchive archive("Test.oba");
                for (unsigned short id = 1; id <= 6; ++id)
                    ASSERT_TRUE(archive.write(5, id, std::string(id == 1 ? c.before : 1200, 'o')));
                for (unsigned short id = 2; id <= 5; ++id)
                    ASSERT_TRUE(archive.remove(5, id));
            }
            FSAI::IAbstractFactory::deleteInstance();
            auto* files = new plafaults::CFaultyFiles(plafaults::CFaultyFiles::eFail, at);
            FSAI::IAbstractFactory::setInstance(files);
            bool stored = false;
            {
                PLA::CFlashFileArchive archive("Test.oba");
                stored = archive.write(5, 1, std::string(c.after, 'n'));
                finished = files->getCount() < at;
                std::string read;
                ASSERT_TRUE(archive.read(5, 1, read)) << c.after << " failing at " << at;
                EXPECT_EQ(read.substr(0, stored ? c.after : c.before),
                          std::string(stored ? c.after : c.before, stored ? 'n' : 'o'))
                    << c.after << " failing at " << at;
            }
            FSAI::IAbstractFactory::deleteInstance();
            FSAI::IAbstractFactory::setInstance(new FSAWin32::CFileAccessFactory);
            PLA::CFlashFileArchive fresh("Test.oba");
            std::string read;
            ASSERT_TRUE(fresh.read(5, 1, read)) << c.after << " failing at " << at;
            EXPECT_EQ(read.substr(0, stored ? c.after : c.before),
                      std::string(stored ? c.after : c.before, stored ? 'n' : 'o'))
                << c.after << " failing at " << at;
            ASSERT_TRUE(fresh.read(5, 6, read));
            EXPECT_EQ(read.substr(0, 1200), std::string(1200, 'o'));
            ASSERT_LT(at, 100);
        }
    }
}

TEST_F(PLAFullDiskTest, AnObjectFileWrittenOnAFullDiskIsNotOk)
{
    plastore::CTestConfig object;
    object.text = std::string(2000, 't');
    CFullDisk full(64);
    SERI::CTextFileOutput output("Object.xml", SERI::CTextFileOutput::eXml);
    ASSERT_TRUE(output.isOk()) << "nothing reached the disk yet";
    output.writeComplexType(object);
    output.flush();
    EXPECT_FALSE(output.isOk());
}

// The storage-device catalog on the real road: the storage device manager on its "SDD" thread,
// the memory card "PC_CARD" as a folder of a temporary data folder, and the catalog on a window
// thread, with the owner's requests going all the way to the files.
#include "UICUtilCatalogTestSupport.h"

#include "persistence/FSAI/IAbstractFactory.h"
#include "persistence/FSAWin32/CFileAccessFactory.h"
#include "persistence/SDD/CDeviceMGR.h"
#include "persistence/SDDWin32/CWin32FsDevice.h"
#include "platform/win/tests/WinTestFolder.h"
#include "runtime/OSSWin32/COSServiceMGR.h"
#include "runtime/THM/CThreadMGR.h"
#include "serialisation/SERI/IInputStreamer.h"
#include "serialisation/SERI/IOutputStreamer.h"
#include "serialisation/SERI/ISerializable.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace
{

using catalogtest::CLog;
using UICUtil::CUIStorageDeviceCatalog;
using Lines = std::vector<std::string>;

// A plain object stream: one string.
class CNote : public SERI::ISerializable
{
public:
    explicit CNote(std::string text) : m_text(std::move(text)) {}
    void read(SERI::IInputStreamer& streamer) override { streamer.read(m_text); }
    const char* getName() const override { return "Note"; }
    void write(SERI::IOutputStreamer& streamer) override { streamer.write(m_text); }

private:
    std::string m_text;
};

// Writes a note through every writer it is given, as a screen stores what it made.
class COwnerCB : public catalogtest::COwnerCB
{
public:
    using catalogtest::COwnerCB::COwnerCB;
    // The base class call comes first, so the log line the tests expect, such as "writer c.txt",
    // is made whatever becomes of the write. A null writer short-circuits the expression and
    // leaves written false, which then fails the test's check.
    void onWriterOpened(const SDDI::CWriterHandle& writer, const SDDI::CEntryHandle& entry) override
    {
        catalogtest::COwnerCB::onWriterOpened(writer, entry);
        CNote note("stitches of " + entry->getName());
        written = !writer.isNull() && writer->writeObject(&note);
    }
    // Holds the outcome of the last writer only; a test that opens a second one sets it back to
    // false first, or the earlier success would hide a failed write.
    bool written = false;
};

SDDI::CNodePropertySetHandle noChanges()
{
    return SDDI::CNodePropertySetHandle(new SDDI::CNodePropertySet());
}

class UICUtilCatalogCardRoadTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The files are there before the devices are created, so the very first listing has them.
        // The path is relative to the temporary folder and names the same place as disk.data() +
        // "/PC_CARD".
        disk.write("AppData/PC_CARD/a.txt", "A");
        disk.write("AppData/PC_CARD/b.txt", "B");
        OSSWin32::COSServiceMGR::installDefault();
        ASSERT_TRUE(OXF::init(0, nullptr, 10, 100, OXF::Clock::Virtual));
        THM::CThreadMGR::createInstance();
        SDD::CDeviceMGR::create();
        FSAI::IAbstractFactory::setInstance(new FSAWin32::CFileAccessFactory());
        SDDWin32::createDevices();
        OXF::waitAllIdle();
        m_win = std::make_unique<MSGITest::CTestThread>("WinThread", 0);
        owner = std::make_unique<COwnerCB>(told);
        onWin([this] {
            catalog = new CUIStorageDeviceCatalog();
            catalog->createThings();
            ASSERT_TRUE(catalog->setThread(m_win->get()));
            catalog->resolveRelations();
            catalog->initialize(UICI::CUIConfirmation::create(nullptr));
            // The callback is in place before the device is asked for, so no answer can arrive
            // without an owner to take it.
            catalog->setCatalogCB(owner.get());
            catalog->acquireDevice("PC_CARD", PARI::CParameterPtr(), false);
        });
        // onWin has waited for all threads to fall idle, so the acquisition is over here and each
        // test starts from these two entries.
        ASSERT_EQ(listed(), (Lines{"a.txt", "b.txt"}));
    }

    void TearDown() override
    {
        // Takes things down from the user to the used: the catalog ends on its own thread while
        // that still runs, then the thread, the callback, the devices and their managers go, and
        // the framework ends last.
        onWin([this] {
            catalog->deInitialize(UICI::CUIConfirmation::create(nullptr));
            catalog->terminate();
        });
        m_win.reset();
        owner.reset();
        SDDWin32::destroyDevices();
        OXF::waitAllIdle();
        SDDI::IDeviceMGR::deleteInstance();
        THM::CThreadMGR::deleteInstance();
        FSAI::IAbstractFactory::deleteInstance();
        OXF::end();
    }

    // Waits for the follow-up work on other threads too, not just for fn. That is why callers may
    // capture locals by reference and read files or the log straight afterwards.
    void onWin(std::function<void()> fn)
    {
        m_win->run(std::move(fn));
        OXF::waitAllIdle();
    }
    Lines listed()
    {
        Lines names;
        onWin([&] {
            // getMaximum is the last index, not a count: two entries give 1 and the loop runs for
            // 0 and 1. An empty listing gives -1, so it does not run at all.
            for (int i = 0; i <= static_cast<int>(catalog->getMaximum()); ++i)
                names.push_back(catalog->getNodeAt(i)->getName());
        });
        return names;
    }
    SDDI::CEntryHandle listedEntry(const std::string& name)
    {
        SDDI::CEntryHandle found;
        onWin([&] {
            CUIStorageDeviceCatalog::CCheckCatalogNodeType check;
            found = check.asEntry(catalog->getNodeAt(catalog->indexOfName(name)));
        });
        return found;
    }
    // Looks at the disk itself, past the catalog, so that a listing and the real files can be
    // checked against each other.
    bool onCard(const std::string& name)
    {
        return std::filesystem::exists(disk.data() + "/PC_CARD/" + name);
    }
    // Throws if the file is missing, so the file must exist when this is called.
    std::uintmax_t sizeOnCard(const std::string& name)
    {
        return std::filesystem::file_size(disk.data() + "/PC_CARD/" + name);
    }

    // Declared first and so destroyed last, after the other members.
    WinTestFolder disk;
    CLog told;
    std::unique_ptr<COwnerCB> owner;
    CUIStorageDeviceCatalog* catalog = nullptr;

private:
    std::unique_ptr<MSGITest::CTestThread> m_win;
};

TEST_F(UICUtilCatalogCardRoadTest, CreateAndWriteThenOverwrite)
{
    onWin([this] { owner->createEntry("c.txt", noChanges()); });
    EXPECT_EQ(told.take(), Lines{"writer c.txt"});
    EXPECT_TRUE(owner->written);
    EXPECT_TRUE(onCard("c.txt"));
    EXPECT_EQ(listed(), (Lines{"a.txt", "b.txt", "c.txt"}));

    const SDDI::CEntryHandle a = listedEntry("a.txt");
    ASSERT_FALSE(a.isNull());
    owner->written = false;
    onWin([&] { owner->overwriteEntry(a, noChanges()); });
    EXPECT_EQ(told.take(), Lines{"writer a.txt"});
    EXPECT_TRUE(owner->written);
    // The note's text alone, "stitches of a.txt", has 17 characters, against the single "A" from
    // the set-up.
    EXPECT_GT(sizeOnCard("a.txt"), 1U) << "the note replaced the one byte";
    onWin([this] {
        EXPECT_STREQ(catalog->getCurrentStateName(), "CUIStorageDeviceCatalog_idleCatalog");
    });
}

TEST_F(UICUtilCatalogCardRoadTest, DeleteOneThenAll)
{
    onWin([this] { owner->deleteEntry("a.txt"); });
    EXPECT_EQ(told.take(), Lines{"success"});
    EXPECT_FALSE(onCard("a.txt"));
    EXPECT_EQ(listed(), Lines{"b.txt"});

    // Put on the card without a request to the catalog, hence the refresh before everything is
    // deleted.
    disk.write("AppData/PC_CARD/c.txt", "C");
    onWin([this] { catalog->refreshListing(); });
    onWin([this] { owner->deleteAllEntries(); });
    // One "success" answers the whole request, not one for each entry.
    EXPECT_EQ(told.take(), Lines{"success"});
    EXPECT_FALSE(onCard("b.txt"));
    EXPECT_EQ(listed(), Lines{});
}

TEST_F(UICUtilCatalogCardRoadTest, AUniqueNameIsOneNoFileCarries)
{
    disk.write("AppData/PC_CARD/a1", "x");
    onWin([this] { owner->makeUniqueEntryName(); });
    const Lines names = told.take();
    ASSERT_EQ(names.size(), 1U);
    // rfind with position 0 tests for a prefix. The name follows the five characters of "name ",
    // so "name a7" would yield "a7"; an answer of "a1" would fail below, as that file exists.
    EXPECT_EQ(names[0].rfind("name a", 0), 0U) << names[0];
    EXPECT_FALSE(onCard(names[0].substr(5)));
}

} // namespace

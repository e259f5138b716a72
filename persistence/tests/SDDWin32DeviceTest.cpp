/*
 * Exercises the two card devices, the plain PC_CARD and the design-filtering EBY_PC_CARD, against
 * real folders on the host's disk. A test lays out files under the AppData folder, builds a
 * device, sends it a request with a CAnswer as the callback, and then compares the one recorded
 * answer with what the disk holds. Most checks go through the listing, entryNamed and folderNamed
 * helpers, which ask the folder handle again at each call and so see changes made on disk in
 * between. The last test goes another way: it starts both devices through their start-up function
 * and reaches them by name, with settle() between request and result.
 */
#include "cmake/TestSourceRoot.h"
#include "parameters/PARI/CParameter.h"
#include "parameters/PARI/CVariant.h"
#include "parameters/PARI/EParameterId.h"
#include "parameters/PARI/EParameterLayer.h"
#include "persistence/FSAI/IAbstractFactory.h"
#include "persistence/FSAWin32/CFileAccessFactory.h"
#include "persistence/PCC/CCatalogEntry.h"
#include "persistence/PCC/CCatalogFolder.h"
#include "persistence/SDDI/CNodePropertySet.h"
#include "persistence/SDDI/ILogicDeviceClientCB.h"
#include "persistence/SDDWin32/CWin32DeviceReader.h"
#include "persistence/SDDWin32/CWin32DeviceWriter.h"
#include "persistence/SDDWin32/CWin32FsDevice.h"
#include "persistence/SDDWin32/CWin32FsNodeFactory.h"
#include "persistence/tests/SDDTestTools.h"
#include "platform/win/tests/WinTestFolder.h"
#include "runtime/OSSWin32/COSServiceMGR.h"
#include "serialisation/BTI/CByteArray.h"
#include "serialisation/SERI/IInputStreamer.h"
#include "serialisation/SERI/IOutputStreamer.h"
#include "serialisation/SERI/ISerializable.h"
#include "serialisation/tests/SERIFileContainerFake.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace sddwin32test
{

// Keeps the one answer a request gave, as "kind" plus what came with it.
class CAnswer : public SDDI::ILogicDeviceClientCB
{
public:
    void logicDeviceCatalogChanged(const SDDI::CFolderHandle&) override
    {
        kinds.push_back("changed");
    }
    void logicDeviceError() override { kinds.push_back("error"); }
    void logicDeviceReceiveEntry(const SDDI::CEntryHandle& e) override
    {
        kinds.push_back("entry");
        entry = e;
    }
    void logicDeviceReceiveEntryName(const std::string& n) override
    {
        kinds.push_back("name");
        name = n;
    }
    void logicDeviceReceiveFolder(const SDDI::CFolderHandle& f) override
    {
        kinds.push_back("folder");
        folder = f;
    }
    void logicDeviceReceiveReader(const SDDI::CReaderHandle& r) override
    {
        kinds.push_back("reader");
        reader = r;
    }
    void logicDeviceReceiveWriter(const SDDI::CWriterHandle& w) override
    {
        kinds.push_back("writer");
        writer = w;
    }
    void logicDeviceSuccess() override { kinds.push_back("success"); }

    // The single answer; anything else fails the test.
    std::string only() const
    {
        // No expected kind can equal the count text: no answer gives "answers: 0", and "entry"
        // followed by "success" gives "answers: 2". A test comparing with "entry" therefore fails
        // on a missing or a doubled answer, and the message shows how many came.
        return kinds.size() == 1 ? kinds.front() : "answers: " + std::to_string(kinds.size());
    }

    // In order of arrival and never cleared, so an object serves one request; a second request on
    // the same object would make only() report 2.
    std::vector<std::string> kinds;
    // The payload fields stay null or empty unless the matching answer came, so check only() with
    // an ASSERT before dereferencing one of them.
    SDDI::CEntryHandle entry;
    SDDI::CFolderHandle folder;
    SDDI::CReaderHandle reader;
    SDDI::CWriterHandle writer;
    std::string name;
};

// A plain object stream: one string.
class CNote : public SERI::ISerializable
{
public:
    explicit CNote(std::string text = "") : text(std::move(text)) {}
    // Reads back the single string that write() puts out; the two must stay in step or the round
    // trips in the tests break.
    void read(SERI::IInputStreamer& streamer) override { streamer.read(text); }
    const char* getName() const override { return "Note"; }
    void write(SERI::IOutputStreamer& streamer) override { streamer.write(text); }

    std::string text;
};

// While it lives, no file of the process can grow beyond a few bytes: writes fail as on a
// full card.
class CFullCard
{
public:
    CFullCard()
    {
        // Must come before the limit is lowered: the default action of SIGXFSZ ends the process,
        // while with the signal ignored the write just fails with EFBIG.
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        ::getrlimit(RLIMIT_FSIZE, &m_old);
        struct rlimit small = m_old;
        // Only the soft limit drops. The hard limit stays as it was, so the destructor may raise
        // the soft one again without special rights.
        small.rlim_cur = 64;
        ::setrlimit(RLIMIT_FSIZE, &small);
    }
    ~CFullCard()
    {
        ::setrlimit(RLIMIT_FSIZE, &m_old);
        // Reverse order of the constructor: the limit is lifted first, so no write can meet the
        // small limit with the old handler back in place.
        std::signal(SIGXFSZ, m_oldHandler);
    }

private:
    // The limit belongs to the whole process, not to one file or thread, so keep the object's
    // scope as narrow as the write that has to fail.
    struct rlimit m_old = {};
    void (*m_oldHandler)(int) = nullptr;
};

} // namespace sddwin32test

using sddwin32test::CAnswer;
using sddwin32test::CFullCard;
using sddwin32test::CNote;

// Gives each test its own disk folder and file access factory; the devices themselves are built in
// the tests, because when they are built matters.
class SDDWin32Device : public ::testing::Test
{
protected:
    void SetUp() override
    {
        OSSWin32::COSServiceMGR::installDefault();
        // The factory is a process-wide instance; TearDown deletes it so that the next test
        // installs its own.
        FSAI::IAbstractFactory::setInstance(new FSAWin32::CFileAccessFactory());
    }
    void TearDown() override { FSAI::IAbstractFactory::deleteInstance(); }

    // Files and folders are made before the device, whose probe looks once.
    void file(const std::string& relative, const std::string& content = "x")
    {
        // Takes paths relative to the data folder, as folderOnDisk() does, whereas disk.has() and
        // disk.read() in the tests need the "AppData/" prefix spelled out.
        disk.write("AppData/" + relative, content);
    }
    void folderOnDisk(const std::string& relative)
    {
        std::filesystem::create_directories(disk.data() + "/" + relative);
    }

    static SDDI::CFolderHandle open(SDDWin32::CWin32FsDevice& device)
    {
        CAnswer answer;
        // The answer object is a local that is read right after the call, so these tests rely on
        // the device answering before openCatalog returns.
        device.openCatalog(&answer);
        // An EXPECT does not stop the test: after a wrong answer the returned handle is null, and
        // callers that go on to use it depend on the catalog having opened.
        EXPECT_EQ(answer.only(), "folder");
        return answer.folder;
    }

    // The names a listing shows, folders marked with a trailing "/".
    static std::set<std::string> listing(const SDDI::CFolderHandle& folder)
    {
        // A set makes the comparison independent of the order in which the folder or the host
        // returns the names.
        std::set<std::string> names;
        std::vector<PCC::CCatalogNodeHandle> children;
        folder->getSortedChildren(-1, true, children);
        for (const PCC::CCatalogNodeHandle& node : children)
            names.insert(node->getName() + (node->isEntry() ? "" : "/"));
        return names;
    }

    static SDDI::CEntryHandle entryNamed(const SDDI::CFolderHandle& folder, const std::string& name)
    {
        // The cast gives null both for a name that is not found and for one that belongs to a
        // folder, so a null handle means "no entry of that name".
        return SDDI::CEntryHandle(dynamic_cast<PCC::CCatalogEntry*>(folder->findChild(name)));
    }

    static SDDI::CFolderHandle folderNamed(const SDDI::CFolderHandle& folder,
                                           const std::string& name)
    {
        return SDDI::CFolderHandle(dynamic_cast<PCC::CCatalogFolder*>(folder->findChild(name)));
    }

    // The host folder's own listing, with the card's filter applied.
    std::set<std::string> directory(const std::string& relative, bool designFiles) const
    {
        std::set<std::string> names;
        for (const auto& item : std::filesystem::directory_iterator(disk.data() + "/" + relative))
        {
            const std::string name = item.path().filename().string();
            // Folders pass whatever they are called; the design filter applies to files alone, so
            // "Sub/" shows on both cards.
            if (item.is_directory())
                names.insert(name + "/");
            else if (!designFiles || SDDWin32::CWin32FsNodeFactory::isDesignFileName(name))
                names.insert(name);
        }
        return names;
    }

    // A member of the fixture, so it is built before SetUp and outlives TearDown, and each test
    // starts with a fresh folder.
    WinTestFolder disk;
};

TEST_F(SDDWin32Device, CardListingEqualsTheFilteredDirectoryListing)
{
    for (const char* name :
         {"rose.EXP", "tulip.dst", "tulip.dst.bak", "notes.txt", "rose.inf", "Sub/inner.exp"})
        file(std::string("PC_CARD/") + name);
    // Of these, "tulip.dst.bak" and "x.dst.txt" have the ending in the middle, and ".exp" is an
    // ending with no name before it; none of the three counts as a design.
    for (const char* name : {"rose.EXP", "tulip.dst", "tulip.dst.bak", "x.dst.txt", "lily.Dst",
                             "notes.txt", "rose.inf", ".exp", "Sub/inner.exp"})
        file(std::string("EBY_PC_CARD/") + name);
    folderOnDisk("EBY_PC_CARD/Empty");

    SDDWin32::CWin32FsDevice pcCard("PC_CARD", false);
    SDDWin32::CWin32FsDevice ebyCard("EBY_PC_CARD", true);

    const SDDI::CFolderHandle pcRoot = open(pcCard);
    EXPECT_EQ(pcRoot->getName(), "\\");
    EXPECT_EQ(listing(pcRoot), directory("PC_CARD", false));
    // Five files and "Sub/" make 6. The fixed number keeps the comparison above from passing on
    // two listings that are wrong in the same way.
    EXPECT_EQ(listing(pcRoot).size(), 6U);

    const SDDI::CFolderHandle ebyRoot = open(ebyCard);
    EXPECT_EQ(listing(ebyRoot), directory("EBY_PC_CARD", true));
    // Only a name's ending makes it a design, in any letter case.
    EXPECT_EQ(listing(ebyRoot),
              (std::set<std::string>{"rose.EXP", "tulip.dst", "lily.Dst", "Sub/", "Empty/"}));
    EXPECT_EQ(listing(folderNamed(ebyRoot, "Sub")), directory("EBY_PC_CARD/Sub", true));
    // The file names that reports show have one separator between their parts.
    const SDDI::CEntryHandle inner = entryNamed(folderNamed(ebyRoot, "Sub"), "inner.exp");
    // Asserted rather than expected, since the handle is dereferenced in the next statement.
    ASSERT_FALSE(inner.isNull());
    EXPECT_EQ(SDDWin32::CWin32FsDevice::entryFileName("EBY_PC_CARD", *inner, "inner.exp"),
              "EBY_PC_CARD\\Sub\\inner.exp");
    // The root's own name is already "\", so an entry directly in the root is the case where
    // joining the parts could double the separator.
    EXPECT_EQ(SDDWin32::CWin32FsDevice::entryFileName("EBY_PC_CARD",
                                                      *entryNamed(ebyRoot, "rose.EXP"), "rose.EXP"),
              "EBY_PC_CARD\\rose.EXP");
}

TEST_F(SDDWin32Device, FilesWhoseNamesCouldLeaveTheCardAreNotListed)
{
    file("PC_CARD/plain.txt");
    file("PC_CARD/with:colon");
    // The hex escape ends at the "n", which is no hex digit, so the name holds the control
    // character 7 followed by "name".
    file("PC_CARD/bell\x07name");
    // Two dots in a row are enough to hide a name, even where they are not a path part of their
    // own.
    file("PC_CARD/two..dots");
    SDDWin32::CWin32FsDevice pcCard("PC_CARD", false);
    EXPECT_EQ(listing(open(pcCard)), (std::set<std::string>{"plain.txt"}));
}

TEST_F(SDDWin32Device, MissingFolderAtStartKeepsTheCatalogClosed)
{
    SDDWin32::CWin32FsDevice pcCard("PC_CARD", false);
    // The folder comes after the device, so the device's one look found nothing, and openCatalog
    // answers with an error although the folder exists by then.
    folderOnDisk("PC_CARD");
    CAnswer answer;
    pcCard.openCatalog(&answer);
    EXPECT_EQ(answer.only(), "error");
}

TEST_F(SDDWin32Device, DesignCarriesExactlyItsCompanionColourBytes)
{
    // The values wrap at 256, so i = 37 gives 259 and is stored as 3. The first byte is zero and
    // many are above 127, so a copy that stops at a zero byte or alters high bytes would not
    // compare equal.
    std::string colours(120, '\0');
    for (size_t i = 0; i < colours.size(); ++i)
        colours[i] = static_cast<char>(i * 7);
    file("EBY_PC_CARD/rose.exp", "design");
    file("EBY_PC_CARD/rose.inf", colours);
    // The design's ending is in upper case and its companion's in lower case. The companion is
    // empty, which must count as no colours and not as a fault.
    file("EBY_PC_CARD/EMPTY.DST", "design");
    file("EBY_PC_CARD/EMPTY.inf", "");
    file("EBY_PC_CARD/lonely.exp", "design");
    file("EBY_PC_CARD/huge.exp", "design");
    file("EBY_PC_CARD/huge.inf", std::string(70000, 'c'));
    SERIFilesTest::reports().clear();
    SDDWin32::CWin32FsDevice ebyCard("EBY_PC_CARD", true);
    const SDDI::CFolderHandle root = open(ebyCard);
    // The four designs; their .inf companions are not listed as entries.
    EXPECT_EQ(listing(root).size(), 4u);
    EXPECT_TRUE(SERIFilesTest::reports().format.empty()) << "listing reads no companion";

    const PARI::CParameterPtr carried =
        entryNamed(root, "rose.exp")->getProperty(PARI::EBY_DESIGN_COLOR_INFORMATION);
    ASSERT_FALSE(carried.isNull());
    const BTI::CByteArray* bytes = carried->getValue(PARI::TEMP, true)->getByteArray();
    ASSERT_NE(bytes, nullptr);
    // Built from pointer and size, because the data contains zero bytes and cannot be treated as a
    // C string.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes->getData()), bytes->getSize()),
              colours);

    // One design each for an empty, an absent and an oversized companion; all three yield a null
    // property rather than an empty one.
    for (const char* without : {"EMPTY.DST", "lonely.exp", "huge.exp"})
        EXPECT_TRUE(
            entryNamed(root, without)->getProperty(PARI::EBY_DESIGN_COLOR_INFORMATION).isNull())
            << without;
    // Only the companion over what the property holds is a fault of the data, and it is said
    // when the colours are asked for.
    const std::vector<std::string>& said = SERIFilesTest::reports().format;
    ASSERT_FALSE(said.empty());
    // The report may be made more than once, but each one must be about huge.inf, which also shows
    // that the empty and the absent companion were passed over silently.
    for (const std::string& report : said)
        EXPECT_EQ(report, "colour information EBY_PC_CARD\\huge.inf of 70000 bytes refused, more "
                          "than 65535: the design keeps its own colours");
}

// A card of hundreds of oversized companions floods nobody, however often it is listed: a
// listing reads no companion, and a design's refusal is said when its colours are asked for.
TEST_F(SDDWin32Device, OversizedCompanionsOfAListingAreSaidOnlyForTheDesignAskedFor)
{
    constexpr int DESIGNS = 600;
    const std::string oversized(70000, 'c');
    for (int i = 0; i < DESIGNS; ++i)
    {
        char name[16];
        // Three digits with leading zeros keep the 600 names distinct, from "d000" to "d599", and
        // well within the 16-byte buffer.
        std::snprintf(name, sizeof name, "d%03d", i);
        file(std::string("EBY_PC_CARD/") + name + ".dst", "design");
        file(std::string("EBY_PC_CARD/") + name + ".inf", oversized);
    }
    SDDWin32::CWin32FsDevice ebyCard("EBY_PC_CARD", true);
    SERIFilesTest::reports().clear();
    SDDI::CFolderHandle root;
    // The catalog is opened again in each round, so a report per companion and listing would come
    // to 6000.
    for (int round = 0; round < 10; ++round)
    {
        root = open(ebyCard);
        ASSERT_FALSE(root.isNull());
        EXPECT_EQ(listing(root).size(), static_cast<size_t>(DESIGNS));
    }
    EXPECT_TRUE(SERIFilesTest::reports().format.empty()) << "listings read no companion";
    EXPECT_TRUE(
        entryNamed(root, "d123.dst")->getProperty(PARI::EBY_DESIGN_COLOR_INFORMATION).isNull());
    const std::vector<std::string>& said = SERIFilesTest::reports().format;
    ASSERT_FALSE(said.empty());
    // Naming d123.inf in full proves that asking one design for its colours does not read the
    // companions of the other 599.
    for (const std::string& report : said)
        EXPECT_EQ(report, "colour information EBY_PC_CARD\\d123.inf of 70000 bytes refused, more "
                          "than 65535: the design keeps its own colours");
}

TEST_F(SDDWin32Device, DeletingAFolderThatIsNotEmptyIsAnError)
{
    file("PC_CARD/Full/keep.txt");
    folderOnDisk("PC_CARD/Empty");
    SDDWin32::CWin32FsDevice pcCard("PC_CARD", false);
    const SDDI::CFolderHandle root = open(pcCard);

    CAnswer refused;
    pcCard.deleteFolder("Full", root, &refused);
    EXPECT_EQ(refused.only(), "error");
    EXPECT_TRUE(disk.has("AppData/PC_CARD/Full/keep.txt"));

    CAnswer removed;
    pcCard.deleteFolder("Empty", root, &removed);
    ASSERT_EQ(removed.only(), "folder");
    // The answer carries the parent folder, the very object passed in, and not the folder that was
    // removed.
    EXPECT_EQ(removed.folder.get(), root.get());
    EXPECT_EQ(listing(root), (std::set<std::string>{"Full/"}));
}

// A failed deletion used to freeze the folder's listing until a later deletion succeeded.
TEST_F(SDDWin32Device, ListingIsReadAfreshEvenAfterAFailedDeletion)
{
    file("PC_CARD/a.txt");
    SDDWin32::CWin32FsDevice pcCard("PC_CARD", false);
    const SDDI::CFolderHandle root = open(pcCard);
    EXPECT_EQ(listing(root), (std::set<std::string>{"a.txt"}));

    CAnswer failed;
    pcCard.deleteEntry("missing.txt", root, &failed);
    EXPECT_EQ(failed.only(), "error");
    // Written after the failed deletion, through the disk and not the device, so it can show up
    // only if the folder is read again.
    file("PC_CARD/b.txt");
    EXPECT_EQ(listing(root), (std::set<std::string>{"a.txt", "b.txt"}));

    CAnswer deleted;
    // The file is "a.txt": names are matched without regard to letter case when deleting.
    pcCard.deleteEntry("A.TXT", root, &deleted);
    EXPECT_EQ(deleted.only(), "success");
    EXPECT_EQ(listing(root), (std::set<std::string>{"b.txt"}));
}

TEST_F(SDDWin32Device, NamesWithSeparatorsOrClimbingAreRefusedBeforeAnyPath)
{
    file("outside.txt");
    file("PC_CARD/Sub/inner.txt");
    folderOnDisk("PC_CARD/Sub/Keep");
    SDDWin32::CWin32FsDevice pcCard("PC_CARD", false);
    const SDDI::CFolderHandle root = open(pcCard);
    const SDDI::CFolderHandle sub = folderNamed(root, "Sub");
    ASSERT_FALSE(sub.isNull());

    // Both separators, a bare "..", a colon with and without a path, a control character and the
    // empty name. "Sub/Keep" and "Sub\inner.txt" name things that exist, so it is the form of the
    // name that gets them refused.
    for (const char* name : {"..\\outside.txt", "../outside.txt", "..", "Sub\\inner.txt",
                             "Sub/Keep", "V:x", "C:\\outside.txt", "a\tb", ""})
    {
        SCOPED_TRACE(name);
        // New objects for each name, because only() counts all answers an object has ever
        // received.
        CAnswer entry, folder, deleteEntry, deleteFolder;
        pcCard.createEntry(name, SDDI::CNodePropertySetHandle(), root, &entry);
        EXPECT_EQ(entry.only(), "error");
        pcCard.createFolder(name, root, &folder);
        EXPECT_EQ(folder.only(), "error");
        pcCard.deleteEntry(name, sub, &deleteEntry);
        EXPECT_EQ(deleteEntry.only(), "error");
        pcCard.deleteFolder(name, root, &deleteFolder);
        EXPECT_EQ(deleteFolder.only(), "error");
    }
    // An error answer alone would not prove that nothing was touched, so the targets are looked up
    // on disk, and the root's listing shows that nothing was created there.
    EXPECT_TRUE(disk.has("AppData/outside.txt"));
    EXPECT_TRUE(disk.has("AppData/PC_CARD/Sub/inner.txt"));
    EXPECT_TRUE(disk.has("AppData/PC_CARD/Sub/Keep"));
    EXPECT_EQ(listing(root), (std::set<std::string>{"Sub/"}));
}

TEST_F(SDDWin32Device, UniqueNamesComeFromTheFolderItself)
{
    // "a1" and "A2" are both taken, as letter case does not count, so the plain card offers "a3".
    file("PC_CARD/a1");
    file("PC_CARD/A2");
    // The next number is found by passing over 1, taken by "a1.EXP", and 2, taken by a companion
    // alone, since a new "a2.exp" would pick up the colours in "a2.inf". "a3.exp.bak" is neither
    // design nor companion, so the result is "a3.exp".
    file("EBY_PC_CARD/a1.EXP");
    file("EBY_PC_CARD/a2.inf");
    file("EBY_PC_CARD/a3.exp.bak");
    file("EBY_PC_CARD/Sub/a1.exp");
    // In Sub the numbers 1 and 4 are taken and the first gap wins, giving "a2.exp" rather than
    // "a5.exp".
    file("EBY_PC_CARD/Sub/a4.exp");
    SDDWin32::CWin32FsDevice pcCard("PC_CARD", false);
    SDDWin32::CWin32FsDevice ebyCard("EBY_PC_CARD", true);

    struct Case
    {
        SDDWin32::CWin32FsDevice* device;
        // An empty string stands for the card's root; otherwise the name of a folder directly
        // below it.
        const char* folder;
        const char* expected;
    };
    const SDDI::CFolderHandle pcRoot = open(pcCard);
    // The listing of a filtered catalog hides every entry; the name is still checked against
    // the files.
    CAnswer filtered;
    SDDI::CNodePropertySet readOnly;
    readOnly.addParameter(PARI::CParameterPtr(
        new PARI::CParameter(PARI::TAV_CATALOG_IS_READ_ONLY, new PARI::CVariant(true))));
    ebyCard.openCatalogPF(&readOnly, &filtered);
    ASSERT_EQ(filtered.only(), "folder");
    // Folders stay in a filtered listing; just the entries are gone.
    EXPECT_EQ(listing(filtered.folder), (std::set<std::string>{"Sub/"}));

    for (const Case& c :
         {Case{&pcCard, "", "a3"}, Case{&ebyCard, "", "a3.exp"}, Case{&ebyCard, "Sub", "a2.exp"}})
    {
        SCOPED_TRACE(c.expected);
        const SDDI::CFolderHandle root = c.device == &pcCard ? pcRoot : filtered.folder;
        const SDDI::CFolderHandle folder = *c.folder == '\0' ? root : folderNamed(root, c.folder);
        CAnswer answer;
        c.device->makeUniqueName(folder, &answer);
        ASSERT_EQ(answer.only(), "name");
        EXPECT_EQ(answer.name, c.expected);
    }
}

TEST_F(SDDWin32Device, CreatedEntryIsListedOnceWrittenAndReadsBack)
{
    folderOnDisk("EBY_PC_CARD/Sub");
    SDDWin32::CWin32FsDevice ebyCard("EBY_PC_CARD", true);
    const SDDI::CFolderHandle root = open(ebyCard);
    const SDDI::CFolderHandle sub = folderNamed(root, "Sub");

    CAnswer created;
    ebyCard.createEntry("star.exp", SDDI::CNodePropertySetHandle(), sub, &created);
    ASSERT_EQ(created.only(), "entry");
    // Creating an entry answers with a handle but puts no file on the card; the file appears with
    // the first successful write.
    EXPECT_TRUE(listing(sub).empty());

    CAnswer opened;
    ebyCard.openWriter(created.entry, &opened);
    ASSERT_EQ(opened.only(), "writer");
    CNote note("five stars");
    EXPECT_TRUE(opened.writer->writeObject(&note));
    EXPECT_TRUE(disk.has("AppData/EBY_PC_CARD/Sub/star.exp"));
    EXPECT_EQ(listing(sub), (std::set<std::string>{"star.exp"}));

    CAnswer reading;
    ebyCard.openReader(entryNamed(sub, "star.exp"), &reading);
    ASSERT_EQ(reading.only(), "reader");
    CNote back;
    EXPECT_TRUE(reading.reader->readObject(&back));
    EXPECT_EQ(back.text, "five stars");

    CAnswer missing;
    // Opening a reader succeeds while the file is there; the file is then removed, and the failure
    // shows only when the object is read. A reader in hand is thus no promise that the data can be
    // read.
    ebyCard.openReader(created.entry, &missing);
    ASSERT_EQ(missing.only(), "reader");
    std::filesystem::remove(disk.data() + "/EBY_PC_CARD/Sub/star.exp");
    EXPECT_FALSE(missing.reader->readObject(&back));

    CAnswer none;
    ebyCard.openWriter(SDDI::CEntryHandle(), &none);
    EXPECT_EQ(none.only(), "error");
}

TEST_F(SDDWin32Device, SavingOverAnEntryKeepsTheOldDataWhenTheNewCannotBeWritten)
{
    folderOnDisk("PC_CARD");
    SDDWin32::CWin32FsDevice pcCard("PC_CARD", false);
    const SDDI::CFolderHandle root = open(pcCard);
    CAnswer created;
    pcCard.createEntry("keep.bin", SDDI::CNodePropertySetHandle(), root, &created);
    CAnswer opened;
    pcCard.openWriter(created.entry, &opened);
    ASSERT_EQ(opened.only(), "writer");

    CNote first("first version");
    ASSERT_TRUE(opened.writer->writeObject(&first));
    // The raw bytes of the file, so that the check after the failed write notices any change, not
    // just an unreadable object.
    const std::string stored = disk.read("AppData/PC_CARD/keep.bin");

    {
        // The braces end the limit before the checks and the second write, which need normal file
        // access again.
        CFullCard full;
        CNote tooLong(std::string(5000, 'z'));
        EXPECT_FALSE(opened.writer->writeObject(&tooLong));
    }
    EXPECT_EQ(disk.read("AppData/PC_CARD/keep.bin"), stored);
    // Also shows that the failed write left no additional file behind in the folder.
    EXPECT_EQ(listing(root), (std::set<std::string>{"keep.bin"}));

    CNote second("second version");
    // The same writer is used again on purpose of the check: a failed write must not make it
    // unusable.
    EXPECT_TRUE(opened.writer->writeObject(&second));
    EXPECT_EQ(listing(root), (std::set<std::string>{"keep.bin"}));
    CAnswer reading;
    pcCard.openReader(entryNamed(root, "keep.bin"), &reading);
    CNote back;
    EXPECT_TRUE(reading.reader->readObject(&back));
    EXPECT_EQ(back.text, "second version");
}

TEST_F(SDDWin32Device, DiscardingAnEntrysDataDeletesItsFile)
{
    file("PC_CARD/Sub/old.txt");
    SDDWin32::CWin32FsDevice pcCard("PC_CARD", false);
    const SDDI::CFolderHandle sub = folderNamed(open(pcCard), "Sub");
    SDDI::CNodePropertySetHandle changes(new SDDI::CNodePropertySet());
    changes->addParameter(PARI::CParameterPtr(
        new PARI::CParameter(PARI::TAV_CATALOG_IS_READ_ONLY, new PARI::CVariant(false))));

    CAnswer answer;
    // The third argument, true, asks for the data to be discarded. The entry is still the answer,
    // with its name intact, although its file is gone.
    pcCard.changeCatalogEntry(entryNamed(sub, "old.txt"), changes, true, &answer);
    ASSERT_EQ(answer.only(), "entry");
    EXPECT_EQ(answer.entry->getName(), "old.txt");
    EXPECT_FALSE(disk.has("AppData/PC_CARD/Sub/old.txt"));

    SDDI::CNodePropertySetHandle rename(new SDDI::CNodePropertySet());
    rename->addParameter(PARI::CParameterPtr(
        new PARI::CParameter(PARI::TAV_CATALOG_NODE_NAME, new PARI::CVariant("new.txt"))));
    file("PC_CARD/Sub/other.txt");
    CAnswer renamed;
    // Here the data is to be kept and the only change is a new name, which this device answers
    // with an error.
    pcCard.changeCatalogEntry(entryNamed(sub, "other.txt"), rename, false, &renamed);
    EXPECT_EQ(renamed.only(), "error");
}

TEST_F(SDDWin32Device, SpaceIsTheCurrentFoldersDrive)
{
    folderOnDisk("PC_CARD");
    SDDWin32::CWin32FsDevice pcCard("PC_CARD", false);
    EXPECT_GT(pcCard.getFreeSpace(), 0.0F);
    EXPECT_GE(pcCard.getTotalSpace(), pcCard.getFreeSpace());
    EXPECT_EQ(pcCard.getCapacity(), pcCard.getTotalSpace());
}

TEST_F(SDDWin32Device, FreshDataFolderListsBothCards)
{
    const char* source = t52test::sourceRoot();
    ASSERT_NE(source, nullptr);
    // The folders are copied from the source tree before the devices are built, so this test must
    // follow any change to the data delivered there.
    for (const char* card : {"PC_CARD", "EBY_PC_CARD"})
        std::filesystem::copy(std::string(source) + "/data/" + card, disk.data() + "/" + card,
                              std::filesystem::copy_options::recursive);
    SDDWin32::CWin32FsDevice pcCard("PC_CARD", false);
    SDDWin32::CWin32FsDevice ebyCard("EBY_PC_CARD", true);
    EXPECT_EQ(listing(open(pcCard)), (std::set<std::string>{"ReadMe.txt", "Backup/"}));
    EXPECT_EQ(listing(open(ebyCard)), (std::set<std::string>{"Designs/"}));
}

// The start-up's devices, reached by name through the storage device manager on its thread.
class SDDWin32StartUp : public sddtest::CDeviceMGRFixture
{
protected:
    void SetUp() override
    {
        // Only EBY_PC_CARD gets a folder; PC_CARD stays absent, which is what makes its catalog
        // answer with an error in the test below.
        disk.write("AppData/EBY_PC_CARD/rose.exp", "design");
        disk.write("AppData/EBY_PC_CARD/notes.txt", "text");
        sddtest::CDeviceMGRFixture::SetUp();
        FSAI::IAbstractFactory::setInstance(new FSAWin32::CFileAccessFactory());
    }
    void TearDown() override
    {
        // The device manager's fixture is taken down first and the file access factory last, the
        // reverse of SetUp.
        sddtest::CDeviceMGRFixture::TearDown();
        FSAI::IAbstractFactory::deleteInstance();
    }

    WinTestFolder disk;
};

TEST_F(SDDWin32StartUp, BothCardsAreRegisteredByNameAndServeTheirFolders)
{
    SDDWin32::createDevices();
    // Requests are carried out on the manager's thread, so each batch needs a settle() before its
    // results are looked at.
    settle();
    ASSERT_NE(SDDWin32::CWin32FsDevice::getPcCard(), nullptr);

    SDDI::ILogicDevice* pcCard = lookUp("PC_CARD");
    SDDI::ILogicDevice* ebyCard = lookUp("EBY_PC_CARD");
    ASSERT_NE(pcCard, nullptr);
    ASSERT_NE(ebyCard, nullptr);

    sddtest::CClientCB pcAnswer("pc", log);
    sddtest::CClientCB ebyAnswer("eby", log);
    pcCard->openCatalog(&pcAnswer);
    ebyCard->openCatalog(&ebyAnswer);
    settle();
    // Both answers go into one log under their own prefix, and the expected list also fixes their
    // order as the order of the requests.
    EXPECT_EQ(log.take(), (std::vector<std::string>{"pc:error", "eby:folder \\"}));
    ASSERT_FALSE(ebyAnswer.lastFolder.isNull());
    // Two files are on the card, but notes.txt is no design, which leaves rose.exp as the one
    // child.
    EXPECT_EQ(ebyAnswer.lastFolder->getChildCount(), 1U);
    EXPECT_NE(ebyAnswer.lastFolder->findChild("rose.exp"), nullptr);
    // Lets go of the folder before the devices are destroyed, so the test holds no part of the
    // catalog beyond the device's life.
    ebyAnswer.lastFolder.reset();

    SDDWin32::destroyDevices();
    settle();
    EXPECT_EQ(SDDWin32::CWin32FsDevice::getPcCard(), nullptr);
}

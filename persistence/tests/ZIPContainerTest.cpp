// ZIP archives as file containers of the serialisation layer: member paths, listings, the
// handler's containers, failures, and readers that neither block other archives nor depend on
// their container staying open.
#include "persistence/FSAI/IAbstractFactory.h"
#include "persistence/FSAWin32/CFileAccessFactory.h"
#include "persistence/PLA/CZIPFileContainer.h"
#include "persistence/PLA/CZIPFileHandler.h"
#include "persistence/PLA/CZIPImport.h"
#include "persistence/tests/ZIPTestTools.h"
#include "platform/win/tests/WinFileFaults.h"
#include "platform/win/tests/WinTestFolder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <thread>

using PLA::CZIPFileContainer;
using PLA::CZIPFileHandler;
using SERI::IFileContainer;

namespace
{

// Collects what is left in a reader. It begins at the reader's current position, so tests that
// have read some bytes already put those in front of the result. A null reader gives an empty
// string, which is how a member that did not open shows up in readMember.
std::string containerReadAll(RcPtr<FSAI::IReader>& reader)
{
    std::string out;
    char buffer[3000];
    while (!reader.isNull() && reader->isOk())
    {
        const int count = reader->read(buffer, sizeof buffer);
        // A count of 0 or less ends the loop even while isOk still holds, so neither the end of
        // the data nor a failed read can make it spin.
        if (count <= 0)
            break;
        // Appending by count rather than as a C string keeps zero bytes, which the noise members
        // may contain.
        out.append(buffer, static_cast<size_t>(count));
    }
    return out;
}

// Every test starts with two archives in a data folder of its own, a file access factory and a
// registered handler. The tests then mostly go through IFileContainer::CFactory, as users of the
// containers do. The import tests further down build on the same fixture.
class ZIPContainerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The file access factory is process-wide, so it is set before the handler exists and
        // before any archive is opened, and TearDown removes it again.
        FSAI::IAbstractFactory::setInstance(new FSAWin32::CFileAccessFactory());
        m_handler = std::make_unique<CZIPFileHandler>();
        // 5017 characters (8 + 5000 + 9), more than the 3000-byte buffer of containerReadAll, so
        // reading this member takes at least two reads.
        m_script = "<script>" + std::string(5000, 's') + "</script>";
        // The stored name is in capitals while the tests also ask in small letters. b.xml.bak is
        // there to show that the pattern *.xml does not take it.
        makeArchive("scripts.zip", {{"_ACTION_X.XML", m_script},
                                    {"b.xml", "<b/>"},
                                    {"b.xml.bak", "old"},
                                    {"ui_one.png", "png"}});
        makeArchive("other.zip", {{"readme.txt", ziptest::noise(300000, 9)}});
    }
    void TearDown() override
    {
        // The handler goes first, while the factory it was created under still exists. The reverse
        // order would leave a live handler without file access.
        m_handler.reset();
        FSAI::IAbstractFactory::deleteInstance();
    }

    // A deflated archive in the data folder (or below it), made by python3's zipfile.
    void makeArchive(const std::string& relative,
                     const std::vector<std::pair<std::string, std::string>>& members)
    {
        // The script takes the archive's path as its argument and opens it with 'w', so calling
        // this again for an existing archive replaces it whole. Tests rely on that to change an
        // archive behind an open container.
        std::string script = "import zipfile, sys\nwith zipfile.ZipFile(sys.argv[1], 'w', "
                             "zipfile.ZIP_DEFLATED) as z:\n";
        for (const auto& [name, content] : members)
        {
            // Member files and the script lie in the root, outside the data folder, so only the
            // finished archive appears where containers look for it.
            ziptest::writeFile(m_folder.root + "/members/" + name, content);
            script += "    z.write(" + pyText(m_folder.root + "/members/" + name) + ", " +
                      pyText(name) + ")\n";
        }
        // Keeps the body of the with statement valid Python when there are no members.
        script += "    pass\n";
        ziptest::writeFile(m_folder.root + "/make.py", script);
        // Names such as PC_CARD/AppData/x.zip need their folders made first, since zipfile does
        // not create them.
        std::filesystem::create_directories(
            std::filesystem::path(m_folder.data() + "/" + relative).parent_path());
        ziptest::run(ziptest::python() + " " + ziptest::shellQuote(m_folder.root + "/make.py") +
                     " " + ziptest::shellQuote(m_folder.data() + "/" + relative));
    }
    static std::string pyText(const std::string& text) { return "'" + text + "'"; }

    std::string readMember(const std::string& path)
    {
        // The container is reached only inside the factory, so the reader is all that the caller
        // holds. When the archive or the member is missing, the reader stays null and the result
        // is empty.
        RcPtr<FSAI::IReader> reader;
        IFileContainer::CFactory::getInstance().openMember(reader, path);
        return containerReadAll(reader);
    }

    // Members are destroyed in reverse order, so the services outlive the folder and the folder
    // outlives the handler. TearDown has already reset the handler by then.
    ziptest::COSServices m_services;
    WinTestFolder m_folder;
    std::unique_ptr<CZIPFileHandler> m_handler;
    std::string m_script;
};

TEST_F(ZIPContainerTest, MemberPathsOpenMembersInAnyLetterCase)
{
    EXPECT_EQ(readMember("scripts.zip|_action_x.xml"), m_script);
    EXPECT_EQ(readMember("scripts.zip|_ACTION_X.XML"), m_script);
    // The file on disk is scripts.zip, so the archive's name is matched without regard to case as
    // well, not just the member's.
    EXPECT_EQ(readMember("SCRIPTS.ZIP|b.xml"), "<b/>");
    // Only the first bar separates archive and member. A further one is dropped from the member's
    // name, so b.x|ml finds b.xml.
    EXPECT_EQ(readMember("scripts.zip|b.x|ml"), "<b/>");
    EXPECT_EQ(readMember(m_folder.data() + "/scripts.zip|b.xml"), "<b/>");
    EXPECT_EQ(readMember("other.zip|readme.txt"), ziptest::noise(300000, 9));

    RcPtr<FSAI::IReader> reader;
    IFileContainer::CFactory::getInstance().openMember(reader, "scripts.zip|missing.xml");
    EXPECT_TRUE(reader.isNull());
    IFileContainer::CFactory::getInstance().openMember(reader, "absent.zip|b.xml");
    EXPECT_TRUE(reader.isNull());
}

TEST_F(ZIPContainerTest, ContainerFindsAndListsItsMembers)
{
    RcPtr<IFileContainer> container;
    IFileContainer::CFactory::getInstance().openContainer(container, "scripts.zip");
    ASSERT_FALSE(container.isNull());
    // findMember answers the uncompressed size, here 5017, and 0 for a name it does not find.
    EXPECT_EQ(container->findMember("_Action_X.xml"), static_cast<int>(m_script.size()));
    EXPECT_EQ(container->findMember("nothing"), 0);

    RcHandle<FSAI::IFileEnumerator> members;
    container->createFileEnumerator(members, "*.xml");
    ASSERT_FALSE(members.isNull());
    std::vector<std::string> names;
    while (members->hasMore())
    {
        const FSAI::CFileInfo info = members->getNext();
        EXPECT_EQ(info.getFlags(), FSAI::CFileInfo::eFlagReadOnly);
        names.push_back(info.getName() + " " + std::to_string(info.getSize()));
    }
    // The order is part of the expectation: names come lower-cased and sorted by byte, and '_'
    // (0x5f) stands before 'b' (0x62). b.xml has the 4 bytes of "<b/>".
    EXPECT_EQ(names, (std::vector<std::string>{"_action_x.xml " + std::to_string(m_script.size()),
                                               "b.xml 4"}));
    // Asking past the end is allowed and yields an entry without a name.
    EXPECT_EQ(members->getNext().getName(), "");
}

TEST_F(ZIPContainerTest, MissingOrDamagedArchivesDoNotOpen)
{
    // The 27 bytes start with the signature of an end record and are longer than the 22 such a
    // record needs, so finding the signature is not enough: the fields behind it are plain text
    // and have to be rejected.
    ziptest::writeFile(m_folder.data() + "/broken.zip", "PK\x05\x06 this is not an archive");
    RcPtr<IFileContainer> container;
    IFileContainer::CFactory::getInstance().openContainer(container, "missing.zip");
    EXPECT_TRUE(container.isNull());
    IFileContainer::CFactory::getInstance().openContainer(container, "broken.zip");
    EXPECT_TRUE(container.isNull());

    // Made directly because the factory hands out no container on failure, and so no error text
    // either. A container whose open failed must still answer its other calls: nothing found, no
    // enumerator.
    CZIPFileContainer direct("broken.zip");
    EXPECT_FALSE(direct.open());
    EXPECT_NE(direct.getError().find("ZIP archive 'broken.zip'"), std::string::npos)
        << direct.getError();
    EXPECT_EQ(direct.findMember("x"), 0);
    RcHandle<FSAI::IFileEnumerator> members;
    direct.createFileEnumerator(members, "*");
    EXPECT_TRUE(members.isNull());
}

TEST_F(ZIPContainerTest, ReaderLivesOnAfterItsContainerCloses)
{
    RcPtr<FSAI::IReader> reader;
    IFileContainer::CFactory::getInstance().openMember(reader, "other.zip|readme.txt");
    ASSERT_FALSE(reader.isNull());
    char head[1000];
    ASSERT_EQ(reader->read(head, sizeof head), 1000);
    // At this point 299,000 of the 300,000 bytes are unread. The reader must go on from byte 1000
    // with what it holds itself, not with anything the closed container owned.
    IFileContainer::CFactory::getInstance().closeContainer("");
    std::string all(head, sizeof head);
    all += containerReadAll(reader);
    EXPECT_TRUE(all == ziptest::noise(300000, 9));
    // Closed, the container opens again at its next use.
    EXPECT_EQ(readMember("other.zip|readme.txt").size(), 300000u);
}

TEST_F(ZIPContainerTest, ClosedContainerSeesTheArchiveAnew)
{
    EXPECT_EQ(readMember("scripts.zip|b.xml"), "<b/>");
    // The archive changes while its container has already read the old member table. The close
    // that follows is what makes the next use read the table again.
    makeArchive("scripts.zip", {{"b.xml", "<b>new</b>"}});
    IFileContainer::CFactory::getInstance().closeContainer("scripts.zip");
    EXPECT_EQ(readMember("scripts.zip|b.xml"), "<b>new</b>");
    // The second archive has b.xml only, so finding ui_one.png here would mean that entries of the
    // old table had survived.
    EXPECT_EQ(readMember("scripts.zip|ui_one.png"), "");
}

// One byte is read first, so the held reader is in the middle of its member while other members
// are opened, both in another archive and in the same one.
TEST_F(ZIPContainerTest, OpenReaderHoldsUpNoOtherArchive)
{
    RcPtr<FSAI::IReader> held;
    IFileContainer::CFactory::getInstance().openMember(held, "scripts.zip|_action_x.xml");
    ASSERT_FALSE(held.isNull());
    char byte;
    ASSERT_EQ(held->read(&byte, 1), 1);

    std::string other;
    std::string same;
    // A separate thread is needed: a lock that its owner may take again would let the same thread
    // pass unnoticed. If the held reader blocked others, the join would not return.
    std::thread reader([&] {
        other = readMember("other.zip|readme.txt");
        same = readMember("scripts.zip|b.xml");
    });
    reader.join();
    EXPECT_EQ(other.size(), 300000u);
    EXPECT_EQ(same, "<b/>");
    // The first byte is put back in front, so the comparison also shows that the held reader kept
    // its position while the other thread read from the same archive.
    EXPECT_EQ(byte + containerReadAll(held), m_script);
}

TEST_F(ZIPContainerTest, ThreadsReadMembersOfTheSameArchivesAtOnce)
{
    std::atomic<int> good{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&, t] {
            // Even threads read the script, odd ones the long noise member. Thread 3 closes
            // containers after its second read, while others may be in the middle of theirs, and
            // no read may fail for it.
            for (int round = 0; round < 3; ++round)
            {
                if (t % 2 == 0 ? readMember("scripts.zip|_action_x.xml") == m_script
                               : readMember("other.zip|readme.txt").size() == 300000u)
                    ++good;
                if (round == 1 && t == 3)
                    IFileContainer::CFactory::getInstance().closeContainer("");
            }
        });
    for (auto& thread : threads)
        thread.join();
    // Four threads with three rounds each: any read that came back short or wrong lowers the count
    // below 12.
    EXPECT_EQ(good, 12);
}

TEST_F(ZIPContainerTest, WithoutItsHandlerNothingOpens)
{
    m_handler.reset();
    RcPtr<IFileContainer> container;
    IFileContainer::CFactory::getInstance().openContainer(container, "scripts.zip");
    EXPECT_TRUE(container.isNull());
    // There is no handler to pass this on to. Nothing is expected except that the call returns.
    IFileContainer::CFactory::getInstance().closeContainer("scripts.zip");
    // A new handler serves the registration made by the first.
    m_handler = std::make_unique<CZIPFileHandler>();
    EXPECT_EQ(readMember("scripts.zip|b.xml"), "<b/>");
}

TEST_F(ZIPContainerTest, HandlerKeepsOneContainerPerExactName)
{
    RcPtr<IFileContainer> lower;
    RcPtr<IFileContainer> upper;
    m_handler->open(lower, "scripts.zip");
    m_handler->open(upper, "Scripts.zip");
    // Both tables must be loaded before the archive is replaced. Otherwise the second container
    // would read the new archive at its first use and the difference checked below would vanish.
    ASSERT_TRUE(lower->open());
    ASSERT_TRUE(upper->open());
    makeArchive("scripts.zip", {{"new.xml", "<new/>"}});
    // Only the container of exactly that name closes and reads the new archive.
    m_handler->close("scripts.zip");
    // The closed container opens itself again on this call and sees the new member. The other
    // spelling names the same file, but its container stays open with the table read earlier.
    EXPECT_NE(lower->findMember("new.xml"), 0);
    EXPECT_EQ(upper->findMember("new.xml"), 0);
    EXPECT_NE(upper->findMember("b.xml"), 0);
}

} // namespace

namespace
{

// Here the folder PC_CARD/AppData below the data folder plays the card. Opening a local archive
// may first bring in the card's copy, provided its digest is on the machine's list.
class ZIPImportTest : public ZIPContainerTest
{
protected:
    void SetUp() override
    {
        // The base comes first, since it sets up the handler and the services.
        ZIPContainerTest::SetUp();
        makeArchive("startupscripts.zip", {{"a.xml", "<local/>"}});
    }
    std::string card(const std::string& name) const
    {
        return m_folder.data() + "/PC_CARD/AppData/" + name;
    }
    // The SHA-256 of a file, as python3's hashlib computes it.
    std::string digestOf(const std::string& path) const
    {
        std::string out =
            ziptest::run(ziptest::python() +
                         " -c 'import hashlib,sys; "
                         "print(hashlib.sha256(open(sys.argv[1],\"rb\").read()).hexdigest())' " +
                         ziptest::shellQuote(path));
        // The script prints a line end after the 64 digits, which must not get into the
        // comparisons or the list.
        while (!out.empty() && (out.back() == '\n' || out.back() == '\r'))
            out.pop_back();
        return out;
    }
    // Adds the card archive's digest to the machine's trust list, below a comment.
    void trust(const std::string& name) const
    {
        // Existing lines are kept, so digests add up over several calls. The digest covers the
        // archive's exact bytes, so a test has to call this after writing the card's archive, and
        // again after each change to it.
        std::string list = ziptest::readFile(m_folder.data() + "/trusted-imports.txt");
        if (list.empty())
            list = "# archives this machine takes from a card\n\n";
        ziptest::writeFile(m_folder.data() + "/trusted-imports.txt",
                           list + digestOf(card(name)) + "\n");
    }
};

TEST_F(ZIPImportTest, NewerScriptArchiveOnTheCardReplacesTheLocalOneWhichIsKept)
{
    makeArchive("PC_CARD/AppData/startupscripts.zip", {{"a.xml", "<card/>"}});
    trust("startupscripts.zip");
    EXPECT_EQ(readMember("startupscripts.zip|a.xml"), "<card/>");
    EXPECT_EQ(ziptest::readFile(m_folder.data() + "/startupscripts.zip"),
              ziptest::readFile(card("startupscripts.zip")));
    // The backup's name is not importable, so opening it reads just that file and starts no
    // import.
    CZIPFileContainer backup("startupscripts.zip.bak");
    RcPtr<FSAI::IReader> reader;
    backup.openReader(reader, "a.xml");
    EXPECT_EQ(containerReadAll(reader), "<local/>");
    EXPECT_FALSE(std::filesystem::exists(m_folder.data() + "/startupscripts.zip.import"));

    // Opened again after a close, the same copy changes nothing: the backup stays the old one.
    IFileContainer::CFactory::getInstance().closeContainer("");
    EXPECT_EQ(readMember("startupscripts.zip|a.xml"), "<card/>");
    // The reader is released and the backup closed so that the next openReader looks at the file
    // on disk again. Had the second opening imported once more, the backup would now hold <card/>.
    reader = nullptr;
    backup.close();
    backup.openReader(reader, "a.xml");
    EXPECT_EQ(containerReadAll(reader), "<local/>");

    // A newer copy still is imported at the next opening.
    makeArchive("PC_CARD/AppData/startupscripts.zip", {{"a.xml", "<newer/>"}});
    trust("startupscripts.zip");
    IFileContainer::CFactory::getInstance().closeContainer("startupscripts.zip");
    EXPECT_EQ(readMember("startupscripts.zip|a.xml"), "<newer/>");
}

// The machine's archive keeps its name through the whole import: a power cut at any step
// leaves the old archive or the new one under it, never neither.
TEST_F(ZIPImportTest, APowerCutAtAnyStepOfTheImportLeavesTheOldOrTheNewArchive)
{
    makeArchive("PC_CARD/AppData/startupscripts.zip", {{"a.xml", "<card/>"}});
    trust("startupscripts.zip");
    const std::string local = m_folder.data() + "/startupscripts.zip";
    const std::string before = ziptest::readFile(local);
    const std::string after = ziptest::readFile(card("startupscripts.zip"));
    bool finished = false;
    int step = 1;
    // Each round starts from the old archive and cuts one step later, until a round in which the
    // whole import runs before the cut.
    for (; !finished; ++step)
    {
        // Restored before the CPowerCut object exists, so these writes do not belong to the steps
        // being cut.
        ziptest::writeFile(local, before);
        std::filesystem::remove(local + ".bak");
        {
            winfaults::CPowerCut power(m_folder.data());
            power.cutAt(step);
            {
                // The inner block ends the container before the power object is asked, so whatever
                // its destruction does still falls under the cut.
                CZIPFileContainer container("startupscripts.zip");
                container.open();
            }
            // No cut happened, so the import has fewer steps than the number set. The power then
            // still goes off right after it, and the new archive must survive that too.
            finished = !power.isCut();
            power.powerCut();
        }
        const std::string kept = ziptest::readFile(local);
        EXPECT_TRUE(kept == before || kept == after) << "cut at " << step;
        if (finished)
        {
            EXPECT_TRUE(kept == after);
        }
        // Ends the test instead of looping on if the import never gets through.
        ASSERT_LT(step, 60);
    }
    // The loop adds one more after the finishing round. With a finish at step 3 this is 4, so
    // passing means that at least steps 1 and 2 were really cut.
    EXPECT_GT(step, 3);
}

TEST_F(ZIPImportTest, MissingLocalArchiveIsTakenFromTheCard)
{
    makeArchive("PC_CARD/AppData/testscripts.zip", {{"t.xml", "<t/>"}});
    trust("testscripts.zip");
    EXPECT_EQ(readMember("TestScripts.zip|t.xml"), "<t/>");
    // The card's file is testscripts.zip, but the local one gets the spelling that was asked for.
    EXPECT_TRUE(std::filesystem::exists(m_folder.data() + "/TestScripts.zip"));
}

TEST_F(ZIPImportTest, DamagedCopyOnTheCardLeavesTheLocalArchive)
{
    makeArchive("PC_CARD/AppData/startupscripts.zip", {{"a.xml", std::string(3000, 'c')}});
    std::string bytes = ziptest::readFile(card("startupscripts.zip"));
    // The local header takes 30 bytes and the name a.xml 5, so the compressed data begins at
    // offset 35 and this changes its sixth byte.
    bytes[40] ^= 0x5a;
    ziptest::writeFile(card("startupscripts.zip"), bytes);
    // Listed after the damage, so the digest matches the damaged bytes. The refusal must then come
    // from checking the archive itself, not from the list.
    trust("startupscripts.zip");
    CZIPFileContainer container("startupscripts.zip");
    ASSERT_TRUE(container.open());
    // The container opens with the local archive and still carries an error: a failed import is
    // reported without failing the open.
    EXPECT_NE(container.getError().find("PC_CARD"), std::string::npos) << container.getError();
    RcPtr<FSAI::IReader> reader;
    container.openReader(reader, "a.xml");
    EXPECT_EQ(containerReadAll(reader), "<local/>");
    EXPECT_FALSE(std::filesystem::exists(m_folder.data() + "/startupscripts.zip.import"));
    EXPECT_FALSE(std::filesystem::exists(m_folder.data() + "/startupscripts.zip.bak"));
}

TEST_F(ZIPImportTest, OnlyBareNamesOfTheMachinesOwnArchivesAreImported)
{
    struct SName
    {
        const char* name;
        bool importable;
    };
    // A name qualifies only as a bare file name, in any letter case. For the language archives the
    // part between the fixed beginning and .zip must not be empty nor contain a slash, backslash
    // or colon.
    const SName names[] = {
        {"startupscripts.zip", true},      {"TestScripts.zip", true},
        {"ui_graphics.zip", true},         {"UI_Wallpapers.zip", true},
        {"ui_language_english.zip", true}, {"ui_language_French.ZIP", true},
        {"ui_language_.zip", false},       {"ui_language_english.zip.bak", false},
        {"ui_language_../x.zip", false},   {"ui_language_a\\b.zip", false},
        {"ui_language_c:.zip", false},     {"ui_fonts.zip", false},
        {"my_ui_graphics.zip", false},     {"V:\\startupscripts.zip", false},
    };
    for (const SName& n : names)
        EXPECT_EQ(PLA::CZIPImport::isImportable(n.name), n.importable) << n.name;

    // The user interface's archives come in as the script archives do: only trusted.
    makeArchive("ui_graphics.zip", {{"a.png", "local"}});
    makeArchive("PC_CARD/AppData/ui_graphics.zip", {{"a.png", "card"}});
    EXPECT_EQ(readMember("ui_graphics.zip|a.png"), "local");
    trust("ui_graphics.zip");
    // The import is tried when a container opens, so listing the digest has no effect until the
    // open one is closed.
    IFileContainer::CFactory::getInstance().closeContainer("ui_graphics.zip");
    EXPECT_EQ(readMember("ui_graphics.zip|a.png"), "card");

    makeArchive("V/startupscripts.zip", {{"a.xml", "<on V/>"}});
    makeArchive("PC_CARD/AppData/startupscripts.zip", {{"a.xml", "<card/>"}});
    trust("startupscripts.zip");
    // The card holds a listed archive of the same file name, yet it is not taken, because the name
    // asked for has a drive in front and is not bare.
    EXPECT_EQ(readMember("V:\\startupscripts.zip|a.xml"), "<on V/>");
}

TEST_F(ZIPImportTest, OnlyArchivesWhoseDigestTheMachineListsAreImported)
{
    makeArchive("PC_CARD/AppData/startupscripts.zip", {{"a.xml", "<card/>"}});
    const std::string digest = digestOf(card("startupscripts.zip"));
    // 32 bytes in hexadecimal. This stops the test if the tool gave no digest, since the searches
    // below would then find nothing meaningful.
    ASSERT_EQ(digest.size(), 64u);

    // No list, a list with other digests only, or a list on the card itself: refused, traced
    // with the archive's name and digest, and the machine's own copy is used.
    ziptest::writeFile(card("trusted-imports.txt"), digest + "\n");
    for (const std::string& list :
         {std::string(), std::string("# none yet\n") + std::string(64, 'a') + "\n"})
    {
        if (!list.empty())
            ziptest::writeFile(m_folder.data() + "/trusted-imports.txt", list);
        CZIPFileContainer container("startupscripts.zip");
        ASSERT_TRUE(container.open());
        EXPECT_NE(container.getError().find("PC_CARD\\AppData\\startupscripts.zip"),
                  std::string::npos)
            << container.getError();
        EXPECT_NE(container.getError().find(digest), std::string::npos) << container.getError();
        RcPtr<FSAI::IReader> reader;
        container.openReader(reader, "a.xml");
        EXPECT_EQ(containerReadAll(reader), "<local/>");
        EXPECT_FALSE(std::filesystem::exists(m_folder.data() + "/startupscripts.zip.bak"));
        EXPECT_FALSE(std::filesystem::exists(m_folder.data() + "/startupscripts.zip.import"));
    }

    // Listed (among comments and blank lines): taken.
    ziptest::writeFile(m_folder.data() + "/trusted-imports.txt",
                       "# trusted\n\n  " + std::string(64, 'a') + "\n" + digest + "  # startup\n");
    // No close is needed before this: the rounds above used containers of their own, so the
    // factory opens this archive for the first time.
    EXPECT_EQ(readMember("startupscripts.zip|a.xml"), "<card/>");

    // A card that holds the machine's own archive brings nothing and is no error, listed or not.
    std::filesystem::copy_file(m_folder.data() + "/startupscripts.zip", card("startupscripts.zip"),
                               std::filesystem::copy_options::overwrite_existing);
    ziptest::writeFile(m_folder.data() + "/trusted-imports.txt", "");
    // Starting from a non-empty text shows that importArchive clears the error itself.
    std::string error = "unset";
    EXPECT_TRUE(PLA::CZIPImport::importArchive("startupscripts.zip", error));
    EXPECT_EQ(error, "");
    // The digest is that of the <card/> archive, which the machine now has as its local one.
    ziptest::writeFile(m_folder.data() + "/trusted-imports.txt", digest + "\n");

    // Different bytes under the same name on the card: the listed digest is not theirs.
    makeArchive("PC_CARD/AppData/startupscripts.zip", {{"a.xml", "<forged/>"}});
    IFileContainer::CFactory::getInstance().closeContainer("startupscripts.zip");
    EXPECT_EQ(readMember("startupscripts.zip|a.xml"), "<card/>");
}

} // namespace

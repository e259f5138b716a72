// The storage handler on its own thread: requests from several client threads, answers, the
// class catalog written when ids are taken, and requests after shutDown.
#include "persistence/FSAI/CTrustList.h"
#include "persistence/PLA/CStorageHandler.h"
#include "persistence/PLA/CZIPFileHandler.h"
#include "persistence/PLAI/CAccessSynch.h"
#include "persistence/tests/PLAObjectStoreTestTools.h"
#include "platform/oxf/OMThread.h"
#include "platform/oxf/OXF.h"
#include "runtime/tests/MSGITestSupport.h"
#include "serialisation/tests/EXMRecordingManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

using plastore::CTestConfig;

// The handler is made and deleted on its "PLA" thread, as the persistence manager does: its
// parameter receiver belongs to that thread.
class PLAStorageHandlerTest : public plastore::TStoreFolder<MSGITest::CMessagingFixture>
{
protected:
    // Makes the folder, then the catalog, then the thread, but no handler. A test calls start()
    // itself and can change the files before that.
    void SetUp() override
    {
        TStoreFolder::SetUp();
        FSAI::IArchiveAccess::registerArchiveCreator(1, &PLA::CFlashFileArchive::create);
        // Both classes share one archive, so their objects are told apart there by the class ids
        // 40 and 41. Each counts its own object ids from 1.
        plastore::writeCatalog(
            {{40, "TestConfig", "Test.oba", {1}}, {41, "Other", "Test.oba", {1}}});
        pla = std::make_unique<MSGITest::CTestThread>("PLA", 0);
    }
    // The handler goes first, on its own thread, then that thread, and last the folder whose files
    // the handler used.
    void TearDown() override
    {
        stop();
        pla.reset();
        TStoreFolder::TearDown();
    }

    // Also serves as the second half of a restart: a new handler knows only what the files hold. A
    // failed ASSERT in the lambda leaves the lambda, not the calling test.
    void start()
    {
        pla->run([this] {
            handler = std::make_unique<PLA::CStorageHandler>(pla->get());
            ASSERT_TRUE(handler->startBehavior());
        });
    }
    // Waits until the threads are idle, so that the handler is not deleted under a request still
    // being served. Calling it twice is harmless, as resetting an empty pointer does nothing;
    // TearDown relies on that after tests that stop the handler themselves.
    void stop()
    {
        OXF::waitAllIdle();
        pla->run([this] { handler.reset(); });
    }

    std::unique_ptr<MSGITest::CTestThread> pla;
    std::unique_ptr<PLA::CStorageHandler> handler;
};

namespace
{

// Notes the order in which answers arrive.
class COrderedAnswer : public PLAI::CAccessSynch
{
public:
    // The log and the mutex are shared by the answers of one test and must outlive them.
    COrderedAnswer(int tag, std::vector<int>& log, std::mutex& mutex)
        : m_tag(tag), m_log(log), m_mutex(mutex)
    {
    }
    // Logs before the base class wakes the waiter, so the entry is there once wait() returns. The
    // lock is released before that call and is never held while another thread wakes.
    void setState(int32_t state) override
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_log.push_back(m_tag);
        }
        PLAI::CAccessSynch::setState(state);
    }

private:
    int m_tag;
    std::vector<int>& m_log;
    std::mutex& m_mutex;
};

} // namespace

// The catalog row is spelled "TestConfig"; the question, the store and the load each use another
// spelling and must reach the same class.
TEST_F(PLAStorageHandlerTest, StoresAndLoadsInAnyLetterCase)
{
    start();
    EXPECT_TRUE(handler->hasClass("testconfig"));
    EXPECT_FALSE(handler->hasClass("Missing"));
    CTestConfig object;
    object.value = 5;
    PLAI::CAccessSynch stored;
    // The object has been given no id, so the handler takes the first free one, 1, and writes it
    // into the object. The call only posts the request: object and answer must live until wait()
    // returns.
    handler->storeObject(&object, &stored, "tEsTcOnFiG");
    stored.wait();
    ASSERT_TRUE(stored.isSucceeded());
    ASSERT_EQ(object.getObjectId(), 1);

    CTestConfig back;
    back.setObjectId(1);
    EXPECT_TRUE(handler->loadObject(&back, "TESTCONFIG"));
    EXPECT_EQ(back.value, 5);
    // Id 9 has neither a record nor an import file, so the load fails. The next check fails for
    // the other reason: the object exists, but the class name does not.
    CTestConfig missing;
    missing.setObjectId(9);
    EXPECT_FALSE(handler->loadObject(&missing));
    EXPECT_FALSE(handler->loadObject(&back, "Missing"));
}

TEST_F(PLAStorageHandlerTest, TwoClientThreadsAreServedInPostingOrder)
{
    start();
    std::vector<int> log;
    std::mutex mutex;
    COrderedAnswer first(1, log, mutex);
    COrderedAnswer second(2, log, mutex);
    CTestConfig a, b;
    // Joining A before B starts fixes the posting order; with both running at once the scheduler
    // would decide it. The ids 1 and 2 follow the same order as the answers.
    std::thread clientA([&] { handler->storeObject(&a, &first, "TestConfig"); });
    clientA.join();
    std::thread clientB([&] { handler->storeObject(&b, &second, "TestConfig"); });
    clientB.join();
    first.wait();
    second.wait();
    // Read without the mutex, which is fine only because both answers have arrived and nobody
    // writes any more.
    EXPECT_EQ(log, (std::vector<int>{1, 2}));
    EXPECT_EQ(a.getObjectId(), 1);
    EXPECT_EQ(b.getObjectId(), 2);

    // Two blocking loads at once: each requester wakes with its own object.
    CTestConfig loadA, loadB;
    loadA.setObjectId(1);
    loadB.setObjectId(2);
    // a and b already carry the ids 1 and 2, so these stores replace the existing records instead
    // of taking new ids.
    a.value = 10;
    b.value = 20;
    PLAI::CAccessSynch s1, s2;
    handler->storeObject(&a, &s1);
    handler->storeObject(&b, &s2);
    s1.wait();
    s2.wait();
    // Each flag is written by one reader thread and read only after both joins, so it needs no
    // lock.
    bool okA = false, okB = false;
    // Either reader may post first. The different values 10 and 20 would reveal an answer
    // delivered to the wrong requester.
    std::thread readerA([&] { okA = handler->loadObject(&loadA); });
    std::thread readerB([&] { okB = handler->loadObject(&loadB); });
    readerA.join();
    readerB.join();
    EXPECT_TRUE(okA && okB);
    EXPECT_EQ(loadA.value, 10);
    EXPECT_EQ(loadB.value, 20);
}

// Asking for an id and storing an object without one draw from the same supply: 1 and 2 are asked
// for, the store takes 3, and after the restart comes 4. A handler that kept the taken ids only in
// memory would start again at 1.
TEST_F(PLAStorageHandlerTest, AnIdTakenSurvivesARestart)
{
    start();
    EXPECT_EQ(handler->assignNewObjectId("TestConfig"), 1);
    EXPECT_EQ(handler->assignNewObjectId("testconfig"), 2);
    CTestConfig object;
    PLAI::CAccessSynch stored;
    handler->storeObject(&object, &stored);
    stored.wait();
    EXPECT_EQ(object.getObjectId(), 3);
    stop();
    start();
    EXPECT_EQ(handler->assignNewObjectId("TestConfig"), 4);
    PLAI::CAccessSynch deleted;
    handler->deleteObject("TestConfig", 3, &deleted);
    deleted.wait();
    EXPECT_TRUE(deleted.isSucceeded());
    // Id 3 was freed by the delete and comes before the unused 5. Ids 1 and 2 were taken without
    // ever being stored and stay taken.
    EXPECT_EQ(handler->assignNewObjectId("TestConfig"), 3) << "a deleted object's id is reused";
    // 0 is the answer for an unknown class and is no valid id.
    EXPECT_EQ(handler->assignNewObjectId("Missing"), 0);
}

// Objects imported once (their import files kept) and lost with damaged data are made again
// from the kept files at their next load, said with the archive's name, the damaged archive
// kept beside as found; an object whose record reads still holds its stored values, and an
// object removed on request stays removed.
TEST_F(PLAStorageHandlerTest, AnObjectLostWithDamagedDataIsMadeAgainFromItsKeptImport)
{
    struct SCase
    {
        const char* what;
        // Damages the archive's bytes (the record of object 1 is the first, object 2 the next).
        std::function<void(std::string&)> damage;
        // What a load of object 1 and of object 2 then gives ("" when it fails).
        const char* first;
        const char* second;
        // The complete list of expected reports, in order; an empty list demands silence.
        std::vector<std::string> reports;
    };
    const std::string damaged = "Test.oba cannot be read: kept as Test.oba.damaged, ";
    // The garbled bytes 20 to 27 lie behind the first record's 8-byte header, so its length still
    // leads to object 2, which keeps "user 2". Zeroing destroys both headers, so both objects
    // return to their factory values. With the archive deleted there is nothing to set aside, and
    // the reports name no ".damaged" file.
    const SCase cases[] = {
        {"record garbled",
         [](std::string& b) { b.replace(20, 8, std::string(8, '\xff')); },
         "factory 1",
         "user 2",
         {"1 " + damaged + "TESTCONFIG 1 is made again from v:\\TestConfig1.xml.imported"}},
        {"zeroed",
         [](std::string& b) { b.assign(b.size(), '\0'); },
         "factory 1",
         "factory 2",
         {"1 " + damaged + "TESTCONFIG 1 is made again from v:\\TestConfig1.xml.imported",
          "1 " + damaged + "TESTCONFIG 2 is made again from v:\\TestConfig2.xml.imported"}},
        {"deleted",
         nullptr,
         "factory 1",
         "factory 2",
         {"1 TESTCONFIG 1 is missing from Test.oba: it is made again from "
          "v:\\TestConfig1.xml.imported",
          "1 TESTCONFIG 2 is missing from Test.oba: it is made again from "
          "v:\\TestConfig2.xml.imported"}},
        {"object 1 removed on request", nullptr, "", "user 2", {}},
    };
    // Joins text and value into one string: text "factory" and value 1 give "factory 1". A failed
    // load gives "", which no successful load can, as that contains at least a space and a number.
    const auto load = [this](uint16_t id) {
        CTestConfig object;
        object.setObjectId(id);
        return handler->loadObject(&object) ? object.text + " " + std::to_string(object.value)
                                            : std::string();
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Files left by the previous case would change what the next start finds. Removing one
        // that does not exist only returns false, so the first case needs no exception.
        for (const char* name : {"Test.oba", "Test.oba.damaged", "V/TestConfig1.xml.imported",
                                 "V/TestConfig2.xml.imported", "V/TestConfig1.xml.removed"})
            std::filesystem::remove(path(name));
        // The value equals the id and the text is "factory" in both files, so a load shows which
        // object it got and that it came from an import.
        for (int id : {1, 2})
            put("V/TestConfig" + std::to_string(id) + ".xml",
                "<OBJECT>\n<TestConfig ID=\"" + std::to_string(id) +
                    " \" VERSION=\"0 \">\n<Value>" + std::to_string(id) +
                    " </Value>\n<Text>\"factory\"</Text>\n</TestConfig>\n</OBJECT>\n");
        start();
        // There is no archive yet, so these two loads take the objects from the import files and
        // store them.
        EXPECT_EQ(load(1), "factory 1");
        EXPECT_EQ(load(2), "factory 2");
        // Object 2 is overwritten with another text than its import file has. Later "user 2"
        // proves that the record was read, and "factory 2" that the object was made again.
        CTestConfig mine;
        mine.setObjectId(2);
        mine.value = 2;
        mine.text = "user";
        PLAI::CAccessSynch stored;
        handler->storeObject(&mine, &stored);
        stored.wait();
        ASSERT_TRUE(stored.isSucceeded());
        // No damage function together with an empty expectation for object 1 marks the removal
        // case. No damage function with an expected text, further down, means that the archive is
        // deleted.
        if (c.damage == nullptr && c.first[0] == '\0')
        {
            PLAI::CAccessSynch removed;
            handler->deleteObject("TestConfig", 1, &removed);
            removed.wait();
            ASSERT_TRUE(removed.isSucceeded());
        }
        // The archive is changed only while no handler is alive to have it open or write to it.
        stop();

        std::string bytes = file("Test.oba");
        if (c.damage != nullptr)
        {
            c.damage(bytes);
            put("Test.oba", bytes);
        }
        else if (c.first[0] != '\0')
        {
            std::filesystem::remove(path("Test.oba"));
        }
        // Made only now, so that the list holds nothing from the first imports. It lives on
        // through the next restart below.
        EXMTest::CRecordingExm exceptions;
        start();
        // Object 1 is loaded before object 2, which fixes the order of the reports compared below.
        EXPECT_EQ(load(1), c.first);
        EXPECT_EQ(load(2), c.second);
        EXPECT_EQ(exceptions.thrown(), c.reports);
        // The ".damaged" copy appears only where bytes were changed, not where the archive was
        // deleted or an object was removed on request.
        EXPECT_EQ(has("Test.oba.damaged"), c.damage != nullptr);
        if (c.damage != nullptr)
        {
            EXPECT_EQ(file("Test.oba.damaged").size(), bytes.size());
        }
        // Made again for good: the next start reads them without a word.
        stop();
        start();
        EXPECT_EQ(load(1), c.first);
        EXPECT_EQ(load(2), c.second);
        // Still the same list: a second remaking would have added to it.
        EXPECT_EQ(exceptions.thrown(), c.reports);
        stop();
    }
}

TEST_F(PLAStorageHandlerTest, TheCatalogRecordIsInflatedByPython)
{
    start();
    ASSERT_TRUE(handler->storeCatalog());
    // Python decodes the record independently, so an error made alike in the program's writer and
    // reader would still show.
    const std::string record = plastore::inflatedRecord(path("ClassCatalog.oba"), 1, 1);
    // Compares the first 25 bytes, or 50 hex digits: 0d00 is the length 13 in little-endian order,
    // followed by the 13 letters of CLASS_CATALOG and three numbers of 2, 4 and 4 bytes. The last
    // number is 2, as many as the classes SetUp wrote.
    EXPECT_EQ(record.substr(0, 2 * (2 + 13 + 2 + 4 + 4)),
              "0d00" + plastore::hex("CLASS_CATALOG") + "0100" + "00000000" + "02000000");
    // SetUp wrote the name as "TestConfig"; the record holds it in capitals.
    EXPECT_NE(record.find(plastore::hex("TESTCONFIG")), std::string::npos);
}

// An answer of 1 means done and 2 refused. A request left without an answer would hang the test in
// wait(), so getting past each wait is part of the check.
TEST_F(PLAStorageHandlerTest, AnswersEveryRequestAlsoAfterShutDown)
{
    start();
    PLAI::CAccessSynch deleteAll;
    // No object of this class was ever stored: deleting nothing still counts as done, unlike the
    // unknown class after it.
    handler->deleteAllOfClass("Other", &deleteAll);
    deleteAll.wait();
    EXPECT_EQ(deleteAll.getState(), 1);
    PLAI::CAccessSynch missing;
    handler->deleteAllOfClass("Missing", &missing);
    missing.wait();
    EXPECT_EQ(missing.getState(), 2);
    PLAI::CAccessSynch unknown;
    handler->deleteObject("Missing", 1, &unknown);
    unknown.wait();
    EXPECT_EQ(unknown.getState(), 2);

    plastore::CTestConfigFactory factory;
    PLAI::CAccessSynch selected;
    handler->selectObject("TestConfig", 8, &factory, &selected);
    selected.wait();
    ASSERT_TRUE(selected.isSucceeded()) << "a fresh object even without a record";
    // The result is the object the factory made, handed over as a plain value, so the test casts
    // it back to that type and deletes it.
    delete reinterpret_cast<CTestConfig*>(selected.getResult());

    handler->shutDown();
    // Lets the shutdown finish, so that the next two requests meet a handler that has already shut
    // down.
    OXF::waitAllIdle();
    CTestConfig object;
    object.setObjectId(1);
    EXPECT_FALSE(handler->loadObject(&object)) << "answered 2, never blocks";
    PLAI::CAccessSynch late;
    handler->storeObject(&object, &late);
    late.wait();
    EXPECT_EQ(late.getState(), 2);
}

TEST_F(PLAStorageHandlerTest, AFreshDataFolderStartsWithAnEmptyCatalog)
{
    // Must happen before start(), as SetUp has already written a catalog that the handler would
    // read.
    std::filesystem::remove(path("ClassCatalog.oba"));
    start();
    EXPECT_TRUE(handler->getCatalog().empty());
    CTestConfig object;
    EXPECT_FALSE(handler->loadObject(&object));
}

namespace
{

// A file of its own whose class the catalog does not hold: found in the folder the request names.
class CDesignFile : public SERI::AComplexType
{
public:
    SERI_TYPE_NAME("DesignFile")
    void serializeAttributes(SERI::ISerContext& context) override
    {
        SERI::declare(context, "Value", value);
    }
    int32_t value = 0;
};

// Adds one to every stored object's value and notes the ids it saw.
class CIncrementAll : public PLAI::IInstanceUpdateOperator
{
public:
    // Reading and writing use the same member, so one object is reused for all the stored ones:
    // each is read into it, changed by update() and written from it.
    SERI::IComplexType* getReadTarget() override { return &object; }
    SERI::IComplexType* getWriteSource() override { return &object; }
    bool update() override
    {
        ++object.value;
        // Notes the id at each visit, so an object visited twice appears twice.
        ids.push_back(object.getObjectId());
        return true;
    }
    CTestConfig object;
    std::vector<uint16_t> ids;
};

// Gives -1 when the load fails, a value these tests never store, so a missing object cannot pass
// for a stored one.
int32_t storedValue(PLA::CStorageHandler& handler, uint16_t id)
{
    CTestConfig object;
    object.setObjectId(id);
    return handler.loadObject(&object) ? object.value : -1;
}

} // namespace

TEST_F(PLAStorageHandlerTest, SerializablesAreReadFromTheirFolderElseFromTheZipNamedAfterIt)
{
    PLA::CZIPFileHandler zipContainers;
    start();
    struct Case
    {
        const char* what;
        // Plain function pointers let one loop test two unrelated classes. The cast in value is
        // unchecked, so each row must pair it with the make of the same class.
        SERI::IComplexType* (*make)(int32_t value);
        int32_t (*value)(SERI::IComplexType&);
        // For a class in the catalog this folder is passed over: the first row asks for "Ignored",
        // which is never created, and the files are still found in "TestConfig".
        const char* requestFolder;
        const char* folder; // where the class's files are looked for
    };
    const Case cases[] = {
        {"class in the catalog: its import folder",
         [](int32_t v) -> SERI::IComplexType* {
             auto* o = new CTestConfig;
             o->value = v;
             return o;
         },
         [](SERI::IComplexType& o) { return static_cast<CTestConfig&>(o).value; }, "Ignored",
         "TestConfig"},
        {"class not in the catalog: the request's folder",
         [](int32_t v) -> SERI::IComplexType* {
             auto* o = new CDesignFile;
             o->value = v;
             return o;
         },
         [](SERI::IComplexType& o) { return static_cast<CDesignFile&>(o).value; }, "Designs",
         "Designs"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        const std::string folder = c.folder;
        // Needed because a store does not create the folder; the last check of this test shows it
        // failing for one that does not exist.
        std::filesystem::create_directories(path("V/" + folder));
        std::unique_ptr<SERI::IComplexType> loose(c.make(7));
        ASSERT_TRUE(handler->storeSerializable(loose.get(), "v:\\" + folder + "\\loose.bin"));
        ASSERT_TRUE(has("V/" + folder + "/loose.bin"));
        // The loose file holds 7 and the zipped one 9, while the objects read into start at 0, so
        // the value tells which file was read.
        std::unique_ptr<SERI::IComplexType> zipped(c.make(9));
        ASSERT_TRUE(handler->storeSerializable(zipped.get(), "v:\\" + folder + "\\zipped.bin"));
        // The second file goes into the container named after the folder and leaves the folder.
        // Containers are opened where the machine keeps its archives: its data folder.
        ziptest::run("cd " + ziptest::shellQuote(path("V/" + folder)) + " && " + ziptest::python() +
                     " -c 'import zipfile; zipfile.ZipFile(\"" + path(folder + ".zip") +
                     "\", \"w\", zipfile.ZIP_DEFLATED).write(\"zipped.bin\")' && rm zipped.bin");
        // Were the loose file still there, the load could take it from the folder and the
        // container would go untested. The rm runs only after Python has written the container.
        ASSERT_FALSE(has("V/" + folder + "/zipped.bin"));

        std::unique_ptr<SERI::IComplexType> back(c.make(0));
        EXPECT_TRUE(handler->loadSerializable(back.get(), c.requestFolder, "loose.bin"));
        EXPECT_EQ(c.value(*back), 7);
        std::unique_ptr<SERI::IComplexType> member(c.make(0));
        EXPECT_TRUE(handler->loadSerializable(member.get(), c.requestFolder, "zipped.bin"));
        EXPECT_EQ(c.value(*member), 9);
        // In neither the folder nor the container, so both lookups come up empty and the load
        // fails.
        std::unique_ptr<SERI::IComplexType> absent(c.make(0));
        EXPECT_FALSE(handler->loadSerializable(absent.get(), c.requestFolder, "absent.bin"));
    }
    CDesignFile nowhere;
    EXPECT_FALSE(handler->storeSerializable(&nowhere, "v:\\NoSuchFolder\\x.bin"));
}

namespace
{

// A file of its own read as raw bytes, by a class whose data files are its stitch files
// ("*.exp"), or by one that would claim every file as its own.
class CStitchFile : public SERI::ISerializable
{
public:
    explicit CStitchFile(bool claimsEveryName) : m_claimsEveryName(claimsEveryName) {}
    // Ignores the bytes, so the load succeeds for each of the files below, whatever it contains.
    // Only the copying is tested.
    void read(SERI::IInputStreamer&) override {}
    const char* getName() const override { return "StitchFile"; }
    void write(SERI::IOutputStreamer&) override {}
    // Says which names the class takes for its own: "x.exp" but not "Params.oba", unless the flag
    // makes it claim both.
    bool isDataFile(const std::string& baseName) const override
    {
        return m_claimsEveryName || baseName.ends_with(".exp");
    }

private:
    bool m_claimsEveryName;
};

} // namespace

TEST_F(PLAStorageHandlerTest, AReadForImportKeepsALocalCopyOnlyOfTheReadingClassesOwnDataFiles)
{
    start();
    // The machine's own: its trust list, a script archive, an object archive and a configuration
    // import of the catalog's class TestConfig (import name "TestConfig", ".xml").
    const std::map<std::string, std::string> own{{"trusted-imports.txt", "# by hand\n"},
                                                 {"startupscripts.zip", "shipped archive"},
                                                 {"Params.oba", "stored sets"},
                                                 {"TestConfig1.xml", "shipped configuration"}};
    for (const auto& [name, bytes] : own)
        put(name, bytes);
    const struct
    {
        const char* what;
        const char* folder; // where the file lies; the request names the device folder "Designs"
        bool copied;        // whether the design "x.exp" may be copied from there
    } sources[] = {
        {"a device folder", "V/Designs/", true},
        // Not listed in the trust list.
        {"the card only", "PC_CARD/AppData/", false},
    };
    // Two kinds of class, two sources and five names make 20 rounds. Only "x.exp" from the device
    // folder may leave a copy, which is 2 of them.
    for (bool claimsEveryName : {false, true})
        for (const auto& source : sources)
            for (const char* name : {"trusted-imports.txt", "startupscripts.zip", "Params.oba",
                                     "TestConfig1.xml", "x.exp"})
            {
                SCOPED_TRACE(std::string(source.what) + ", " + name +
                             (claimsEveryName ? ", read by a class claiming every name" : ""));
                // Clears both sources and the copy from the round before, so that the file is
                // found only where this round puts it and an "x.exp" seen afterwards is new.
                std::filesystem::remove_all(path("V/Designs"));
                std::filesystem::remove_all(path("PC_CARD"));
                std::filesystem::remove(path("x.exp"));
                put(std::string(source.folder) + name, "from outside");
                CStitchFile object(claimsEveryName);
                // The read itself succeeds even where no copy may be kept, including from the card
                // with an unlisted file.
                EXPECT_TRUE(handler->loadSerializable(&object, "Designs", name));
                // The machine's files are put there once, before the loops, and all four are
                // compared in each round, so an overwritten one cannot go unnoticed.
                for (const auto& [ownName, bytes] : own)
                    EXPECT_EQ(file(ownName), bytes) << ownName;
                EXPECT_EQ(has("x.exp"), source.copied && std::string(name) == "x.exp");
            }

    // A design from the card is copied once the machine trusts its bytes.
    std::filesystem::remove_all(path("V/Designs"));
    put("PC_CARD/AppData/x.exp", "listed design");
    // The digest covers the 13 characters of "listed design" without the terminating null, the
    // same bytes that lie on the card. The list is replaced while the handler is running, so the
    // change must take effect without a restart.
    put("trusted-imports.txt", FSAI::CTrustList::digestOf("listed design", 13) + "\n");
    CStitchFile design(false);
    EXPECT_TRUE(handler->loadSerializable(&design, "Designs", "x.exp"));
    EXPECT_EQ(file("x.exp"), "listed design");
}

TEST_F(PLAStorageHandlerTest, AnExchangedObjectIsStoredAndTheExchangeModeRestored)
{
    start();
    CTestConfig object;
    object.value = 12;
    PLAI::CAccessSynch stored;
    // The exchange takes the name in any letter case and assigns an id like a normal store, which
    // the checks below confirm.
    handler->xchangeObject(&object, &stored, "testconfig");
    stored.wait();
    ASSERT_TRUE(stored.isSucceeded());
    ASSERT_NE(object.getObjectId(), 0);
    EXPECT_EQ(storedValue(*handler, object.getObjectId()), 12);
    // The mode belongs to the catalog's class entry and outlasts the request; left switched on, it
    // would also apply to later requests for this class.
    EXPECT_FALSE(handler->findClass("TestConfig")->getExchangeMode());

    PLAI::CAccessSynch missing;
    handler->xchangeObject(&object, &missing, "Missing");
    missing.wait();
    EXPECT_EQ(missing.getState(), 2);
}

TEST_F(PLAStorageHandlerTest, AnUpdateOfAllReachesEveryStoredObjectOfTheClassOnce)
{
    start();
    // The objects get the ids 1, 2 and 3 for the values 10, 20 and 30.
    for (int32_t value : {10, 20, 30})
    {
        CTestConfig object;
        object.value = value;
        PLAI::CAccessSynch stored;
        handler->storeObject(&object, &stored, "TestConfig");
        stored.wait();
        ASSERT_TRUE(stored.isSucceeded());
    }
    // The same C++ type stored under the class "Other", in the same archive and with ids counted
    // separately. An update that ignored the class would turn 99 into 100.
    CTestConfig other;
    other.value = 99;
    PLAI::CAccessSynch storedOther;
    handler->storeObject(&other, &storedOther, "Other");
    storedOther.wait();

    // The plain pointer gives access to the noted ids; it stays valid because op lives until the
    // end of the test.
    auto* increment = new CIncrementAll;
    PLAI::IInstanceUpdateOperatorPtr op(increment);
    PLAI::CAccessSynch updated;
    handler->updateAllOfClass("TestConfig", op, &updated);
    updated.wait();
    EXPECT_TRUE(updated.isSucceeded());
    std::vector<uint16_t> ids = increment->ids;
    // Sorted because the order of the visits does not matter. A double visit would still show, as
    // in {1, 1, 2, 3}.
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(ids, (std::vector<uint16_t>{1, 2, 3}));
    // One more than stored; a second pass over the object would give 12.
    EXPECT_EQ(storedValue(*handler, 1), 11);
    EXPECT_EQ(storedValue(*handler, 2), 21);
    EXPECT_EQ(storedValue(*handler, 3), 31);
    CTestConfig otherBack;
    otherBack.setObjectId(other.getObjectId());
    ASSERT_TRUE(handler->loadObject(&otherBack, "Other"));
    EXPECT_EQ(otherBack.value, 99);

    PLAI::CAccessSynch missing;
    handler->updateAllOfClass("Missing", op, &missing);
    missing.wait();
    EXPECT_EQ(missing.getState(), 2);
}

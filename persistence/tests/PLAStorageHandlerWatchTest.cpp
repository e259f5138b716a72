// What the storage handler tells others besides its answers: data errors for classes the
// catalog does not hold, the once-per-run publication of the free flash space, and the
// emulator's read-only copy of the catalog.
#include "parameters/PARI/CMsgPARChangeParameter.h"
#include "parameters/PARI/CMsgPARParameterChanged.h"
#include "parameters/PARI/EParameterId.h"
#include "persistence/PLA/CClassCatalog.h"
#include "persistence/PLA/CStorageHandler.h"
#include "persistence/PLAI/CAccessSynch.h"
#include "persistence/tests/PLAObjectStoreTestTools.h"
#include "runtime/tests/MSGITestSupport.h"
#include "serialisation/tests/EXMRecordingManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace
{

// Change requests of one id, taken on the sender's thread.
class CChangeRequests : public PARI::CMsgPARChangeParameter::CMsgPARChangeParameterReceiver
{
public:
    // Takes the requests for one parameter id. The receiver must be synchronous before it
    // subscribes, so that no request can reach it in another mode.
    explicit CChangeRequests(int id)
    {
        setSynchronous(true);
        subscribe(id, true);
    }
    void receive(const PARI::CMsgPARChangeParameter& message) override
    {
        // Requests are added on the sending thread while the test reads them from its own, so both
        // sides hold m_mutex.
        std::lock_guard<std::mutex> lock(m_mutex);
        m_values.push_back(message.getParameter()->getValue(PARI::TEMP, true)->getLong());
    }
    // Returns a copy made under the lock, so the caller can compare it while further requests
    // arrive.
    std::vector<int32_t> values()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_values;
    }

private:
    std::mutex m_mutex;
    std::vector<int32_t> m_values;
};

} // namespace

class PLAStorageHandlerWatchTest : public plastore::TStoreFolder<MSGITest::CMessagingFixture>
{
protected:
    void SetUp() override
    {
        TStoreFolder::SetUp();
        FSAI::IArchiveAccess::registerArchiveCreator(1, &PLA::CFlashFileArchive::create);
        // The catalog has to be on disk before the handler starts below. It holds one class,
        // TestConfig with id 40, so "Missing" is unknown to the tests.
        plastore::writeCatalog({{40, "TestConfig", "Test.oba", {1}}});
        m_pla = std::make_unique<MSGITest::CTestThread>("PLA", 0);
        m_pla->run([this] {
            m_handler = std::make_unique<PLA::CStorageHandler>(m_pla->get());
            // ASSERT_TRUE leaves the lambda alone, but the fatal failure it records makes
            // GoogleTest skip the test body.
            ASSERT_TRUE(m_handler->startBehavior());
        });
    }
    void TearDown() override
    {
        // Messages still under way may concern the handler, so they are finished before it goes.
        // It is then destroyed on the thread that made it, and that thread ends last.
        OXF::waitAllIdle();
        m_pla->run([this] { m_handler.reset(); });
        m_pla.reset();
        TStoreFolder::TearDown();
    }

    std::unique_ptr<MSGITest::CTestThread> m_pla;
    std::unique_ptr<PLA::CStorageHandler> m_handler;
};

TEST_F(PLAStorageHandlerWatchTest,
       AClassMissingFromTheCatalogIsADataErrorWhereTheRequestNamesAnObject)
{
    EXMTest::CRecordingExm exm;
    plastore::CTestConfig object;
    EXPECT_EQ(m_handler->assignNewObjectId("Missing"), 0);
    // Each request gets its own CAccessSynch and is waited for before the next, so the errors are
    // recorded in the order of the calls.
    PLAI::CAccessSynch deleted;
    m_handler->deleteObject("Missing", 3, &deleted);
    deleted.wait();
    plastore::CTestConfigFactory factory;
    PLAI::CAccessSynch selected;
    m_handler->selectObject("Missing", 3, &factory, &selected);
    selected.wait();
    // The error for this call names plastore::CTestConfig, the type of the object passed in, and
    // not the class name "Missing".
    EXPECT_FALSE(m_handler->loadObject(&object, "Missing"));
    // These answer 2 without a data error.
    PLAI::CAccessSynch stored;
    m_handler->storeObject(&object, &stored, "Missing");
    stored.wait();
    PLAI::CAccessSynch deletedAll;
    m_handler->deleteAllOfClass("Missing", &deletedAll);
    deletedAll.wait();
    EXPECT_EQ(stored.getState(), 2);
    EXPECT_EQ(deletedAll.getState(), 2);

    // The whole list is compared, so a data error from storeObject or deleteAllOfClass would fail
    // here too.
    EXPECT_EQ(exm.thrownWithIds(),
              (std::vector<std::string>{
                  "3/1 doAssignNewObjectId: class Missing not in class catalog",
                  "3/1 doDeleteObject: class Missing not in class catalog",
                  "3/1 doSelectObject: class Missing not in class catalog",
                  "3/1 doLoadObject: class plastore::CTestConfig not in class catalog",
              }));
}

TEST_F(PLAStorageHandlerWatchTest,
       TheInitialFreeSpaceIsPublishedOncePerRunWhenTheParameterHoldsNone)
{
    // The mark is static and outlives a handler. Without this, an earlier test in the same process
    // could have used up the one publication.
    PLA::CStorageHandler::clearFreeSpacePublished();
    MSGITest::CTestThread publisher("PAR", 0);
    std::unique_ptr<CChangeRequests> recorder;
    publisher.run(
        [&] { recorder = std::make_unique<CChangeRequests>(PARI::TAV_FLASH_INITIAL_FREE_SPACE); });
    CChangeRequests& requests = *recorder;
    // Sends one parameter change and waits until all threads are idle. Without the wait, the
    // checks for no request could pass before a request had arrived.
    auto publish = [&](int id, int32_t value) {
        publisher.run([&] {
            PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender sender;
            sender.send(PARI::CParameterPtr(new PARI::CParameter(id, new PARI::CVariant(value))));
        });
        OXF::waitAllIdle();
    };
    publish(PARI::TAV_FLASH_INITIAL_FREE_SPACE, 7);
    EXPECT_TRUE(requests.values().empty()) << "a value above 0 is a capacity already set";
    // A value of 0 for another parameter id must not set off the publication.
    publish(PARI::TAV_FLASH_SIZE_KB, 0);
    EXPECT_TRUE(requests.values().empty());

    const float free = FSAI::IAbstractFactory::getInstance()->getFreeSpace();
    // Free space is capped before the cast, which also keeps the float within the range of
    // int32_t: 600000000 gives 500000000, while 1234.5 gives 1234.
    const int32_t expected = free > 500000000.0f ? 500000000 : static_cast<int32_t>(free);
    publish(PARI::TAV_FLASH_INITIAL_FREE_SPACE, 0);
    EXPECT_EQ(requests.values(), std::vector<int32_t>{expected});
    publish(PARI::TAV_FLASH_INITIAL_FREE_SPACE, -1);
    EXPECT_EQ(requests.values().size(), 1u) << "once per run";
    // The recorder is destroyed on the publisher thread, where it was made; the reference requests
    // is invalid from here on.
    publisher.run([&] { recorder.reset(); });
}

TEST_F(PLAStorageHandlerWatchTest,
       TheEmulatorsCopyFindsClassesInAnyLetterCaseAndSetsTheImportPrefix)
{
    PLA::CClassCatalog catalog;
    EXPECT_EQ(PLA::CCatalogLoader::getImportPrefix(), "EmulatorKR7_V28.45.90_");
    // The catalog file spells the name "TestConfig", so finding it in small letters shows that
    // case is ignored. An unknown name gives a null pointer.
    ASSERT_NE(catalog.findClass("testconfig"), nullptr);
    EXPECT_EQ(catalog.findClass("TestConfig")->getClsId(), 40);
    EXPECT_EQ(catalog.findClass("Missing"), nullptr);
}

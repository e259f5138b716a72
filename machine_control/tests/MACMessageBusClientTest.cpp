// The machine controller's public sets on the real road to their storage, from the factory
// files the machine ships: "MAC" gives the welcome text to the start-up investigation, and a
// changed "MACHistory" parameter is stored at once, so the next start loads it back.
#include "cmake/TestSourceRoot.h"
#include "machine_control/MAC/CMessageBusClient.h"
#include "machine_control/MAC/CModeController.h"
#include "machine_control/MAC/CStartupModeInvestigator.h"
#include "parameters/PARI/CParameter.h"
#include "parameters/PARI/CVariant.h"
#include "parameters/PARI/EParameterId.h"
#include "persistence/FSAI/IArchiveAccess.h"
#include "persistence/PLA/CFlashFileArchive.h"
#include "persistence/PLA/CStorageHandler.h"
#include "persistence/PLAI/IPersistenceMGR.h"
#include "persistence/tests/PLAObjectStoreTestTools.h"
#include "runtime/tests/MSGITestSupport.h"

#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

namespace macbusclienttest
{

using plastore::CHandlerPersistence;

// Takes no request: the sets' work is all this test looks at.
class CNoController : public MACI::IMachineController
{
public:
    void allowChangeRunMode(bool) override {}
    void enterEmbroideryMode() override {}
    void changeToPreviousMode() override {}
    void changeToPreviousRunMode() override {}
    void enterProductionTestMode(SYMI::ESYMISubModes) override {}
    void enterServiceMode(SYMI::ESYMISubModes) override {}
    void enterSetupMode(SYMI::ESYMISubModes) override {}
    void enterSewingMode() override {}
    void enterStitchRegulatorMode(SYMI::ESYMISubModes) override {}
    void enterUICalibrationMode() override {}
    void terminate() override {}
};

// Reads a factory file from the source tree, or from the current directory if no source root is
// known. A file that cannot be opened gives an empty string rather than an error, so the caller
// has to check for that.
std::string shipped(const std::string& name)
{
    const char* source = t52test::sourceRoot();
    std::ifstream in(std::string(source != nullptr ? source : ".") + "/data/V/" + name);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class MACMessageBusClientTest : public plastore::TStoreFolder<MSGITest::CMessagingFixture>
{
protected:
    void SetUp() override
    {
        TStoreFolder::SetUp();
        // The archive creator, the catalog and the factory files must all be in place before the
        // storage handler starts below.
        FSAI::IArchiveAccess::registerArchiveCreator(1, &PLA::CFlashFileArchive::create);
        // The classes as the machine's catalog enters them.
        plastore::writeCatalog(
            {{130, "MACHistory", "Params.oba", {2}}, {131, "MAC", "Params.oba", {2}}});
        for (const char* name : {"MACHistory1.xml", "MAC1.xml"})
        {
            const std::string text = shipped(name);
            // Stops the set-up with the file's name, so that a missing factory file does not show
            // up later as a puzzling load failure.
            ASSERT_FALSE(text.empty()) << name;
            put(std::string("V/") + name, text);
        }
        m_pla = std::make_unique<MSGITest::CTestThread>("PLA", 0);
        // The handler is built and started on the storage thread it belongs to, and TearDown
        // destroys it on that same thread.
        m_pla->run([this] {
            m_handler = std::make_unique<PLA::CStorageHandler>(m_pla->get());
            ASSERT_TRUE(m_handler->startBehavior());
        });
        // Works on a plain pointer to the handler, so it must be destroyed before the handler.
        m_persistence = std::make_unique<CHandlerPersistence>(m_handler.get());
        m_mac = std::make_unique<MSGITest::CTestThread>("MAC", 25);
    }

    void TearDown() override
    {
        // Takes things down in reverse: first the MAC thread, then a wait for outstanding storage
        // work, then the persistence access, the handler and at last the handler's thread.
        m_mac.reset();
        OXF::waitAllIdle();
        m_persistence.reset();
        m_pla->run([this] { m_handler.reset(); });
        m_pla.reset();
        TStoreFolder::TearDown();
    }

    std::unique_ptr<MSGITest::CTestThread> m_mac;
    // Outlives the clients, which are given its address and are local to the lambdas in the tests.
    CNoController m_controller;

private:
    std::unique_ptr<MSGITest::CTestThread> m_pla;
    std::unique_ptr<PLA::CStorageHandler> m_handler;
    std::unique_ptr<CHandlerPersistence> m_persistence;
};

TEST_F(MACMessageBusClientTest, TheWelcomeTextComesFromTheShippedSet)
{
    m_mac->run([this] {
        MAC::CMessageBusClient client("MAC", &m_controller, m_mac->get());
        // Loads the sets from storage. It has to succeed before the packer is passed on, because
        // the welcome text is read from the loaded set.
        ASSERT_TRUE(client.readConfiguration());
        MAC::CModeController controller(m_mac->get());
        // The investigator gets the mode controller's address and the client's packer. Being
        // declared last, it is destroyed before both of them.
        MAC::CStartupModeInvestigator investigator(m_mac->get(), &controller,
                                                   client.getOwnSet().getPacker());
        // The expected text is the one in the shipped MAC1.xml, so a change to that file has to be
        // followed here.
        EXPECT_EQ(investigator.getWelcomeText(), "Welcome");
    });
}

TEST_F(MACMessageBusClientTest, AChangedHistoryParameterIsStoredAtOnce)
{
    m_mac->run([this] {
        MAC::CMessageBusClient client("MAC", &m_controller, m_mac->get());
        ASSERT_TRUE(client.readConfiguration());
        // The test makes no separate call to save: the request alone must lead to the store.
        client.getHistorySet().requestChange(
            new PARI::CParameter(PARI::TAV_PURCHASE_DATE, new PARI::CVariant("2026-12-14")));
    });
    // The client is already gone when the lambda ends. The wait gives the storage thread time to
    // finish before the folder is examined.
    OXF::waitAllIdle();
    // The next start finds the value in the archive, not the factory file.
    EXPECT_FALSE(has("V/MACHistory1.xml"));
    // A new client stands for the next start. It shares no set with the first one, so the date it
    // finds must have come through storage.
    m_mac->run([this] {
        MAC::CMessageBusClient client("MAC", &m_controller, m_mac->get());
        ASSERT_TRUE(client.readConfiguration());
        PARI::CParameterPtr date;
        client.getHistorySet().getParameter(date, PARI::TAV_PURCHASE_DATE);
        // Checked before use, as a parameter that was not found would leave the pointer null.
        ASSERT_FALSE(date.isNull());
        EXPECT_EQ(date->getValue(PARI::TEMP, true)->getString(), "2026-12-14");
    });
}

} // namespace macbusclienttest

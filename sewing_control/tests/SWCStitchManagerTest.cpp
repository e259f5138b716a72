// The stitch manager on the sewing controller's test thread with the real suppliers, processor,
// tree editor and facade, a persistence manager on a fresh data folder with the machine's
// internal stitch folders, and the storage device manager on its "SDD" thread with those folders
// registered as devices (the utility patterns come from the device "Utility"). Where the
// manager starts sewing or rewinds, the facade's stitch-production stand-ins write the call log.
#include "sewing_control/SWC/CStitchManager.h"

#include "parameters/PARI/CParameter.h"
#include "parameters/PARI/CVariant.h"
#include "parameters/PARI/EParameterId.h"
#include "parameters/PARI/EParameterLayer.h"
#include "pattern_model/USP/AElement.h"
#include "pattern_processor/USP/IElementTreeEditor.h"
#include "pattern_processor/USP/IProcessor.h"
#include "persistence/PLA/CPersistenceMGR.h"
#include "persistence/PLAI/CAccessSynch.h"
#include "persistence/PLAI/IStorageHandler.h"
#include "persistence/SDD/CDeviceMGR.h"
#include "persistence/SDDI/IDeviceMGR.h"
#include "persistence/tests/PLAObjectStoreTestTools.h"
#include "persistence/tests/SDDTestTools.h"
#include "runtime/THM/CThreadMGR.h"
#include "serialisation/tests/EXMRecordingManager.h"
#include "sewing_control/SWC/CPropertyStream.h"
#include "sewing_control/SWC/CSWCHelper.h"
#include "sewing_control/SWC/CSwcCombinationSupplierCombiMode.h"
#include "sewing_control/SWC/CSwcCombinationSupplierSingleMode.h"
#include "sewing_control/SWC/SWCAccess.h"
#include "sewing_control/tests/SWCEditorSupport.h"
#include "sewing_control/tests/SWCFacadeFixture.h"
#include "tests/InternalStitchSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace swcstitchmanager
{

using SWC::CStitchManager;
using SWCTest::Lines;

// The texts of the utility loads in their order, "0 <text>" as the exception manager records
// them (severity 0).
const Lines TYPE_TEXTS = {
    "Tie Up Stitch PARI::Csew_pattern_type::TIE_UP_STITCHES_REGULAR not found - basic securing "
    "will be used instead",
    "Tie Up Stitch PARI::Csew_pattern_type::TIE_UP_STITCHES_STEP_STITCH not found - basic "
    "securing will be used instead",
    "Tie Up Stitch PARI::Csew_pattern_type::TIE_UP_STITCHES_DECORATIVE_STITCH not found - basic "
    "securing will be used instead",
    "Tie Up Stitch PARI::Csew_pattern_type::TIE_UP_STITCHES_BUTTONHOLE not found - basic "
    "securing will be used instead",
    "Securing Stitch PARI::Csew_pattern_type::SECURING not found - basic securing will be used "
    "instead",
    "Securing Stitch PARI::Csew_pattern_type::SECURING_IN_LINE_STYLE not found - basic securing "
    "will be used instead",
    "Securing Stitch PARI::Csew_pattern_type::SECURING_ON_POSITION_STYLE not found - basic "
    "securing will be used instead",
    "Securing Stitch PARI::Csew_pattern_type::CONNECTING_STITCH not found - basic securing will "
    "be used instead",
};

// A text as the exception manager records it, severity 0.
std::string reported(const std::string& text)
{
    std::string line = "0 ";
    line += text;
    return line;
}

// The title comes from the first child, not from the combination itself. A null tree and a tree
// without children both give "null", so a test can compare the result without checking the pointer
// first.
std::string titleOf(const USP::AElementPtr& combination)
{
    std::string title = "null";
    if (!combination.isNull() && combination->getChildCount() > 0)
        combination->getChild(0)->getTitle(title);
    return title;
}

PARI::CParameterPtr longParameter(int id, int32_t value)
{
    return PARI::CParameterPtr(new PARI::CParameter(id, new PARI::CVariant(value)));
}

// Fixture with the persistence manager on a "PLA" test thread and the stitch manager with its
// facade on a "SWC" test thread. Tests reach the stitch manager mostly through onSwc or logOf,
// which return after the message threads have gone idle, and then look at titles, state names, the
// call log or the recorded exceptions.
class SWCStitchManager : public plastore::TStoreFolder<VFMTest::CHandlerFixture>
{
protected:
    void SetUp() override
    {
        CHandlerFixture::SetUp();
        // A fatal assertion inside a helper leaves only that helper. The wrapper makes SetUp stop
        // as well, instead of building the managers on an incomplete data folder.
        ASSERT_NO_FATAL_FAILURE(stitchsupport::copyStitchData(folder.data()));
        namespace fs = std::filesystem;
        // The path starts from the test executable, not from the working directory, so the
        // configuration files are found wherever the test is started. It relies on Linux's /proc.
        const fs::path data = fs::read_symlink("/proc/self/exe").parent_path() / "AppData" / "V";
        // copy_file without options throws when the target exists or its folder does not, so "V"
        // must already be in the data folder and must not yet hold these two files.
        for (const char* file : {"SWC1.xml", "SWC_CSwcConfiguration1.xml"})
            fs::copy_file(data / file, fs::path(folder.data()) / "V" / file);
        PLA::CCatalogLoader::setImportPrefix(PLA::CPersistenceMGR::CATALOG_IMPORT_PREFIX);
        FSAI::IArchiveAccess::registerArchiveCreator(1, &PLA::CFlashFileArchive::create);
        m_pla = std::make_unique<MSGITest::CTestThread>("PLA", 0);
        // The store is created on the PLA thread and destroyed on it again in TearDown. It gets
        // its thread before the subsystem is created and becomes the global instance last, when it
        // is complete.
        m_pla->run([this] {
            m_store = std::make_unique<PLA::CPersistenceMGR>();
            m_store->setThread(m_pla->get());
            m_store->doCreateSubSystem();
            PLAI::IPersistenceMGR::setInstance(m_store.get());
        });
        THM::CThreadMGR::createInstance();
        SDD::CDeviceMGR::create();

        CCVI::registerMessageCreators();
        UMSI::registerMessageCreators();
        // The last parameters are static state that outlives a test. They are dropped here and in
        // TearDown so that values from one test do not reach the next.
        PARI::CMsgPARParameterChanged::forgetLastParameters();
        USP::CUspManager::create();
        USP::IProcessor::setTraceLevel(0);
        VFM::CKeyCodeMap::installInstance(VFMTest::mapOf({{1, {3}}}));
        m_swc = std::make_unique<MSGITest::CTestThread>("SWC", 13);
        m_manager.setThread(m_swc->get());
        SWCI::ISewingControllerMGR::setInstance(&m_manager);
        SWC::CSwcCallLog::setRecording(true);
        // The stitch manager comes first because the facade takes a pointer to it. setController
        // then closes the loop in the other direction, and the statechart starts last, when both
        // sides know each other and the processor is running.
        onSwc([this] {
            m_sm = std::make_unique<CStitchManager>(m_swc->get());
            m_facade = std::make_unique<SWC::CSewingController>(
                "SWC", m_sm.get(), &m_manager,
                [](SWC::CSwcConfiguration* configuration, SWC::CSewingController* controller) {
                    // The factory supplies the recording worker where the facade asks for its
                    // sewing worker. That is where the "Worker." lines of the call log come from.
                    return new SWCTest::CRecordingSewingWorker(configuration, controller);
                });
            m_sm->setController(m_facade.get());
            SWC::getUspProcessor()->start(false);
            ASSERT_TRUE(m_sm->startBehavior());
        });
    }

    // Takes things down roughly in reverse order of SetUp. googletest calls it even after a fatal
    // failure in SetUp, hence the null checks on members that may not have been created yet.
    void TearDown() override
    {
        if (m_swc != nullptr)
        {
            onSwc([this] {
                // The facade holds a raw pointer to the stitch manager, so it goes first. Both are
                // destroyed on the SWC thread, where they were created.
                m_facade.reset();
                m_sm.reset();
                if (USCI::IUpperShaftControlMGR::getInstance() != nullptr)
                    USCI::IUpperShaftControlMGR::deleteInstance();
            });
        }
        SWC::CSwcCallLog::setRecording(false);
        // The manager keeps a raw pointer to the thread, which would dangle once m_swc is gone.
        m_manager.setThread(nullptr);
        m_swc.reset();
        USP::CUspManager::destroy();
        PARI::CMsgPARParameterChanged::forgetLastParameters();
        if (SDDI::IDeviceMGR* devices = SDDI::IDeviceMGR::getInstance())
        {
            // The device manager was given raw pointers. The devices are unregistered, and the
            // threads left to go idle, before the device manager goes and before m_scripted and
            // m_store release the objects behind the pointers.
            for (SDDI::ILogicDeviceProvider* device : m_registered)
                devices->unregisterDevice(device);
            OXF::waitAllIdle();
            SDDI::IDeviceMGR::deleteInstance();
        }
        m_registered.clear();
        m_scripted.reset();
        THM::CThreadMGR::deleteInstance();
        OXF::waitAllIdle();
        // The store has to be destroyed on its own thread, so this comes before m_pla is reset.
        if (m_store != nullptr)
            m_pla->run([this] {
                m_store->setThread(nullptr);
                m_store.reset();
            });
        m_pla.reset();
        CHandlerFixture::TearDown();
    }

    // Runs fn on the SWC thread and then waits until the message threads are idle. Events that fn
    // merely posted have been handled on return, which is why the tests can read state() straight
    // afterwards. To see something before the events are handled, a test must look inside fn.
    void onSwc(const std::function<void()>& fn)
    {
        m_swc->run(fn);
        OXF::waitAllIdle();
    }
    Lines logOf(const std::function<void()>& fn)
    {
        // Throws away what was logged earlier, so the result holds just the calls made by fn and
        // by the events it set off.
        SWC::CSwcCallLog::take();
        onSwc(fn);
        return SWC::CSwcCallLog::take();
    }

    // Registers the internal stitch devices with the storage device manager, "Utility" only
    // when asked.
    void registerDevices(bool withUtility)
    {
        for (const auto& device : m_store->getDevices())
        {
            if (!withUtility && device->getName() == "Utility")
                continue;
            SDDI::IDeviceMGR::getInstance()->registerDevice(device.get());
            m_registered.push_back(device.get());
        }
        OXF::waitAllIdle();
    }
    // Takes the device out of m_registered too, so that TearDown does not unregister it a second
    // time. A name that is not registered changes nothing. The loop ends right after erase because
    // the iterator is no longer valid.
    void unregister(const std::string& name)
    {
        for (auto it = m_registered.begin(); it != m_registered.end(); ++it)
            if ((*it)->getName() == name)
            {
                SDDI::IDeviceMGR::getInstance()->unregisterDevice(*it);
                m_registered.erase(it);
                break;
            }
        OXF::waitAllIdle();
    }

    // The thrown texts, the processor's own reports ("USP Error - ...") left out.
    Lines failures()
    {
        Lines out;
        // The comparison starts at 2 to skip the severity and the blank: in "0 USP Error - ..."
        // the characters 2 to 5 are "USP ", so the line is left out. A line must have at least two
        // characters, as compare throws for a start beyond the end.
        for (const std::string& line : m_exceptions.thrown())
            if (line.compare(2, 4, "USP ") != 0)
                out.push_back(line);
        return out;
    }

    std::string state() { return m_sm->getCurrentStateName(); }

    // The facade in combination mode with a combination of copies of the shipped patterns
    // ("<folder>/<entry>"), each given its pattern type when one is named (-1: none), handed
    // over through the stitch manager.
    void combinationOf(const std::vector<std::pair<std::string, int>>& patterns)
    {
        std::vector<USP::AElementPtr> copies;
        for (const auto& [name, type] : patterns)
        {
            const USP::AElementPtr shipped = SWCEditorTest::readAuthored(name);
            ASSERT_FALSE(shipped.isNull()) << name;
            USP::AElementPtr copy(shipped->getChild(0)->makeCopy());
            if (type >= 0)
                copy->setProperty(PARI::CParameterHandle(new PARI::CParameter(
                    PARI::SEW_PATTERN_TYPE, new PARI::CVariant(int32_t{type}))));
            copies.push_back(copy);
        }
        // Combination mode and its control link are set before the supplier is asked for an empty
        // combination. After the patterns are added at 0, 1, 2 and so on, root is fetched again
        // from the tree editor, and that tree is the one handed to the stitch manager.
        onSwc([&] {
            m_facade->enterCombinationMode();
            ASSERT_TRUE(SWC::getUspProcessor()->setControlLinkValue(
                PARI::CParameterPtr(
                    new PARI::CParameter(PARI::SEW_MODE_IS_COMBINATION, new PARI::CVariant(true))),
                true, true, false, PARI::TEMP));
            USP::AElementPtr root;
            m_sm->getCombiModeSupplier()->getEmptyCombination(root);
            for (size_t i = 0; i < copies.size(); ++i)
                m_sm->getCombiModeSupplier()->addElement(copies[i], static_cast<int>(i));
            SWC::getUspTreeEditor()->getCombination(root);
            ASSERT_TRUE(m_sm->setCombination(root, m_facade.get()));
        });
    }
    // Reads the combination back from whichever supplier is current, in pattern order. Without a
    // combination the list is empty.
    std::vector<std::string> titles()
    {
        std::vector<std::string> out;
        onSwc([&] {
            USP::AElementPtr combination;
            m_sm->getCurrentSupplier()->getCombination(combination);
            for (int p = 0; !combination.isNull() && p < combination->getChildCount(); ++p)
            {
                std::string title;
                combination->getChild(p)->getTitle(title);
                out.push_back(title);
            }
        });
        return out;
    }

    EXMTest::CRecordingExm m_exceptions;
    SWCTest::CThreadOnlyMGR m_manager;
    std::unique_ptr<MSGITest::CTestThread> m_pla;
    std::unique_ptr<MSGITest::CTestThread> m_swc;
    std::unique_ptr<PLA::CPersistenceMGR> m_store;
    std::unique_ptr<CStitchManager> m_sm;
    std::unique_ptr<SWC::CSewingController> m_facade;
    // Not owned: the devices belong to m_store or m_scripted. The list records what is still
    // registered, so TearDown knows what to unregister.
    std::vector<SDDI::ILogicDeviceProvider*> m_registered;
    RcHandle<sddtest::CScriptedProvider> m_scripted;
    sddtest::CLog m_log;
};

// ---- utility patterns ----

TEST_F(SWCStitchManager, UtilityPatternsComeFromTheDeviceOnceAndThenFromTheCache)
{
    registerDevices(true);
    using Getter = void (CStitchManager::*)(USP::AElementPtr&);
    const std::vector<std::pair<Getter, std::string>> cases = {
        {&CStitchManager::getTieUpRegular, "Tie-up regular"},
        {&CStitchManager::getTieUpStepStitch, "Tie-up step stitch"},
        {&CStitchManager::getTieUpDecorativeStitch, "Tie-up decorative stitch"},
        {&CStitchManager::getTieUpButtonhole, "Tie-up buttonhole"},
        {&CStitchManager::getUtilitySecuring, "Securing stitches"},
        {&CStitchManager::getSecuringInLineStyle, "Securing in line"},
        {&CStitchManager::getSecuringOnPositionStyle, "Securing on position"},
    };
    // Round 0 loads with the device present, and round 1 has to give the same titles without it.
    // The second call of unregister finds no such device and does nothing.
    for (int round = 0; round < 2; ++round)
    {
        for (const auto& [getter, title] : cases)
        {
            USP::AElementPtr out;
            onSwc([&] { (m_sm.get()->*getter)(out); });
            EXPECT_EQ(titleOf(out), title) << "round " << round;
        }
        // The cache answers without the device from now on.
        unregister("Utility");
    }
    USP::AElementPtr data;
    onSwc([&] { m_sm->getSecuringStitchData(data); });
    // The securing stitch data is asked for on every call: without the device it is missing.
    EXPECT_TRUE(data.isNull());
    const Lines reports = failures();
    // Two lines, both from the last request: had any of the fourteen cached requests reported
    // something, the count would be higher.
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports.back(), reported(CStitchManager::SECURING_STITCH_DATA_MISSING));
}

TEST_F(SWCStitchManager, SecuringStitchDataAndTheConnectingStitchAreReadyForUse)
{
    registerDevices(true);
    USP::AElementPtr data;
    USP::AElementPtr connecting;
    onSwc([&] {
        m_sm->getSecuringStitchData(data);
        m_sm->createConnectingStitch(connecting);
    });
    EXPECT_EQ(titleOf(data), "Securing stitch data");
    ASSERT_FALSE(connecting.isNull());
    std::string title;
    connecting->getTitle(title);
    EXPECT_EQ(title, "Connecting stitch");
    // The authored amount is 9 mm; a fresh connecting stitch bridges nothing yet.
    EXPECT_EQ(SWCEditorTest::tempOf(connecting->getChild(0), PARI::SEW_MM_COUNTER_AMOUNT), 0.0);
    EXPECT_EQ(SWCEditorTest::tempOf(connecting.get(), PARI::SEW_PATTERN_ORIENTATION_ANGLE), 0.0);
    // NaN is not equal to itself, so these offsets need isnan; a comparison with EXPECT_EQ would
    // fail even for the right value.
    for (int id :
         {PARI::SEW_CHANGE_PATTERN_OFFSET_X, PARI::SEW_CHANGE_PATTERN_OFFSET_Y,
          PARI::SEW_CHANGE_PATTERN_OFFSET_BALANCE_X, PARI::SEW_CHANGE_PATTERN_OFFSET_BALANCE_Y})
        EXPECT_TRUE(std::isnan(SWCEditorTest::tempOf(connecting.get(), id))) << id;
    EXPECT_EQ(failures(), Lines{});
}

TEST_F(SWCStitchManager, WithoutTheDeviceEveryLoadIsReportedInOrderAndTriedAgain)
{
    registerDevices(false);
    Lines expected;
    // Each failed load gives two lines, the unknown device and then the text for its pattern type,
    // so the eight texts make 16 lines.
    for (const std::string& text : TYPE_TEXTS)
    {
        expected.push_back(reported(CStitchManager::UNKNOWN_DEVICE));
        expected.push_back(reported(text));
    }
    USP::AElementPtr out;
    // Asking for a single tie-up pattern is enough to start the loads of all eight utility
    // patterns, which is why the expected list covers every type.
    onSwc([&] { m_sm->getTieUpButtonhole(out); });
    EXPECT_TRUE(out.isNull());
    EXPECT_EQ(m_exceptions.thrown(), expected) << "the facade's worker has a fabric feed in X";

    // The next request looks again; without the facade there is no fabric feed in X, so the
    // missing connecting stitch is not reported.
    expected.resize(expected.size() - 1);
    Lines again = expected;
    expected.insert(expected.end(), again.begin(), again.end());
    // The facade is taken away and put back within one run on the SWC thread, so no event is
    // handled there while the controller is null.
    onSwc([&] {
        m_sm->setController(nullptr);
        m_sm->getUtilitySecuring(out);
        m_sm->setController(m_facade.get());
    });
    EXPECT_TRUE(out.isNull());
    Lines all = m_exceptions.thrown();
    // The recorder still holds the lines of the first request. Cutting off those 16 leaves the 15
    // of the second.
    all.erase(all.begin(), all.begin() + 16);
    EXPECT_EQ(all, again);
}

TEST_F(SWCStitchManager, ADeviceErrorEndsTheRequestWithAnEmptyResult)
{
    registerDevices(false);
    // This device takes the name "Utility", which registerDevices(false) left free, so the lookup
    // succeeds and the request gets as far as opening the catalogue, which is refused. That gives
    // the missing catalogue root instead of the unknown device.
    m_scripted =
        RcHandle<sddtest::CScriptedProvider>(new sddtest::CScriptedProvider("Utility", m_log));
    m_scripted->refused.insert("openCatalog");
    SDDI::IDeviceMGR::getInstance()->registerDevice(m_scripted.get());
    m_registered.push_back(m_scripted.get());
    OXF::waitAllIdle();
    USP::AElementPtr out;
    onSwc([&] { m_sm->getSecuringStitchData(out); });
    EXPECT_TRUE(out.isNull());
    EXPECT_EQ(failures(), (Lines{reported(CStitchManager::NO_CATALOG_ROOT),
                                 reported(CStitchManager::SECURING_STITCH_DATA_MISSING)}));
}

// ---- the statechart ----

TEST_F(SWCStitchManager, RequestingEditingTwiceBeforeTheStatechartRunsPostsOneEvent)
{
    int alive = -1;
    // The count is taken inside the same run: the SWC thread is still busy here, so the event
    // posted by the first request waits in the queue. A second event would make the count 2.
    onSwc([&] {
        m_sm->requestEditing();
        m_sm->requestEditing();
        alive = SWC::evSWCEnterEditing::getNrOfInstances();
    });
    EXPECT_EQ(alive, 1);
    EXPECT_EQ(state(), std::string("selected"));
    EXPECT_TRUE(m_sm->isEditing());
    onSwc([&] { m_sm->quitEditing(); });
    EXPECT_EQ(state(), std::string("sewing"));
    EXPECT_FALSE(m_sm->isEditing());
}

TEST_F(SWCStitchManager, TheStartOfSewingLeavesEditingRewindsAndConfirms)
{
    // Processor at rest on an empty combination: the iterator stands nowhere (-1), so the
    // rewind to the selection changes nothing and only the rewind to the start shows.
    struct SCase
    {
        const char* name;
        std::function<void(CStitchManager&)> prepare;
        Lines expected;
    };
    const std::vector<SCase> cases = {
        {"sewing: re-entered, the start confirmed",
         [](CStitchManager&) {},
         {"MainDrive.doConfirmReadyForStart 0"}},
        {"selected: machine started, then confirmed",
         [](CStitchManager& sm) { sm.requestEditing(); },
         {"BusClient.disableSnapshot", "MainDrive.doConfirmReadyForStart 0"}},
        {"deselected: rewound to the start first",
         [](CStitchManager& sm) {
             sm.requestEditing();
             sm.invalidateSelection();
         },
         {"Worker.doForceProcessTrigger", "Worker.doRefresh", "BusClient.disableSnapshot",
          "MainDrive.doConfirmReadyForStart 0"}},
    };
    for (const SCase& c : cases)
    {
        // The preparation runs to idle outside logOf, so its own calls are not part of the
        // expected lines. Each case leaves the statechart in "sewing", which is where the next one
        // starts.
        onSwc([&] { c.prepare(*m_sm); });
        EXPECT_EQ(logOf([&] { m_sm->startSewing(1); }), c.expected) << c.name;
        EXPECT_EQ(state(), std::string("sewing")) << c.name;
        EXPECT_FALSE(m_sm->isEditing()) << c.name;
    }
}

TEST_F(SWCStitchManager, PostProcessingReturnsToTheRememberedState)
{
    // "deselected" is used because requestEditing alone leads to "selected": a return to that
    // state instead of the remembered one would be noticed.
    onSwc([&] {
        m_sm->requestEditing();
        m_sm->invalidateSelection();
    });
    ASSERT_EQ(state(), std::string("deselected"));
    onSwc([&] {
        m_sm->requestPostProcessing();
        m_sm->requestPostProcessing();
    });
    EXPECT_EQ(state(), std::string("deselected"));
    EXPECT_TRUE(m_sm->isEditing());
    onSwc([&] { m_sm->validateSelection(); });
    EXPECT_EQ(state(), std::string("selected"));
}

// ---- the bus operations ----

TEST_F(SWCStitchManager, ANewCombinationIsAcceptedOnlyWhenSomethingWasLoaded)
{
    registerDevices(true);
    // operator[] creates an empty entry when the key is missing, so the check of the device below
    // also catches a pattern that was not listed.
    const stitchsupport::SEntry practical =
        stitchsupport::listEntries(m_store->getDevices(), false)["Practical/1.xml"];
    ASSERT_FALSE(practical.device.isNull());
    plaplaces::CAnswer answer;
    // The reader arrives through the answer object from another thread, so it may be read only
    // after the wait.
    practical.device->openReader(practical.entry, &answer);
    OXF::waitAllIdle();
    ASSERT_FALSE(answer.reader.isNull());
    SDDI::CEntryHandle missing(new PCC::CCatalogEntry("9.xml", practical.entry->getParentFolder()));
    missing->setProperty(PARI::CParameterPtr(
        new PARI::CParameter(PARI::TAV_PERSISTENT_OBJECT_ID, new PARI::CVariant(int32_t{99}))));
    plaplaces::CAnswer unreadable;
    practical.device->openReader(missing, &unreadable);
    OXF::waitAllIdle();

    // Each flag starts with the opposite of the expected result, so a call that never ran cannot
    // pass.
    bool loaded = false;
    bool refused = true;
    bool withoutFacade = true;
    onSwc([&] {
        loaded = m_sm->loadNewCombination(answer.reader, m_facade.get());
        refused = m_sm->loadNewCombination(unreadable.reader, m_facade.get());
        withoutFacade = m_sm->loadNewCombination(answer.reader, nullptr);
    });
    EXPECT_TRUE(loaded);
    EXPECT_FALSE(refused);
    EXPECT_FALSE(withoutFacade);
    // Checked after all three calls: the two refused loads must leave the combination of the first
    // one in place.
    EXPECT_EQ(m_sm->getCombinationTitle(), "Straight stitch");
}

TEST_F(SWCStitchManager, RemovingAPatternTakesItsConnectingStitchAlongEvenAtIndexZero)
{
    registerDevices(true);
    // Connecting stitch, A, connecting stitch, zigzag: removing A hands its offset on and
    // names the connecting stitch in front of it, at index 0.
    combinationOf({{"Utility/1.xml", -1},
                   {"SewAlphabets/1.xml", -1},
                   {"Utility/1.xml", -1},
                   {"Practical/2.xml", -1}});
    ASSERT_EQ(titles(), (Lines{"Connecting stitch", "A", "Connecting stitch", "Zigzag"}));
    // Four patterns become two: removing index 1 leaves connecting stitch, connecting stitch,
    // zigzag, and removing index 0 then leaves the expected pair. If 0 were taken to mean "no
    // connecting stitch", three titles would remain.
    onSwc([&] { m_sm->removePatternFromCombination(1, m_facade.get()); });
    EXPECT_EQ(titles(), (Lines{"Connecting stitch", "Zigzag"}));
}

TEST_F(SWCStitchManager, RemovingAPatternWhoseConnectingStitchFollowsRemovesTheSameIndexTwice)
{
    registerDevices(true);
    // In the section from 2 to its closing element at 4, the element in front of pattern 2 is
    // the connecting stitch at 3 (the section taken as a ring): removing 2 names 3, which has
    // become 2.
    combinationOf({{"Practical/1.xml", -1},
                   {"Practical/1.xml", 35},
                   {"SewAlphabets/1.xml", -1},
                   {"Utility/1.xml", -1},
                   {"Practical/2.xml", 35}});
    ASSERT_EQ(titles().size(), 5u);
    // After the first removal the list is straight, straight, connecting stitch, zigzag. Removing
    // the named index 3 unchanged would take the zigzag and leave the connecting stitch behind;
    // index 2 is the right one.
    onSwc([&] { m_sm->removePatternFromCombination(2, m_facade.get()); });
    EXPECT_EQ(titles(), (Lines{"Straight stitch", "Straight stitch", "Zigzag"}));
}

TEST_F(SWCStitchManager, ResettingTheStitchSettingsKeepsThePatternOffsets)
{
    combinationOf({{"Practical/2.xml", -1}});
    int32_t x = 0;
    int32_t y = 0;
    onSwc([&] {
        USP::IProcessor* processor = SWC::getUspProcessor();
        // The offsets are the current pattern's.
        ASSERT_TRUE(SWC::CSWCHelper::rewind(0, 0, 0));
        // The two offsets differ in size and sign, so swapped values or a lost sign would show,
        // and neither equals the 0 that x and y start with.
        ASSERT_TRUE(processor->setControlLinkValue(
            longParameter(PARI::SEW_CHANGE_PATTERN_OFFSET_X, 1500), true, true, false, PARI::TEMP));
        ASSERT_TRUE(processor->setControlLinkValue(
            longParameter(PARI::SEW_CHANGE_PATTERN_OFFSET_Y, -700), true, true, false, PARI::TEMP));
        m_sm->resetStitchSettings(PARI::TEMP);
        for (auto [id, out] : {std::pair<int, int32_t*>{PARI::SEW_CHANGE_PATTERN_OFFSET_X, &x},
                               std::pair<int, int32_t*>{PARI::SEW_CHANGE_PATTERN_OFFSET_Y, &y}})
        {
            // A missing parameter or a value of another type leaves 0 in the result, so the test
            // fails at the comparison below instead of following a null pointer.
            const PARI::CParameterPtr kept = processor->getControlLinkParameter(id);
            const PARI::CVariant* value =
                kept.isNull() ? nullptr : kept->getValue(PARI::TEMP, true);
            if (value != nullptr && value->isLong())
                *out = value->getLong();
        }
    });
    EXPECT_EQ(x, 1500);
    EXPECT_EQ(y, -700);
}

// ---- reset to factory ----

TEST_F(SWCStitchManager, ResetToFactoryThinsOrForgetsTheStoredSettings)
{
    // Two stored streams of the USER layer of the zigzag, one with a thread tension.
    auto capture = [&](uint16_t id, bool tension) {
        USP::AElementPtr tree = SWCEditorTest::readAuthored("Practical/2.xml");
        // EXPECT is used because ASSERT returns without a value, which does not compile in a
        // lambda that returns a stream.
        EXPECT_FALSE(tree.isNull());
        PARI::CParameterHandle scale;
        tree->getChild(0)->getOwnProperty(scale, PARI::SEW_PATTERN_SCALE_X);
        scale->setUserValue(new PARI::CVariant(2.0F));
        tree->getChild(0)->setProperty(scale);
        if (tension)
        {
            // The constructor value 4.0 is not the user value. Setting 4.5 with setUserValue is
            // what puts the tension into the USER layer that is captured below.
            PARI::CParameterHandle t(
                new PARI::CParameter(PARI::SEW_THREAD_TENSION, new PARI::CVariant(4.0F)));
            t->setUserValue(new PARI::CVariant(4.5F));
            tree->getChild(0)->setProperty(t);
        }
        SWC::CPropertyStream stream;
        stream.setObjectId(id);
        USP::IElementTreePacker* packer = USP::CUspManager::getInstance()->getPacker();
        packer->setCombination(tree);
        stream.capture(*packer, PARI::USER);
        packer->reset();
        PLAI::CAccessSynch synch;
        // Storing goes on in the background with a pointer to the local stream, so the wait must
        // end before the lambda returns.
        PLAI::IPersistenceMGR::getInstance()->storeObject(&stream, &synch);
        synch.wait();
        EXPECT_TRUE(synch.isSucceeded());
        return stream;
    };
    auto load = [&](uint16_t id, std::string& data) {
        SWC::CPropertyStream stream;
        stream.setObjectId(id);
        const bool found = PLAI::IPersistenceMGR::getInstance()->loadObject(&stream);
        data = stream.getData();
        return found;
    };
    SWC::CPropertyStream withTension;
    SWC::CPropertyStream without;
    onSwc([&] {
        withTension = capture(7, true);
        without = capture(8, false);
    });
    SWC::CPropertyStream thinned = withTension;
    // The expected result is made by removing the tension from a copy. The check below it makes
    // sure the data really changed; otherwise a reset that did nothing would pass.
    ASSERT_TRUE(thinned.removeParameter(PARI::SEW_THREAD_TENSION));
    ASSERT_NE(thinned.getData(), withTension.getData());

    std::string data;
    // Scope 16 removes the tension from stream 7 and must leave stream 8, which has none, byte for
    // byte as it was.
    onSwc([&] { m_sm->resetToFactory(16); });
    ASSERT_TRUE(load(7, data));
    EXPECT_EQ(data, thinned.getData());
    ASSERT_TRUE(load(8, data));
    EXPECT_EQ(data, without.getData());

    onSwc([&] { m_sm->resetToFactory(3); });
    EXPECT_TRUE(load(8, data)) << "other scopes change nothing";
    // Scope 8 deletes the stored streams altogether, so neither id can be loaded any more. It
    // comes last because the checks before it need them.
    onSwc([&] { m_sm->resetToFactory(8); });
    EXPECT_FALSE(load(7, data));
    EXPECT_FALSE(load(8, data));
}

} // namespace swcstitchmanager

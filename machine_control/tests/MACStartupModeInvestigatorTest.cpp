// The start-up investigation against a mode controller whose system manager and main drive the
// test plays: which first mode each start situation gives (the test registers an automatic-update
// controller, a production-test master or an embroidery module where a case needs one), the
// welcome screen's length in virtual time, the autorun script, the touch calibration and
// termination while the welcome screen shows.
#include "embroidery/EMMI/IEmbroideryModuleMGR.h"
#include "machine_control/AUCI/IAutomaticUpdateControllerMGR.h"
#include "machine_control/MAC/CModeController.h"
#include "machine_control/MAC/CStartupKeyState.h"
#include "machine_control/MAC/CStartupModeInvestigator.h"
#include "machine_control/MACI/TModeMessage.h"
#include "machine_control/VFM/CKeyCodeHandler.h"
#include "machine_control/tests/MACTestSupport.h"
#include "machine_control/tests/VFMTestSupport.h"
#include "main_shaft/UMSI/CMsgUMSDisableStart.h"
#include "main_shaft/UMSI/CMsgUMSDisableStartResult.h"
#include "parameters/PARI/CMsgPARParameterChanged.h"
#include "parameters/PARI/CParamSetPacker.h"
#include "parameters/PARI/CParameter.h"
#include "parameters/PARI/CVariant.h"
#include "platform/oxf/OXF.h"
#include "platform/win/WinFolders.h"
#include "platform/win/WinKeyState.h"
#include "runtime/SYMI/CStepToken.h"
#include "runtime/tests/MSGITestSupport.h"
#include "scripts/tests/CMDITestSupport.h"
#include "service_mode/SRCI/ISRCMGR.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <unistd.h>

namespace
{

namespace fs = std::filesystem;
using CMDITest::CLog;
using MAC::CModeController;
using MAC::CStartupModeInvestigator;

// Reports each requested mode done at once. No listener for announcements exists in these tests,
// so the log shows a mode as "sys X" without the "changed X" that the controller's own tests
// expect.
class CStartupSystemManager : public CModeController::ISystemManagerPort
{
public:
    void registerModeMaster(SYMI::IChangeRunModeCB*) override {}
    void changeRunMode(SYMI::ERunModes runMode, SYMI::ESYMISubModes subMode,
                       SYMI::IChangeRunModeCB*) override
    {
        CLog::add("sys " + MACI::modeText(runMode, subMode));
        controller->onSystemManagerDone();
    }
    void terminate() override {}
    CModeController* controller = nullptr;
};

using MACTest::CStandingDrive;

// Counts the calls instead of keeping a flag, so a step reported done twice would be noticed.
class CStartupStepCB : public SYMI::IManagerCB
{
public:
    void onDone() override { ++done; }
    void onFatalError() override { ++failed; }
    int done = 0;
    int failed = 0;
};

// A subsystem manager that does nothing in its phases: the registration of an optional peer.
template <class TBase> class TIdleManager : public TBase
{
public:
    unsigned getPriority() const override { return 20; }
    void doCreateSubSystem() override {}
    void doInitialize(SYMI::CStepTokenPtr) override {}
    bool doReadConfiguration() override { return true; }
    bool doResolveRelations() override { return true; }
    void doTerminate() override {}
};

// The start mode an automatic-update controller or the production-test master prefers.
struct SPreferred
{
    // When false, the two modes count for nothing. The order of the fields is that of the
    // callback, sub mode before run mode.
    bool found;
    SYMI::ESYMISubModes subMode;
    SYMI::ERunModes runMode;
};

// Manager and controller in one object: the manager's getter returns the object itself.
class CUpdateController : public TIdleManager<AUCI::IAutomaticUpdateControllerMGR>,
                          public AUCI::IAutomaticUpdateController
{
public:
    explicit CUpdateController(SPreferred answer) : m_answer(answer) {}
    AUCI::IAutomaticUpdateController* getAutomaticUpdateController() override { return this; }
    // Answers from within the call, so the investigator must be ready for preferredMode() before
    // its own request has returned. The log entry proves whether, and in which order, this peer
    // was asked.
    void getPreferredMode(AUCI::IAUCPreferredModeCB* callback) override
    {
        CLog::add("asked AUC");
        callback->preferredMode(m_answer.found, m_answer.subMode, m_answer.runMode);
    }

private:
    SPreferred m_answer;
};

// Built like the update controller and logged as "asked PTC", so a test can tell which of the two
// was asked first.
class CProductionTestMaster : public TIdleManager<SRCI::ISRCMGR>, public SRCI::IPTCModeChecker
{
public:
    explicit CProductionTestMaster(SPreferred answer) : m_answer(answer) {}
    SRCI::IPTCModeChecker* getServiceModeMaster() override { return this; }
    void getPreferredMode(SRCI::IPTCPreferredModeCB* callback) override
    {
        CLog::add("asked PTC");
        callback->preferredMode(m_answer.found, m_answer.subMode, m_answer.runMode);
    }

private:
    SPreferred m_answer;
};

// An embroidery module whose state request is answered by the test (on the peer thread).
class CEmbroideryModule : public TIdleManager<EMMI::IEmbroideryModuleMGR>,
                          public EMMI::IEmbroideryModule
{
public:
    // Only tells the investigator that a module is there. The question about its state travels as
    // a message and is answered by CModuleStateAnswer.
    EMMI::IEmbroideryModule* getEmbroideryModule() override { return this; }
};

class CModuleStateAnswer : public EMMI::CMsgEMMGetEbyModuleState::CMsgEMMGetEbyModuleStateReceiver
{
public:
    // The question is logged even when no answer follows, which lets a test tell a silent module
    // from one that was never asked.
    void receive(const EMMI::CMsgEMMGetEbyModuleState&) override
    {
        CLog::add("asked EMM");
        if (answer.has_value())
            m_state.send(*answer, 0, 0, 0);
    }
    // Empty means silence. Written and read on the Peer thread.
    std::optional<bool> answer;

private:
    EMMI::CMsgEMMEbyModuleState::CMsgEMMEbyModuleStateSender m_state;
};

// Plays a whole machine start: SetUp() prepares a private folder, the peers and the foot, then
// makes the controller and the investigator. A test sets up its start situation, calls
// systemStarted() and steps virtual time. restart() repeats the start with new objects while
// folder, parameters and peers stay.
class MACStartupModeInvestigatorTest : public CMDITest::CMDIFixture
{
protected:
    void SetUp() override
    {
        CMDIFixture::SetUp();
        m_fileAccess.emplace();
        // Process id and test name keep runs at the same time apart; a folder left behind by an
        // earlier run is removed first.
        m_folder = fs::temp_directory_path() /
                   ("mac-startup-" + std::to_string(::getpid()) + "-" +
                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(m_folder);
        fs::create_directories(m_folder / "PC_CARD" / "AppData");
        fs::create_directories(m_folder / "V");
        ::setenv("T52_DRIVE_V", (m_folder / "V").c_str(), 1);
        // The current folder belongs to the whole process, so the old one is kept for TearDown().
        m_oldFolder = WinFolders::getCurrentFolder();
        ASSERT_TRUE(WinFolders::setCurrentFolder(m_folder.string()));
        WinKeyState::reset();
        m_mac = std::make_unique<MSGITest::CTestThread>("MAC", 25);
        m_peer = std::make_unique<MSGITest::CTestThread>("Peer", 20);
        m_peer->run([this] {
            m_drive = std::make_unique<CStandingDrive>();
            m_moduleAnswer = std::make_unique<CModuleStateAnswer>();
        });
        // The last published value is kept for late subscribers: no foot from earlier tests.
        publish(CStartupModeInvestigator::FOOT_INSTALLED_ID, new PARI::CVariant(false));
        create();
    }

    // The investigator and controller go first, while the threads and peers they work with still
    // exist. The key map, the key states, the environment variable and the current folder outlive
    // the fixture, so they are set back one by one.
    void TearDown() override
    {
        destroy();
        m_peer->run([this] {
            m_drive.reset();
            m_moduleAnswer.reset();
        });
        m_peer.reset();
        m_mac.reset();
        m_peerManager.reset();
        WinKeyState::reset();
        ::unsetenv("T52_DRIVE_V");
        // Left before it is deleted, so the process does not stand in a folder that is gone.
        WinFolders::setCurrentFolder(m_oldFolder);
        fs::remove_all(m_folder);
        m_fileAccess.reset();
        CMDIFixture::TearDown();
        // The key code map made by the first use, and the keys a case held.
        VFM::CKeyCodeMap::deleteInstance();
        // The message class remembers keys sent as pressed; without this the next test would start
        // with them held.
        KICI::CMsgKICKeyStateChanged::forgetKeyStates();
    }

    // A fresh mode controller and investigator, as at a new start.
    void create()
    {
        // The investigator is given the controller, so the controller is made and initialized
        // first. The welcome sink is set before initialize(), so a text can be logged from the
        // beginning.
        m_mac->run([this] {
            controller = new CModeController(m_mac->get(), &m_system);
            m_system.controller = controller;
            controller->initialize(SYMI::CStepTokenPtr());
            investigator = new CStartupModeInvestigator(m_mac->get(), controller, &m_parameters);
            investigator->setWelcomeSink(
                [this](const std::string& text) { CLog::add("welcome '" + text + "'"); });
            investigator->initialize(SYMI::CStepTokenPtr());
        });
        OXF::waitAllIdle();
        CLog::take();
    }

    // An investigator that has finished by itself is not terminated again, while the controller is
    // in every case. Both are deleted only when all threads are idle, the investigator first
    // because it was given the controller.
    void destroy()
    {
        m_mac->run([this] {
            if (!investigator->isDone())
                investigator->prepareTerminate(SYMI::CStepTokenPtr());
            controller->prepareTerminate(SYMI::CStepTokenPtr());
        });
        OXF::waitAllIdle();
        m_mac->run([this] {
            delete investigator;
            delete controller;
        });
        CLog::take();
    }

    // The parameters, the autorun file, the peers and the state of the keys stay as they are; only
    // the two objects under test are new.
    void restart()
    {
        destroy();
        create();
    }

    // The system manager's report starts the investigation. What a test wants to count for the
    // first mode has to be in place before this call.
    void systemStarted()
    {
        investigator->onSystemManagerDone();
        OXF::waitAllIdle();
    }

    // The value goes into the new parameter, so the caller passes a fresh object and does not
    // delete it.
    void publish(int id, PARI::CVariant* value)
    {
        m_peer->run([&] {
            PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender sender;
            sender.send(PARI::CParameterPtr(new PARI::CParameter(id, value)));
        });
        OXF::waitAllIdle();
    }

    // Goes into the parameter set the investigator was given a pointer to, so it works after
    // create() too. A second call replaces the text of the first.
    void setWelcomeText(const char* text)
    {
        m_parameters.getSet().addSharedParameter(new PARI::CParameter(
            CStartupModeInvestigator::WELCOME_TEXT_ID, new PARI::CVariant(text)));
    }

    // Mode and script are written inside quotation marks of their own, as part of the element's
    // text. The script is a file name in the folder V.
    void writeAutorun(const std::string& mainMode, const std::string& script)
    {
        // The temporary stream is closed at the end of the statement, so the file is complete when
        // the investigation reads it.
        std::ofstream(m_folder / "PC_CARD" / "AppData" / "autorun.xml")
            << "<OBJECT>\n<autorunner ID=\"1 \"  VERSION=\"0 \">\n  <MainMode>\"" + mainMode +
                   "\"</MainMode>\n  <SubMode>\"\"</SubMode>\n  <Script>\"" + script +
                   "\"</Script>\n</autorunner>\n</OBJECT>\n";
    }

    CModeController* controller = nullptr;
    CStartupModeInvestigator* investigator = nullptr;
    fs::path m_folder;
    // An optional peer the case registers (its destructor unregisters it).
    std::unique_ptr<THMI::IThreadOwner> m_peerManager;
    std::unique_ptr<CModuleStateAnswer> m_moduleAnswer;
    std::unique_ptr<MSGITest::CTestThread> m_peer;

private:
    // Outlives each investigator, which is given its address; a text set once therefore still
    // holds after restart().
    PARI::CParamSetPacker m_parameters{"MAC"};
    CStartupSystemManager m_system;
    std::unique_ptr<CStandingDrive> m_drive;
    std::unique_ptr<MSGITest::CTestThread> m_mac;
    std::string m_oldFolder;
    std::optional<MACTest::CHostFileAccess> m_fileAccess;
};

TEST_F(MACStartupModeInvestigatorTest, NothingSpecialShowsTheWelcomeThenSewing)
{
    systemStarted();
    EXPECT_EQ(CLog::take(), "welcome ''");
    // The steps of 790 and 20 ms enclose the welcome's 800 ms: nothing has happened at 790, and
    // Sewing has been requested by 810.
    OXF::stepMs(790);
    EXPECT_EQ(CLog::take(), "");
    OXF::stepMs(20);
    EXPECT_EQ(CLog::take(), "sys Sewing");
    EXPECT_TRUE(investigator->isDone());
    // Both key states were released.
    EXPECT_TRUE(investigator->getServiceKeyState().isDeinitialized());
    EXPECT_TRUE(investigator->getCalibrationKeyState().isDeinitialized());
    // 28 is the function of the calibration key; a count of 0 shows that its callback was taken
    // out again.
    EXPECT_EQ(investigator->getKeyCodeHandler().getCallbackCount(28), 0u);
}

TEST_F(MACStartupModeInvestigatorTest, EnterInitialModeShortensTheWelcome)
{
    systemStarted();
    CLog::take();
    // Far short of the 800 ms, so the Sewing that follows can come only from enterInitialMode().
    OXF::stepMs(100);
    investigator->enterInitialMode();
    OXF::waitAllIdle();
    EXPECT_EQ(CLog::take(), "sys Sewing");
}

TEST_F(MACStartupModeInvestigatorTest, ControlKeyHeldStartsInServiceIdle)
{
    // Set before the start is reported. The log then shows no welcome at all: the service mode is
    // entered directly.
    WinKeyState::set(WinKeyState::VK_CONTROL_KEY, true);
    systemStarted();
    EXPECT_EQ(CLog::take(), "sys Service::Idle");
    EXPECT_TRUE(investigator->isDone());
}

TEST_F(MACStartupModeInvestigatorTest, ServiceKeyFunctionStartsInServiceIdle)
{
    // Function 29 stands for the service key. The check on the other key state shows that the two
    // do not react to each other's function.
    EXPECT_EQ(investigator->getKeyCodeHandler().callVirtualFunction(29), 1);
    OXF::waitAllIdle();
    EXPECT_FALSE(investigator->getCalibrationKeyState().isPressed());
    systemStarted();
    EXPECT_EQ(CLog::take(), "sys Service::Idle");
}

TEST_F(MACStartupModeInvestigatorTest, TheServiceChordHeldAtStartStartsInServiceIdle)
{
    // The keys are down before the investigation registers its key states.
    KICI::registerMessageCreators();
    VFM::CKeyCodeMap::deleteInstance();
    // Function 28 needs the keys 3 and 9, function 29 the keys 4 and 10. With 4 and 10 held the
    // service function is complete and the calibration function has neither of its keys.
    VFM::CKeyCodeMap::installInstance(VFMTest::mapOf({{28, {3, 9}}, {29, {4, 10}}}));
    m_peer->run([] {
        KICI::CMsgKICKeyStateChanged::CMsgKICKeyStateChangedSender keys;
        ASSERT_TRUE(keys.send(4, true));
        ASSERT_TRUE(keys.send(10, true));
    });
    // The investigator made by SetUp() was there before the keys went down. The new one gets no
    // key message of its own and must take the held keys from the remembered states.
    restart();
    EXPECT_TRUE(investigator->getServiceKeyState().isPressed());
    EXPECT_FALSE(investigator->getCalibrationKeyState().isPressed());
    systemStarted();
    EXPECT_EQ(CLog::take(), "sys Service::Idle");
}

TEST_F(MACStartupModeInvestigatorTest, CalibrationKeyStartsTheCalibrationAndWaits)
{
    EXPECT_EQ(investigator->getKeyCodeHandler().callVirtualFunction(28), 1);
    OXF::waitAllIdle();
    systemStarted();
    EXPECT_EQ(CLog::take(), "sys UICalibration");
    // The investigation stays open although the calibration mode was entered, because the first
    // real mode is still to be chosen.
    EXPECT_TRUE(investigator->isUICalibrationPending());
    EXPECT_FALSE(investigator->isDone());
    // The end of the calibration goes on with the stitch-regulator test.
    investigator->enterInitialMode();
    OXF::waitAllIdle();
    EXPECT_TRUE(investigator->isDone());
    EXPECT_FALSE(investigator->isUICalibrationPending());
}

TEST_F(MACStartupModeInvestigatorTest, InstalledFootStartsInStitchRegulator)
{
    // The foot does not shorten or replace the welcome; it only changes the mode that comes after
    // it.
    publish(248, new PARI::CVariant(true));
    systemStarted();
    OXF::stepMs(800);
    EXPECT_EQ(CLog::take(), "welcome '' sys StitchRegulator::StitchRegulatorZLTSewing");
}

TEST_F(MACStartupModeInvestigatorTest, AutorunFileDecidesWhenItsModesResolveAndRunsItsScript)
{
    std::ofstream(m_folder / "V" / "run.xml") << CMDITest::script(CMDITest::step("autorun"), 1);
    writeAutorun("Setup", "run.xml");
    systemStarted();
    // The mode is requested before the script runs, and no welcome is shown because the file has
    // decided the mode.
    EXPECT_EQ(CLog::take(), "sys Setup::Idle autorun");
    EXPECT_TRUE(investigator->isDone());
}

// As with the calibration key, the calibration's end (its request for the initial mode, also
// after a failed calibration) goes on to the first mode.
TEST_F(MACStartupModeInvestigatorTest, AnAutorunCalibrationWaitsForItsEndAndGoesOnToTheFirstMode)
{
    writeAutorun("UICalibration", "");
    systemStarted();
    EXPECT_EQ(CLog::take(), "sys UICalibration::Idle");
    EXPECT_TRUE(investigator->isUICalibrationPending());
    EXPECT_FALSE(investigator->isDone());
    // Stands for the end of the calibration. Only now does the ordinary choice of the first mode
    // go on, here without another welcome.
    investigator->enterInitialMode();
    OXF::waitAllIdle();
    EXPECT_EQ(CLog::take(), "sys Sewing");
    EXPECT_TRUE(investigator->isDone());
}

TEST_F(MACStartupModeInvestigatorTest, AutorunFileWithAnUnknownModeRunsItsScriptAndShowsTheWelcome)
{
    std::ofstream(m_folder / "V" / "run.xml") << CMDITest::script(CMDITest::step("autorun"), 1);
    // Mode names are compared with their case, so "sewing" does not resolve. That costs the file
    // its say in the mode but not its script.
    writeAutorun("sewing", "run.xml");
    systemStarted();
    EXPECT_EQ(CLog::take(), "welcome '' autorun");
    OXF::stepMs(800);
    EXPECT_EQ(CLog::take(), "sys Sewing");
}

// The debug word is the one the screen's debug page answers to (no setting: "ZEMRA").
TEST_F(MACStartupModeInvestigatorTest, DebugWelcomeTextHoldsTheWelcomeTenSecondsUnlessShortened)
{
    setWelcomeText("ZEMRA");
    systemStarted();
    EXPECT_EQ(CLog::take(), "welcome 'ZEMRA'");
    // 9990 and 20 ms enclose the ten seconds in the same way as 790 and 20 enclose the short time.
    OXF::stepMs(9990);
    EXPECT_EQ(CLog::take(), "");
    OXF::stepMs(20);
    EXPECT_EQ(CLog::take(), "sys Sewing");
}

TEST_F(MACStartupModeInvestigatorTest, DebugWelcomeIsShortenedByEnterInitialMode)
{
    setWelcomeText("ZEMRA");
    systemStarted();
    OXF::stepMs(3000);
    // After 3000 ms, well beyond the short time of 800, the welcome is still the only entry.
    EXPECT_EQ(CLog::take(), "welcome 'ZEMRA'");
    investigator->enterInitialMode();
    OXF::waitAllIdle();
    EXPECT_EQ(CLog::take(), "sys Sewing");
    // The welcome's timeout died with its state.
    OXF::stepMs(8000);
    // 3000 and 8000 ms together pass the ten seconds, so a timeout still running would have fired
    // by now.
    EXPECT_EQ(CLog::take(), "");
}

TEST_F(MACStartupModeInvestigatorTest, AnyOtherWelcomeTextShowsForTheShortTime)
{
    // "DEBUG" is no word of the screen's: it would hold a welcome nobody can end.
    for (const char* text : {"Welcome", "DEBUG", "zemra"})
    {
        // The investigation of the text before is done, and a finished investigator does not start
        // over.
        restart();
        setWelcomeText(text);
        systemStarted();
        OXF::stepMs(810);
        // The text is shown as it is set, and 810 ms are enough for each. "zemra" shows that the
        // debug word counts only in capitals.
        EXPECT_EQ(CLog::take(), "welcome '" + std::string(text) + "' sys Sewing");
    }
}

TEST_F(MACStartupModeInvestigatorTest, FoundPreferredModesDecideBeforeKeysAndAutorun)
{
    // The Control key and an autorun file would each decide otherwise: a found answer wins.
    WinKeyState::set(WinKeyState::VK_CONTROL_KEY, true);
    writeAutorun("Setup", "");
    // In the first row the update controller's answer ends the search, so the production test is
    // not asked although it has a mode to offer. In the second, a "not found" passes the question
    // on. In the third no update controller is registered, and the production test is asked at
    // once.
    const struct
    {
        std::optional<SPreferred> update; // no automatic-update controller when empty
        SPreferred productionTest;
        const char* log;
    } cases[] = {
        {SPreferred{true, SYMI::Idle, SYMI::ProductionTest},
         {true, SYMI::Idle, SYMI::Service},
         "asked AUC sys ProductionTest::Idle"},
        {SPreferred{false, SYMI::Idle, SYMI::Setup},
         {true, SYMI::Idle, SYMI::ProductionTest},
         "asked AUC asked PTC sys ProductionTest::Idle"},
        {std::nullopt, {true, SYMI::Default, SYMI::Embroidery}, "asked PTC sys Embroidery"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.log);
        // Lives for one row only, so the third row really runs without an update controller.
        std::unique_ptr<CUpdateController> update;
        if (c.update.has_value())
        {
            update = std::make_unique<CUpdateController>(*c.update);
            AUCI::IAutomaticUpdateControllerMGR::setInstance(update.get());
        }
        CProductionTestMaster master(c.productionTest);
        // Registered after the investigator was made: what counts is who is there when the system
        // has started.
        SRCI::ISRCMGR::setInstance(&master);
        systemStarted();
        EXPECT_EQ(CLog::take(), c.log);
        EXPECT_TRUE(investigator->isDone());
        // The key states are released on this path too, although they played no part in the
        // decision.
        EXPECT_TRUE(investigator->getServiceKeyState().isDeinitialized());
        restart();
    }
}

TEST_F(MACStartupModeInvestigatorTest, NothingFoundByEitherPeerLeadsToTheWelcome)
{
    // The Setup given here must never show in the log, since found is false.
    CUpdateController update({false, SYMI::Idle, SYMI::Setup});
    AUCI::IAutomaticUpdateControllerMGR::setInstance(&update);
    CProductionTestMaster master({false, SYMI::Idle, SYMI::Setup});
    SRCI::ISRCMGR::setInstance(&master);
    systemStarted();
    EXPECT_EQ(CLog::take(), "asked AUC asked PTC welcome ''");
    OXF::stepMs(800);
    EXPECT_EQ(CLog::take(), "sys Sewing");
}

TEST_F(MACStartupModeInvestigatorTest, PresentEmbroideryModuleDecidesBetweenEmbroideryAndSewing)
{
    CEmbroideryModule module;
    EMMI::IEmbroideryModuleMGR::setInstance(&module);
    const struct
    {
        bool cmdDone;
        const char* log;
    } cases[] = {{true, "welcome '' asked EMM sys Embroidery"},
                 {false, "welcome '' asked EMM sys Sewing"}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.log);
        // Set on the Peer thread, where the receiver reads it.
        m_peer->run([&] { m_moduleAnswer->answer = c.cmdDone; });
        systemStarted();
        // The module is asked only when the welcome is over, so the question and the mode appear
        // after this step.
        OXF::stepMs(800);
        EXPECT_EQ(CLog::take(), c.log);
        EXPECT_TRUE(investigator->isDone());
        // The state receiver left its channel with the answer.
        EXPECT_EQ(EMMI::CMsgEMMEbyModuleState::getReceiverCount(), 0);
        restart();
    }
}

TEST_F(MACStartupModeInvestigatorTest, SilentEmbroideryModuleKeepsTheInvestigationWaiting)
{
    CEmbroideryModule module;
    EMMI::IEmbroideryModuleMGR::setInstance(&module);
    systemStarted();
    // The wait for the module has no time limit of its own: long after the welcome, nothing more
    // is logged.
    OXF::stepMs(5000);
    EXPECT_EQ(CLog::take(), "welcome '' asked EMM");
    EXPECT_FALSE(investigator->isDone());
    // Termination still ends it.
    investigator->prepareTerminate(SYMI::CStepTokenPtr());
    OXF::waitAllIdle();
    EXPECT_TRUE(investigator->isDone());
}

// The three are the investigator and its two key states; the step may be reported done only when
// each of them has ended.
TEST_F(MACStartupModeInvestigatorTest, TerminationDuringTheWelcomeWaitsForAllThree)
{
    systemStarted();
    CLog::take();
    CStartupStepCB step;
    {
        // The block gives up the test's own hold on the token before the wait, so that the end of
        // the step depends only on those the investigator passed it to.
        SYMI::CStepTokenPtr token(new SYMI::CStepToken(&step));
        investigator->prepareTerminate(token);
    }
    OXF::waitAllIdle();
    EXPECT_EQ(step.done, 1);
    EXPECT_EQ(step.failed, 0);
    EXPECT_TRUE(investigator->isDone());
    EXPECT_TRUE(investigator->getServiceKeyState().isDeinitialized());
    EXPECT_TRUE(investigator->getCalibrationKeyState().isDeinitialized());
    // Longer than the welcome would have lasted, so a timeout left over would have led to Sewing
    // here.
    OXF::stepMs(1000);
    EXPECT_EQ(CLog::take(), "");
}

} // namespace

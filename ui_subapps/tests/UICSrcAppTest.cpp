// The service sub-application on the window thread with the real bus, in a fresh data folder
// whose "servicescriptsstandard.zip" holds a script for sub-mode 33 (TestKeyboardLights) that
// waits a second, and a device manager that records which stitch devices the sewing control
// asks for: what each entry of a sub-mode resets, stops, starts and shows, the test commands
// from the bus, the test-mode handler in virtual time, and the window logic's getters and
// factories. The sub-application is set up as its screen half does it: its container's things
// are created with it and initialised when it is.
#include "cmake/TestSourceRoot.h"
#include "ui_utilities/tests/UICITestSupport.h"
#include "ui_utilities/tests/UICUtilCatalogTestSupport.h"

#include "machine_control/MACI/CMsgMACChangeSystemMode.h"
#include "persistence/FSAI/IAbstractFactory.h"
#include "persistence/FSAWin32/CFileAccessFactory.h"
#include "persistence/PLA/CZIPFileHandler.h"
#include "persistence/tests/ZIPTestTools.h"
#include "platform/win/tests/WinTestFolder.h"
#include "runtime/MSBI/CMsgSrcCommand.h"
#include "runtime/MSBI/CMsgSrcResponse.h"
#include "runtime/MSGI/CMsgTimer.h"
#include "runtime/MSGI/CMyTimerFactory.h"
#include "scripts/CMDI/CMDIRegistration.h"
#include "service_mode/SRCI/CMsgSRCTestUserConfirmed.h"
#include "ui_framework/UIF/IUIFTextProvider.h"
#include "ui_subapps/UICSew/CUICSewControl.h"
#include "ui_subapps/UICSrc/CUIActionSrc.h"
#include "ui_subapps/UICSrc/CUICSrcApp.h"
#include "ui_subapps/UICSrc/CUICSrcModelFootControlKickBack.h"
#include "ui_subapps/UICSrc/CUICSrcModelFootControlPosition.h"
#include "ui_subapps/UICSrc/CUICSrcModelState.h"
#include "ui_subapps/UICSrc/CUICSrcModelZLTDirection.h"
#include "ui_subapps/UICSrc/CUICSrcPTUserConfirmationFactory.h"
#include "ui_subapps/UICSrc/CUICSrcScriptRunner.h"
#include "ui_subapps/UICSrc/CUICSrcWinService.h"
#include "ui_utilities/UICI/CUIParameters.h"
#include "ui_utilities/UICUtil/CUIActionParamApplyAndSave.h"
#include "ui_utilities/UICUtil/CUIActionParamResetAllToFactory.h"
#include "ui_utilities/UICUtil/CUIModelFileContainer.h"
#include "ui_utilities/UICUtil/CUIModelKeyState.h"
#include "ui_utilities/UICUtil/CUIModelObservables.h"
#include "ui_utilities/UICUtil/CUIModelSYMSubMode.h"
#include "ui_utilities/UICUtil/CUITraceLog.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace srcapptest
{

using Lines = std::vector<std::string>;
using UICI::CUIConfirmation;

// Sub-mode 33's script: a line, a second of waiting, another line.
const char* const kKeyboardScript =
    "<OBJECT>\r\n<CCmdComposite ID=\"0\"><Commands SIZE=\"3\">"
    "<Element TYPE=\"CCmdTrace\"><Level>\"Info\"</Level><Text>\"one\"</Text></Element>"
    "<Element TYPE=\"CCmdWait\"><TimeoutMs>1000</TimeoutMs></Element>"
    "<Element TYPE=\"CCmdTrace\"><Level>\"Info\"</Level><Text>\"two\"</Text></Element>"
    "</Commands></CCmdComposite>\r\n</OBJECT>\r\n";

// The service sub-application as its screen half uses it.
class CServiceApp : public UICSrc::CUICSrcApp
{
public:
    using CUICSrcApp::CUICSrcApp;
    // The base goes first, and the && stops at its failure: when it returns false the container is
    // not asked at all and the caller sees false.
    bool createThings() override
    {
        return CUICSrcApp::createThings() && getContainer()->createThings();
    }
    // The base is activated before the container, and both get the same handle, so whoever waits
    // on it waits for the sub-application and for the container's things.
    void activate(UICI::CUIConfirmationPtr handle) override
    {
        CUICSrcApp::activate(handle);
        getContainer()->initialize(handle);
    }
    // Keeps the order of activate() rather than reversing it: the base leaves first, then the
    // container's things are deinitialised under the same handle.
    void deactivate(UICI::CUIConfirmationPtr handle) override
    {
        CUICSrcApp::deactivate(handle);
        getContainer()->deInitialize(handle);
    }
};

// The window logic with the close its generated screen would have.
class CServiceWindow : public UICSrc::CUICSrcWinService
{
public:
    using CUICSrcWinService::CUICSrcWinService;
    void close() override {}
};

// Another part of the machine: the user's answers and mode requests it sends, and the mode
// requests it hears from others ("<run>/<sub>").
class CPeer : public MACI::CMsgMACChangeSystemMode::CMsgMACChangeSystemModeReceiver
{
public:
    // Tells the receiver which sender is its own. The handler test relies on it: the peer sends
    // Sewing/Default through modeRequest and heard() must still be empty afterwards, so the list
    // holds other parties' requests only.
    CPeer() { setOwnSender(&modeRequest); }
    // Runs on the peer's thread while the test body reads through heard(), hence the lock. Run
    // mode and sub-mode are kept as numbers, so a request for Service / Idle is recorded as "2/1".
    void receive(const MACI::CMsgMACChangeSystemMode& message) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_heard.push_back(std::to_string(message.getRunMode()) + "/" +
                          std::to_string(message.getSubMode()));
    }
    // Hands over the list and leaves an empty one behind, so each call returns only what arrived
    // since the previous call.
    Lines heard()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return std::exchange(m_heard, {});
    }

    // Both senders belong to the peer's thread: tests use them inside onPeer(), never directly
    // from the test body.
    MACI::CMsgMACChangeSystemMode::CMsgMACChangeSystemModeSender modeRequest;
    SRCI::CMsgSRCTestUserConfirmed::CMsgSRCTestUserConfirmedSender confirmed;

private:
    std::mutex m_mutex;
    Lines m_heard;
};

// Three threads meet here: the test body, the window thread that owns the sub-application, and the
// peer's thread. The helpers below run their work on the right thread and then wait until the
// threads are idle, so a test may check results straight after a helper returns.
class UICSrcApp : public UICITest::CUIFixture
{
protected:
    // The order matters: the base fixture supplies the threads and the bus, the file access and
    // the archive come next, and the sub-application last, because it uses all of them while it
    // starts.
    void SetUp() override
    {
        (void)MSGI::CMyTimerFactory::getInstance();
        CUIFixture::SetUp();
        MSGI::CMsgTimer::initTimerSlots();
        // The script names its commands by type, such as CCmdTrace and CCmdWait; their creators
        // have to be registered before a script is loaded.
        CMDI::registerCommandCreators();
        FSAI::IAbstractFactory::setInstance(new FSAWin32::CFileAccessFactory());
        m_zip = std::make_unique<PLA::CZIPFileHandler>();
        folder.write("src/TestKeyboardLights.xml", kKeyboardScript);
        // Zipping from inside the folder gives the entry the bare name "TestKeyboardLights.xml"
        // without a path, in the form the runner looks for. It is the only script in the archive,
        // and several tests use that: running TestDurationRun has to fail at loading.
        ziptest::run("cd " + ziptest::shellQuote(folder.root + "/src") + " && zip -q -X " +
                     ziptest::shellQuote(folder.data() + "/servicescriptsstandard.zip") +
                     " TestKeyboardLights.xml");
        // The fake writes every request into the fixture's log. It is not deleted through this
        // pointer; TearDown ends it with IDeviceMGR::deleteInstance().
        m_devices = new catalogtest::CFakeDeviceMGR(requests);
        m_peerThread = std::make_unique<MSGITest::CTestThread>("Peer", 10);
        // The peer is made on its own thread, and TearDown destroys it there as well, so its
        // receiver lives and dies on the thread that serves it.
        m_peerThread->run([this] { m_peer = std::make_unique<CPeer>(); });
        onUIThread([this] {
            app = new CServiceApp(uiThread());
            // A failed ASSERT in this lambda leaves only the lambda, not SetUp. The check for
            // "ready" after the wait is what ends SetUp when the start went wrong.
            ASSERT_TRUE(app->createThings());
            ASSERT_TRUE(app->setThread(uiThread()));
            EXPECT_TRUE(app->resolveRelations());
            app->initialize(CUIConfirmation::create(&rootCB));
        });
        // initialize() only starts the work; the states reach "ready" while the messages are
        // processed, so they may be checked only after this wait.
        OXF::waitAllIdle();
        ASSERT_TRUE(app->isIn("ready"));
        control = app->getControl();
        ASSERT_TRUE(control->isIn("ready"));
        // Throws away the device requests made during the start, so that asked() reports only what
        // a test causes itself.
        requests.take();
    }
    void TearDown() override
    {
        OXF::waitAllIdle();
        // Deinitialising has to be finished before terminate() is called, hence the wait between
        // the two. The fixture never deletes the sub-application itself.
        onUIThread([this] { app->deInitialize(CUIConfirmation::create(&rootCB)); });
        OXF::waitAllIdle();
        onUIThread([this] { app->terminate(); });
        OXF::waitAllIdle();
        // What a script left waiting runs out.
        OXF::stepMs(1000);
        // The second just stepped is the whole length of the script's CCmdWait, so even a wait
        // begun at the last moment has expired. Its effects are drained here, while the device
        // manager and the file access still exist.
        OXF::waitAllIdle();
        // The peer goes before the thread that serves it; the other way round there would be no
        // thread left to destroy it on.
        m_peerThread->run([this] { m_peer.reset(); });
        m_peerThread.reset();
        SDDI::IDeviceMGR::deleteInstance();
        m_zip.reset();
        FSAI::IAbstractFactory::deleteInstance();
        CUIFixture::TearDown();
    }

    // When this returns, both the function and the messages it set off are done. That is why
    // callers may capture their local variables by reference and read them on the next line.
    void ui(std::function<void()> fn)
    {
        onUIThread(std::move(fn));
        OXF::waitAllIdle();
    }
    // Stores the modes before entering, because the stored pair and the entered pair are separate:
    // a test command from the bus runs with the stored one. The sub-mode is an int so that tests
    // can pass a bare 33 as well as an enumerator.
    void enter(SYMI::ERunModes runMode, int subMode)
    {
        ui([&] {
            app->setRunMode(runMode);
            app->setSubMode(static_cast<SYMI::ESYMISubModes>(subMode));
            app->enterRunMode(runMode, static_cast<SYMI::ESYMISubModes>(subMode));
        });
    }
    // The stitch devices the control asked for since the last call.
    std::string asked()
    {
        OXF::waitAllIdle();
        std::string text;
        // Keeps only the lines that begin with "getDeviceByName ", which is 16 characters long,
        // and cuts that prefix off. "getDeviceByName PTButtonhole" gives "PTButtonhole", two
        // requests are joined by a blank, and no request gives an empty string. The other log
        // lines are taken out too and are lost.
        for (const std::string& line : requests.take())
            if (line.rfind("getDeviceByName ", 0) == 0)
                text += (text.empty() ? "" : " ") + line.substr(16);
        return text;
    }
    // The status line is read on the window thread, where the runner lives, after earlier work has
    // had its chance to change it.
    std::string status()
    {
        std::string text;
        ui([&] { text = app->getScriptRunner()->getTextProvider()->getText(); });
        return text;
    }
    void onPeer(std::function<void(CPeer&)> fn)
    {
        m_peerThread->run([&] { fn(*m_peer); });
        OXF::waitAllIdle();
    }
    // Moves the virtual clock and then drains what the expired timers sent; without the wait a
    // check could run before the timer's message is handled.
    void stepMs(uint32_t ms)
    {
        OXF::stepMs(ms);
        OXF::waitAllIdle();
    }
    Lines heard() { return m_peer->heard(); }
    // Reads the state from the test's own thread, which is possible only because the wait before
    // it leaves the window thread idle.
    std::string handlerState()
    {
        OXF::waitAllIdle();
        return app->getTestModeHandler()->getCurrentStateName();
    }

    WinTestFolder folder;
    catalogtest::CLog requests;
    // Neither pointer owns its object: the sub-application is ended by terminate() in TearDown,
    // and the control is obtained from it, so both are invalid after that.
    CServiceApp* app = nullptr;
    UICSew::CUICSewControl* control = nullptr;

private:
    std::unique_ptr<PLA::CZIPFileHandler> m_zip;
    catalogtest::CFakeDeviceMGR* m_devices = nullptr;
    std::unique_ptr<MSGITest::CTestThread> m_peerThread;
    std::unique_ptr<CPeer> m_peer;
};

// ---- entering a sub-mode

TEST_F(UICSrcApp, EveryEntryResetsTheTestStatesTheConfirmationsAndTheStatusLine)
{
    // A passed test shows everywhere, and a failed load in the status line.
    bus().sendMsg(new MSBI::CMsgSrcResponse(3));
    OXF::waitAllIdle();
    // The archive has no TestDurationRun.xml, so this run leaves an error text in the status line
    // for the next entry to clear.
    ui([&] { app->getScriptRunner()->run(SYMI::Service, SYMI::TestDurationRun, 0); });
    // All four models and the OK button must first hold something other than their initial values;
    // otherwise the zeros checked after the entry would prove nothing.
    ui([&] {
        EXPECT_EQ(app->getModelState()->getTestState(), 3);
        EXPECT_EQ(app->getModelStartStop()->getTestState(), 3);
        EXPECT_EQ(app->getModelStartStep()->getTestState(), 3);
        EXPECT_EQ(app->getModelStep()->getTestState(), 3);
        EXPECT_TRUE(
            app->getPTUserConfirmationFactory()->getModelPTUserOKConfirmation()->isVisible());
    });
    EXPECT_EQ(status(), "Failed to Load: servicescriptsstandard.zip|TestDurationRun.xml");

    enter(SYMI::Service, 33);
    ui([&] {
        // The casts bring the derived pointers to one common type, which the braced list needs in
        // order to be iterated.
        for (UICSrc::CUICSrcModelState* model :
             {app->getModelState(),
              static_cast<UICSrc::CUICSrcModelState*>(app->getModelStartStop()),
              static_cast<UICSrc::CUICSrcModelState*>(app->getModelStartStep()),
              static_cast<UICSrc::CUICSrcModelState*>(app->getModelStep())})
            EXPECT_EQ(model->getTestState(), 0) << model->getName();
        auto* confirmations = app->getPTUserConfirmationFactory();
        EXPECT_FALSE(confirmations->getModelPTUserOKConfirmation()->isVisible());
        EXPECT_EQ(
            static_cast<UICSrc::CUICSrcPTUserConfirmationFactory::CUICSrcModelPTUserConfirmation*>(
                confirmations->getModelPTUserOKConfirmation())
                ->getState(),
            0);
        // Cancel is checked by its state and not by its visibility: in state 0 the OK button is
        // hidden but the Cancel button is shown.
        EXPECT_EQ(
            static_cast<UICSrc::CUICSrcPTUserConfirmationFactory::CUICSrcModelPTUserConfirmation*>(
                confirmations->getModelPTUserCancelConfirmation())
                ->getState(),
            0);
    });
    EXPECT_EQ(status(), "");
}

TEST_F(UICSrcApp, AnIdleSubModeStopsTheRunningScriptAnotherDoesNotTouchIt)
{
    enter(SYMI::Service, 33);
    // The script is started explicitly. Virtual time is not stepped in this test, so the run stays
    // in its one-second wait after the first line and cannot finish by itself between the checks.
    ui([&] { app->getScriptRunner()->run(SYMI::Service, 33, 0); });
    ui([&] { EXPECT_TRUE(app->getScriptRunner()->isRunning()); });

    enter(SYMI::Service, 33);
    ui([&] { EXPECT_TRUE(app->getScriptRunner()->isRunning()) << "33 leaves the script alone"; });

    // The script does not define "$abort": setting it ends the run as failed.
    enter(SYMI::Service, SYMI::Idle);
    ui([&] { EXPECT_FALSE(app->getScriptRunner()->isRunning()); });
    // An entry also clears the status line, yet this text remains, so the result of the aborted
    // run is written after the clearing.
    EXPECT_EQ(status(), "Test failed!");
}

TEST_F(UICSrcApp, TheStitchOutTestsPointTheSewingControlAtTheirStitchesOnce)
{
    struct Case
    {
        // An empty device name means that the entry asks for no device. The category is the one
        // the control must have after the entry, whether or not the entry changed it.
        SYMI::ERunModes runMode;
        int subMode;
        const char* device;
        int category;
    };
    // The rows are one sequence, and each starts from the category the row before left. The same
    // sub-mode AdjustmentBalance gives category 10 in Service and 12 in ProductionTest, so the run
    // mode counts as well. The last row asks for its device again because category 13 has replaced
    // 11 in the meantime.
    const Case cases[] = {
        {SYMI::Service, SYMI::TestDurationRun, "SrcDurationRunStitches", 11},
        {SYMI::Service, SYMI::TestDurationRun, "", 11}, // found current
        {SYMI::Service, 33, "", 11},                    // other sub-modes keep it
        {SYMI::Service, SYMI::AdjustmentBalance, "SrcFeedDogBalanceStitches", 10},
        {SYMI::ProductionTest, SYMI::AdjustmentBalance, "PTFeedDogBalanceStitches", 12},
        {SYMI::ProductionTest, SYMI::TestStitchoutButtonhole, "PTButtonhole", 13},
        {SYMI::Service, SYMI::TestDurationRun, "SrcDurationRunStitches", 11},
    };
    // The control's first start opens its other catalogs' devices.
    enter(SYMI::Service, SYMI::Idle);
    // Empties the log after that first start; its requests would otherwise be counted to the first
    // case.
    asked();
    for (const Case& c : cases)
    {
        enter(c.runMode, c.subMode);
        EXPECT_EQ(asked(), c.device) << c.runMode << "/" << c.subMode;
        ui([&] { EXPECT_EQ(control->getStitchCategory(), c.category); });
    }
}

TEST_F(UICSrcApp, TheUserSettingsSubModesDeinitialiseTheSewingControlTheOthersStartIt)
{
    enter(SYMI::Service, 33);
    EXPECT_EQ(stateOf(control), "CUICSewControl_selectPattern");
    enter(SYMI::Service, SYMI::RestoreUserSettings);
    EXPECT_EQ(stateOf(control), "uninitialized");
    enter(SYMI::Service, SYMI::Idle);
    EXPECT_EQ(stateOf(control), "CUICSewControl_selectPattern");
    for (int subMode : {SYMI::SaveUserSettings, SYMI::AutomaticUpdateRestoreUserSettings})
    {
        enter(SYMI::Service, subMode);
        EXPECT_EQ(stateOf(control), "uninitialized") << subMode;
        // Starts the control again, so the next round sees it really go from running to
        // uninitialized. It also shows that an entry in ProductionTest starts the control, not
        // only one in Service.
        enter(SYMI::ProductionTest, SYMI::Default);
        EXPECT_EQ(stateOf(control), "CUICSewControl_selectPattern") << subMode;
    }
}

TEST_F(UICSrcApp, ATestCommandFromTheBusReachesTheRunnerWithTheStoredModeAndSubMode)
{
    // Before the first entry the sub-application does not follow the commands.
    bus().sendMsg(new MSBI::CMsgSrcCommand(0));
    OXF::waitAllIdle();
    // Command 0 starts the script of the current sub-mode. Here it must neither start one nor
    // leave a load error in the status line.
    ui([&] { EXPECT_FALSE(app->getScriptRunner()->isRunning()); });
    EXPECT_EQ(status(), "");

    enter(SYMI::Service, SYMI::TestDurationRun);
    bus().sendMsg(new MSBI::CMsgSrcCommand(0));
    OXF::waitAllIdle();
    // The load error is the proof that the command arrived: it names the script of the stored
    // sub-mode, TestDurationRun, which the archive lacks.
    EXPECT_EQ(status(), "Failed to Load: servicescriptsstandard.zip|TestDurationRun.xml");

    // The sub-mode stored by the main application counts, not the last one entered.
    ui([&] { app->setSubMode(static_cast<SYMI::ESYMISubModes>(33)); });
    bus().sendMsg(new MSBI::CMsgSrcCommand(0));
    OXF::waitAllIdle();
    // Only the stored sub-mode was changed to 33, without an entry, and yet the script that runs
    // is the one in the archive. With the entered sub-mode the load would have failed again.
    ui([&] { EXPECT_TRUE(app->getScriptRunner()->isRunning()); });
    bus().sendMsg(new MSBI::CMsgSrcCommand(7)); // no command: ignored
    OXF::waitAllIdle();
    ui([&] { EXPECT_TRUE(app->getScriptRunner()->isRunning()); });
    // Command 2 stops the run. As virtual time stands still, the script cannot have ended through
    // its own wait.
    bus().sendMsg(new MSBI::CMsgSrcCommand(2));
    OXF::waitAllIdle();
    ui([&] { EXPECT_FALSE(app->getScriptRunner()->isRunning()); });
}

// ---- the test-mode handler (virtual time)

// A confirmation arms 150 ms (15 ticks of 10 ms); any mode request in between disarms it.
TEST_F(UICSrcApp, WithoutAModeChangeWithin150msOfTheAnswerTheHandlerAsksForServiceIdle)
{
    EXPECT_EQ(handlerState(), "waitingForUserConfirmation");

    // Somebody changes the mode in time: nothing more.
    onPeer([](CPeer& peer) { peer.confirmed.send(0); });
    EXPECT_EQ(handlerState(), "userConfirmed");
    // 100 ms is less than the 150 ms armed, so the handler is still waiting when the peer's mode
    // request arrives.
    stepMs(100);
    onPeer([](CPeer& peer) { (void)peer.modeRequest.send(SYMI::Sewing, SYMI::Default); });
    EXPECT_EQ(handlerState(), "waitingForUserConfirmation");
    // Goes well past the original deadline, to show that the timer was disarmed and not merely
    // delayed.
    stepMs(300);
    EXPECT_EQ(heard(), Lines{});

    // Silence: one request for Service / Idle, 150 ms after the answer.
    onPeer([](CPeer& peer) { peer.confirmed.send(1); });
    // Stops one tick before the deadline: 140 ms must bring nothing and the next 10 ms exactly one
    // request.
    stepMs(140);
    EXPECT_EQ(heard(), Lines{});
    stepMs(10);
    EXPECT_EQ(heard(), Lines{"2/1"});
    stepMs(300);
    EXPECT_EQ(heard(), Lines{});

    // Two answers 100 ms apart: still one request, 150 ms after the first.
    onPeer([](CPeer& peer) { peer.confirmed.send(0); });
    stepMs(100);
    onPeer([](CPeer& peer) { peer.confirmed.send(0); });
    // 100 + 40 ms is 140 ms after the first answer, and the following 10 ms reach its deadline.
    // Had the second answer armed the timer anew, the request would come only at 250 ms.
    stepMs(40);
    EXPECT_EQ(heard(), Lines{});
    stepMs(10);
    EXPECT_EQ(heard(), Lines{"2/1"});
    stepMs(300);
    EXPECT_EQ(heard(), Lines{});
    EXPECT_EQ(handlerState(), "waitingForUserConfirmation");
}

// ---- the window logic

TEST_F(UICSrcApp, TheWindowLogicHandsOutTheSubApplicationsMembers)
{
    ui([&] {
        CServiceWindow window(app);
        EXPECT_EQ(window.getActionParamApplyAndSave(), app->getActionParamApplyAndSave());
        // Equality alone would also hold for two null pointers, so this checks that the member
        // really exists.
        EXPECT_NE(window.getActionParamApplyAndSave(), nullptr);
        EXPECT_EQ(window.getActionCalibrate(), app->getActionCalibrate());
        EXPECT_EQ(window.getAlterParameterFactory(), app->getAlterParameterFactory());
        EXPECT_EQ(window.getSYMModeFactory(), app->getSYMModeFactory());
        EXPECT_EQ(window.getMIEMapAction(), app->getMIEMapAction());
        EXPECT_EQ(window.getVFMActionDelegator(), app->getVFMActionDelegator());
        EXPECT_EQ(window.getModelSYMSubMode(), app->getModelSYMSubMode());
        EXPECT_EQ(window.getActionParamClearSettings(), app->getActionParamClearSettings());
        // Pairs each getter with the scope its action must carry, so that two getters that were
        // mixed up would be noticed.
        struct
        {
            UICUtil::CUIActionParamResetAllToFactory* action;
            int scope;
        } const resets[] = {{window.getActionParamResetAllToFactory4(), 4},
                            {window.getActionParamResetAllToFactory8(), 8},
                            {window.getActionParamResetAllToFactory12(), 12},
                            {window.getActionParamResetAllToFactory16(), 16}};
        for (const auto& r : resets)
        {
            ASSERT_NE(r.action, nullptr) << r.scope;
            EXPECT_EQ(r.action->getScope(), r.scope);
        }
        auto* confirmations = app->getPTUserConfirmationFactory();
        EXPECT_EQ(window.getActionPTUserOKConfirmation(),
                  confirmations->getActionPTUserOKConfirmation());
        EXPECT_EQ(window.getActionPTUserCancelConfirmation(),
                  confirmations->getActionPTUserCancelConfirmation());
        EXPECT_EQ(window.getModelPTUserOKConfirmation(),
                  confirmations->getModelPTUserOKConfirmation());
        EXPECT_EQ(window.getModelPTUserCancelConfirmation(),
                  confirmations->getModelPTUserCancelConfirmation());
        // The window logic returns the base class of the model; the cast makes both sides the same
        // pointer type for the comparison.
        EXPECT_EQ(window.getModelZLTDirection(),
                  static_cast<UIF::CUIFValueModel*>(app->getModelZLTDirection()));
        EXPECT_EQ(window.getModelFootControlPosition(),
                  static_cast<UIF::CUIFValueModel*>(app->getModelFootControlPosition()));
        EXPECT_EQ(window.getModelFootControlKickBack(),
                  static_cast<UIF::CUIFPresentationModel*>(app->getModelFootControlKickBack()));
        EXPECT_EQ(window.getScriptRunner(),
                  static_cast<UIF::CUIFPresentationModel*>(app->getScriptRunner()));
        EXPECT_EQ(window.getModelState(), static_cast<UIF::CUIFValueModel*>(app->getModelState()));
        EXPECT_EQ(window.getModelStartStop(),
                  static_cast<UIF::CUIFValueModel*>(app->getModelStartStop()));
        EXPECT_EQ(window.getModelStartStep(),
                  static_cast<UIF::CUIFValueModel*>(app->getModelStartStep()));
        EXPECT_EQ(window.getModelStep(), static_cast<UIF::CUIFValueModel*>(app->getModelStep()));
        EXPECT_EQ(window.getCatalogStitches(), control->getCatalogStitches());
        EXPECT_NE(window.getModelPTStatus(3), nullptr);
        EXPECT_NE(window.getTraceLog(), nullptr);
        EXPECT_NE(window.getTraceLog()->getDoSnapshotAction(), nullptr) << "its things are made";

        // One adapter per id, the sub-application's.
        UICI::CUIParamAdapter* adapter = window.getParameter(PARI::ZLT_DIRECTION);
        EXPECT_EQ(window.getParameter(PARI::ZLT_DIRECTION), adapter);
        EXPECT_EQ(app->getParameters()->getParamAdapter(PARI::ZLT_DIRECTION), adapter);
        EXPECT_FALSE(window.hasParameters()) << "the window has no cache of its own";
    });
}

TEST_F(UICSrcApp, TheWindowLogicsFactoriesMakeNewObjectsForTheCaller)
{
    // Uses the scripts of the source tree, so the file counts of 2 below depend on that folder:
    // adding or removing an .xml file there means changing them.
    const std::string scripts = std::string(t52test::sourceRoot()) + "/data/servicescripts";
    ziptest::run("cd " + ziptest::shellQuote(scripts) + " && zip -q -X " +
                 ziptest::shellQuote(folder.data() + "/servicescripts.zip") + " *.xml");
    ui([&] {
        CServiceWindow window(app);
        // The shared script list: made once, over the shipped scripts.
        UICUtil::CUIModelFileContainer* list = window.getScriptFileList();
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(window.getScriptFileList(), list);
        EXPECT_EQ(window.getScriptFileList(), list);
        // Three calls leave the count at 1, so the getter adds no reference for its caller, and
        // the caller must not release the list.
        EXPECT_EQ(list->getRefCount(), 1) << "the window logic's reference only";
        EXPECT_EQ(list->getContainerName(), "servicescripts.zip");
        EXPECT_EQ(list->getFileCount(), 2U);

        // Each request a list of its own, with the caller's reference.
        UICUtil::CUIModelFileContainer* first = window.createFileListModel("servicescripts.zip");
        UICUtil::CUIModelFileContainer* second = window.createFileListModel("servicescripts.zip");
        EXPECT_NE(first, second);
        EXPECT_NE(first, list);
        EXPECT_EQ(first->getRefCount(), 1);
        EXPECT_EQ(second->getFileCount(), 2U);
        // Unlike the shared list, these two came with a reference that belongs to the caller, who
        // has to give it back.
        first->release();
        second->release();

        // The actions are not reference counted and are owned through unique_ptr, whereas the
        // models further down are held by TUIFRef, which releases the reference the factory handed
        // over.
        std::unique_ptr<UICSrc::CUIActionSrcMode> mode(window.createActionSrcMode(80));
        EXPECT_EQ(mode->getValue(), 80);
        std::unique_ptr<UICSrc::CUIActionSrcCommand> command(window.createActionSrcCommand(2));
        EXPECT_EQ(command->getValue(), 2);
        std::unique_ptr<UICSrc::CUIActionPTMode> ptMode(window.createActionPTMode(3));
        EXPECT_EQ(ptMode->getValue(), 3);
        UIF::TUIFRef<UICUtil::CUIModelKeyState> byKey(window.createModelKeyStateByKey(0x12));
        EXPECT_TRUE(byKey->isEnabled());
        // An unknown function still yields a model, only a disabled one. Null comes back when the
        // sub-application has no things yet.
        UIF::TUIFRef<UICUtil::CUIModelKeyState> unmapped(
            window.createModelKeyStateByFunction(9999));
        EXPECT_FALSE(unmapped->isEnabled()) << "no key code map here";
        UIF::TUIFRef<UICUtil::CUIModelObservables> observables(window.createModelObservables());
        EXPECT_NE(observables.get(), nullptr);
    });
}

TEST_F(UICSrcApp, BeforeItsThingsAreMadeTheSubApplicationAndItsWindowLogicHandOutNothing)
{
    ui([&] {
        // Lives on the stack with no thread and without createThings(), so its members do not
        // exist yet. The window logic must pass that on as null instead of reaching through a
        // missing member.
        CServiceApp fresh(nullptr);
        CServiceWindow window(&fresh);
        EXPECT_EQ(window.getActionParamApplyAndSave(), nullptr);
        EXPECT_EQ(window.getActionCalibrate(), nullptr);
        EXPECT_EQ(window.getActionParamResetAllToFactory16(), nullptr);
        EXPECT_EQ(window.getActionPTUserOKConfirmation(), nullptr);
        EXPECT_EQ(window.getModelPTUserCancelConfirmation(), nullptr);
        EXPECT_EQ(window.getModelZLTDirection(), nullptr);
        EXPECT_EQ(window.getModelFootControlKickBack(), nullptr);
        EXPECT_EQ(window.getModelFootControlPosition(), nullptr);
        EXPECT_EQ(window.getScriptRunner(), nullptr);
        EXPECT_EQ(window.getModelState(), nullptr);
        EXPECT_EQ(window.getModelStartStop(), nullptr);
        EXPECT_EQ(window.getCatalogStitches(), nullptr);
        EXPECT_EQ(window.getModelPTStatus(1), nullptr);
        EXPECT_EQ(window.getMIEMapAction(), nullptr);
        EXPECT_EQ(window.createModelKeyStateByFunction(1), nullptr);
        EXPECT_EQ(fresh.getControl(), nullptr);
        EXPECT_EQ(fresh.getTestModeHandler(), nullptr);
        // Entering a run mode without members does nothing.
        fresh.enterRunMode(SYMI::Service, SYMI::TestDurationRun);
    });
}

} // namespace srcapptest

// The user-interface manager base: how the system manager's phases reach the main application,
// when a phase's step token fails or completes, the instance slot, and the whole road with a
// reactive main application on a framework thread.
#include "UICITestSupport.h"

#include "runtime/OSSI/IOSServiceMGR.h"
#include "runtime/OSSWin32/COSServiceMGR.h"
#include "runtime/SYMI/CStepToken.h"
#include "ui_framework/UUII/IUUIMGR.h"
#include "ui_utilities/UICI/IUICMGR.h"
#include "ui_utilities/UICI/IUIMainApp.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace
{

using UICI::CUIConfirmationPtr;
using UICITest::CLog;

// Records every call it gets; releases the handles at once unless told to keep them.
class CRecordingMainApp : public UICI::IUIMainApp
{
public:
    explicit CRecordingMainApp(CLog& log) : IUIMainApp(nullptr), m_log(log) {}

    const char* getName() const override { return "UIMainApp"; }
    void activate(CUIConfirmationPtr) override {}
    void deactivate(CUIConfirmationPtr) override {}
    // The call is logged before the answer is given, so a refused thread still leaves "setThread
    // WinThread" in the log. A null thread is written as "null" and not dereferenced.
    bool setThread(OMThread* thread) override
    {
        m_log.add("setThread " + (thread != nullptr ? thread->getName() : std::string("null")));
        return setThreadAnswer;
    }
    void initialize(CUIConfirmationPtr handle) override { keep("initialize", handle); }
    void deInitialize(CUIConfirmationPtr handle) override { keep("deInitialize", handle); }
    bool readConfiguration() override
    {
        m_log.add("readConfiguration");
        return answer;
    }
    bool resolveRelations() override
    {
        m_log.add("resolveRelations");
        return answer;
    }
    void start() override { m_log.add("start"); }
    void terminate() override { m_log.add("terminate"); }
    // The log text carries both modes: Sewing with Default reads "enterRunMode Sewing",
    // ProductionTest with UserEmbroidery reads "enterRunMode ProductionTest::UserEmbroidery".
    void enterRunMode(SYMI::ERunModes runMode, SYMI::ESYMISubModes subMode,
                      CUIConfirmationPtr handle) override
    {
        keep("enterRunMode " + SYMI::getRunModeName(runMode, subMode), handle);
    }
    void prepareModeChange(CUIConfirmationPtr handle) override
    {
        keep("prepareModeChange", handle);
    }
    UICI::IUISubApp* getSubApp(SYMI::ERunModes, SYMI::ESYMISubModes) override { return nullptr; }

    bool setThreadAnswer = true;
    // One flag answers both readConfiguration and resolveRelations, so a test cannot make the two
    // differ.
    bool answer = true;
    bool keepHandles = false;
    CUIConfirmationPtr kept;

private:
    // The handle is copied only when keepHandles is set. Without a copy the last handle goes when
    // the calling function's parameter is destroyed, so the step completes before the phase call
    // returns. With a copy the step stays open until the test releases kept.
    void keep(const std::string& call, const CUIConfirmationPtr& handle)
    {
        m_log.add(call);
        if (keepHandles)
            kept = handle;
    }

    CLog& m_log;
};

class CTestUICMGR : public UICI::IUICMGR
{
public:
    unsigned getPriority() const override { return 30; }
    void doCreateSubSystem() override {}
    UICI::IUIMainApp* getMainApp() override { return mainApp; }

    // Null until a test sets it, which is the "no main application" case; the manager gets
    // whatever stands here at the moment it asks.
    UICI::IUIMainApp* mainApp = nullptr;
};

// The window host's manager as the user interface sees it: its window thread.
class CTestUUIMGR : public UUII::IUUIMGR
{
public:
    explicit CTestUUIMGR(CLog& log) : m_log(log) {}
    unsigned getPriority() const override { return 30; }
    void doCreateSubSystem() override {}
    void doInitialize(SYMI::CStepTokenPtr) override {}
    bool doReadConfiguration() override { return true; }
    bool doResolveRelations() override { return true; }
    void doTerminate() override {}
    OMThread* getWinThread() override
    {
        // Logged even when the answer is null, so the log tells a manager that did not ask from
        // one that asked and got no thread.
        m_log.add("getWinThread");
        return winThread;
    }

    OMThread* winThread = nullptr;

private:
    CLog& m_log;
};

// The outcome of one phase step.
struct SStep : SYMI::IManagerCB
{
    void onDone() override { ++done; }
    void onFatalError() override { ++failed; }
    // Each call makes a new token that reports to this step through a plain pointer, so the step
    // must outlive the tokens made from it.
    SYMI::CStepTokenPtr token() { return SYMI::CStepTokenPtr(new SYMI::CStepToken(this)); }
    // Atomic because in the road test the outcome can be reported on the framework thread while
    // the test thread reads the counters.
    std::atomic<int> done{0};
    std::atomic<int> failed{0};
};

class UICIManager : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        if (!OSSI::IOSServiceMGR::hasInstance())
            OSSI::IOSServiceMGR::setInstance(new OSSWin32::COSServiceMGR());
    }

    // Runs before the fixture's members are destroyed, so the slot is empty by the time m_host
    // goes. Tests that never installed a host pass through here too.
    void TearDown() override { UUII::IUUIMGR::clearInstance(); }

    void withWindowHost()
    {
        m_host = std::make_unique<CTestUUIMGR>(log);
        m_host->winThread = &m_winThread;
        UUII::IUUIMGR::setInstance(m_host.get());
    }

    // Must stay declared before mainApp, which takes it by reference: members are built in this
    // order and destroyed in reverse.
    CLog log;
    CRecordingMainApp mainApp{log};
    CTestUICMGR manager;
    OMThread m_winThread{"WinThread"}; // never started: the main application only keeps it
    std::unique_ptr<CTestUUIMGR> m_host;
};

using TokenPhase = std::function<void(UICI::IUICMGR&, SYMI::CStepTokenPtr)>;

struct SPhase
{
    const char* name;
    TokenPhase run;
    const char* call; // what the main application hears
};

const SPhase s_tokenPhases[] = {
    {"initialise", [](UICI::IUICMGR& m, SYMI::CStepTokenPtr t) { m.doInitialize(t); },
     "setThread WinThread, initialize"},
    {"enter Sewing",
     [](UICI::IUICMGR& m, SYMI::CStepTokenPtr t) {
         m.doEnterRunMode(SYMI::Sewing, SYMI::Default, t);
     },
     "enterRunMode Sewing"},
    {"enter ProductionTest",
     [](UICI::IUICMGR& m, SYMI::CStepTokenPtr t) {
         m.doEnterRunMode(SYMI::ProductionTest, SYMI::UserEmbroidery, t);
     },
     "enterRunMode ProductionTest::UserEmbroidery"},
    {"prepare mode change",
     [](UICI::IUICMGR& m, SYMI::CStepTokenPtr t) {
         // The target mode goes no further than the manager: the main application's
         // prepareModeChange takes only a handle, so Setup does not show up in the expected call.
         m.doPrepareModeChange(SYMI::Setup, SYMI::Default, t);
     },
     "prepareModeChange"},
    {"prepare terminate", [](UICI::IUICMGR& m, SYMI::CStepTokenPtr t) { m.doPrepareTerminate(t); },
     "deInitialize"},
};

TEST_F(UICIManager, IsTheUserInterfaceOnTheWindowThread)
{
    EXPECT_STREQ(manager.getName(), "UIC");
    EXPECT_TRUE(manager.wantsWinThread());
}

TEST_F(UICIManager, EveryTokenPhaseFailsWithoutMainApplicationAndCallsNothing)
{
    withWindowHost();
    for (const SPhase& phase : s_tokenPhases)
    {
        SCOPED_TRACE(phase.name);
        SStep step;
        phase.run(manager, step.token());
        EXPECT_EQ(step.failed, 1);
        EXPECT_EQ(step.done, 0);
    }
    EXPECT_FALSE(manager.doReadConfiguration());
    EXPECT_FALSE(manager.doResolveRelations());
    // These two phases have neither a token nor a return value, so with a null main application
    // the test can only show that they come back and log nothing.
    manager.doStart();
    manager.doTerminate();
    // The window host is installed and would log "getWinThread". An empty log therefore also shows
    // that initialise checks for the main application before it asks for the thread.
    EXPECT_EQ(log.text(), "");
}

TEST_F(UICIManager, TokenPhasesHandTheMainApplicationARootHandleOnTheToken)
{
    withWindowHost();
    manager.mainApp = &mainApp;
    for (const SPhase& phase : s_tokenPhases)
    {
        SCOPED_TRACE(phase.name);
        log.clear();
        SStep step;
        // Released at once by the main application: the step is done when the call returns.
        phase.run(manager, step.token());
        EXPECT_EQ(step.done, 1);
        // Only initialise needs the window thread, and the host's own entry comes first:
        // "getWinThread, setThread WinThread, initialize". The other phases must leave the host
        // alone.
        EXPECT_EQ(log.text(), std::string(phase.name) == "initialise"
                                  ? std::string("getWinThread, ") + phase.call
                                  : std::string(phase.call));

        // Kept: the step waits for the handle.
        SStep kept;
        mainApp.keepHandles = true;
        phase.run(manager, kept.token());
        EXPECT_EQ(kept.done, 0);
        // Drops the last handle, which moves done from 0 to 1. It has to happen before the local
        // step goes out of scope, since the token still points to it.
        mainApp.kept.release();
        EXPECT_EQ(kept.done, 1);
        EXPECT_EQ(kept.failed, 0);
        mainApp.keepHandles = false;
    }
}

TEST_F(UICIManager, InitialiseFailsWithoutAWindowThreadTheMainApplicationTakes)
{
    manager.mainApp = &mainApp;
    struct SCase
    {
        const char* name;
        // The arrangements build on each other and run in table order. The second creates m_host
        // without a thread; the third only puts the thread back, so it would dereference a null
        // m_host if it ran first or alone.
        std::function<void()> arrange;
        const char* calls;
    };
    const SCase cases[] = {
        {"no window host", [] {}, ""},
        {"no window thread",
         [this] {
             withWindowHost();
             m_host->winThread = nullptr;
         },
         "getWinThread"},
        {"thread refused",
         [this] {
             m_host->winThread = &m_winThread;
             mainApp.setThreadAnswer = false;
         },
         "getWinThread, setThread WinThread"},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        log.clear();
        c.arrange();
        SStep step;
        manager.doInitialize(step.token());
        EXPECT_EQ(step.failed, 1);
        EXPECT_EQ(step.done, 0);
        EXPECT_EQ(log.text(), c.calls);
    }
}

TEST_F(UICIManager, RelationsNeedTheWindowHostAndConfigurationIsTheMainApplicationsAnswer)
{
    manager.mainApp = &mainApp;
    // The main application would answer true here, so the false comes from the missing window
    // host, and the empty log shows that the main application was not even asked.
    EXPECT_FALSE(manager.doResolveRelations());
    EXPECT_EQ(log.text(), "");

    withWindowHost();
    for (bool answer : {true, false})
    {
        mainApp.answer = answer;
        EXPECT_EQ(manager.doResolveRelations(), answer);
        EXPECT_EQ(manager.doReadConfiguration(), answer);
    }
    manager.doStart();
    manager.doTerminate();
    EXPECT_EQ(log.text(), "resolveRelations, readConfiguration, resolveRelations, "
                          "readConfiguration, start, terminate");
}

TEST_F(UICIManager, OneManagerIsRegistered)
{
    // In this style the child process runs the test again from its start up to the death
    // statement, so the slot is filled there as well when the second manager is refused.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The fixture's manager already exists at this point: constructing one does not register it,
    // only setInstance does.
    EXPECT_EQ(UICI::IUICMGR::getInstance(), nullptr);
    {
        CTestUICMGR registered;
        UICI::IUICMGR::setInstance(&registered);
        EXPECT_EQ(UICI::IUICMGR::getInstance(), &registered);
        EXPECT_DEATH(UICI::IUICMGR::setInstance(&manager), "second manager");
    }
    // Nobody cleared the slot by hand; it was emptied when the registered manager was destroyed at
    // the end of the block above.
    EXPECT_EQ(UICI::IUICMGR::getInstance(), nullptr);
    EXPECT_DEATH(UICI::IUICMGR::setInstance(nullptr), "manager != nullptr");
}

// A reactive main application with one reactive child and no sub-applications, on a framework
// thread standing in for the window thread, with the message bus running. As the machine's main
// application does, it starts its children before the current sub-application.
class CReactiveMainApp : public UICITest::TRecording<UICI::IUIMainApp>
{
public:
    using TRecording::TRecording;
    UICI::IUISubApp* getSubApp(SYMI::ERunModes, SYMI::ESYMISubModes) override { return nullptr; }
    void startThings() override
    {
        // The children are started before the base's own step; with the call left out, nothing in
        // this class would start the child that the road test expects in "started".
        getContainer()->start();
        TRecording::startThings();
    }
};

class UICIManagerRoad : public UICITest::CUIFixture
{
protected:
    void TearDown() override
    {
        UUII::IUUIMGR::clearInstance();
        UICITest::CUIFixture::TearDown();
    }
};

TEST_F(UICIManagerRoad, BootAndTerminationRunTheMainApplicationThroughItsStates)
{
    CTestUUIMGR host(log);
    host.winThread = uiThread();
    UUII::IUUIMGR::setInstance(&host);
    auto* app = make<CReactiveMainApp>("App");
    auto* child = make<UICITest::CRecordingReactive>("Child");
    app->getContainer()->add(child);
    CTestUICMGR uic;
    uic.mainApp = app;

    // The runner calls the phases on the manager's thread, the window thread.
    SStep initialise;
    onUIThread([&] {
        // Both answers must be true before initialise runs. The lambda works on the test's locals
        // by reference and its checks run on the framework thread.
        EXPECT_TRUE(uic.doResolveRelations());
        EXPECT_TRUE(uic.doReadConfiguration());
        uic.doInitialize(initialise.token());
    });
    EXPECT_EQ(stateOf(app), "initialized");
    EXPECT_EQ(stateOf(child), "initialized");
    // The child's initialisation belongs to the same step as its parent's, so the count is 1 and
    // not 2.
    EXPECT_EQ(initialise.done, 1);
    EXPECT_TRUE(app->isRegistered());

    onUIThread([&] { uic.doStart(); });
    EXPECT_EQ(stateOf(app), "started");
    EXPECT_EQ(stateOf(child), "started");

    SStep prepare;
    // Preparing already takes both objects back to "uninitialized" and ends the registration;
    // doTerminate below is what brings them to "deleted".
    onUIThread([&] { uic.doPrepareTerminate(prepare.token()); });
    EXPECT_EQ(stateOf(app), "uninitialized");
    EXPECT_EQ(stateOf(child), "uninitialized");
    EXPECT_EQ(prepare.done, 1);
    EXPECT_FALSE(app->isRegistered());

    onUIThread([&] { uic.doTerminate(); });
    EXPECT_EQ(stateOf(app), "deleted");
    EXPECT_EQ(stateOf(child), "deleted");
    // Checked last, so that a failure reported after a step was done, at any point of the road, is
    // still caught.
    EXPECT_EQ(initialise.failed + prepare.failed, 0);
}

} // namespace

// The setup sub-application's logic and its window logic on the window thread with the message
// bus, over storage devices whose answers the test gives (the catalogs' fake device manager):
// what entering a sub-mode resets and which devices it acquires, the count of the personal
// sewing entries and the deletion of them, and the window logic's getters and factories.
//
//     MyCombination:  c1 c2 c3 c4 (with a thumbnail)  c5 (none)        filter result 4
//     Personal:       p1  F/ (p2  G/ (p3 p4))  p5                      recursive count 5
//     MyDesign, EBY_PC_CARD: empty
#include "ui_utilities/tests/UICITestSupport.h"
#include "ui_utilities/tests/UICUtilCatalogTestSupport.h"
#include "ui_utilities/tests/UICUtilTestSupport.h"

#include "runtime/MSBI/CMsgSrcResponse.h"
#include "runtime/MSBI/IMsgBus.h"
#include "runtime/SYM/CSystemMGR.h"
#include "runtime/SYMI/ISubSystemMGR.h"
#include "serialisation/BTI/CByteArray.h"
#include "ui_embroidery/UICEby/CUIActionEbyCalibrate.h"
#include "ui_embroidery/UICEby/CUICEbyControl.h"
#include "ui_framework/UIF/CUIFModelCB.h"
#include "ui_subapps/UICSrc/CUICSrcModelState.h"
#include "ui_subapps/UICStp/CUIActionStpDeletePersonalSewingProgram.h"
#include "ui_subapps/UICStp/CUICStpApp.h"
#include "ui_subapps/UICStp/CUICStpWinSetup.h"
#include "ui_utilities/UICI/CUIParameters.h"
#include "ui_utilities/UICI/CUIThingContainer.h"
#include "ui_utilities/UICUtil/CUIActionAlterParameterFactory.h"
#include "ui_utilities/UICUtil/CUIActionInvokeSYMModeFactory.h"
#include "ui_utilities/UICUtil/CUIActionParamApplyAndSave.h"
#include "ui_utilities/UICUtil/CUIActionParamClearSettings.h"
#include "ui_utilities/UICUtil/CUIModel332ColorPalette.h"
#include "ui_utilities/UICUtil/CUIModelFileContainer.h"
#include "ui_utilities/UICUtil/CUIModelResetToFactory.h"
#include "ui_utilities/UICUtil/CUIModelValue.h"
#include "ui_utilities/UICUtil/CUITraceLog.h"
#include "ui_utilities/UICUtil/IUIWinMsgBox.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <thread>

namespace stpapptest
{

using catalogtest::CFakeDevice;
using catalogtest::CFakeDeviceMGR;
using catalogtest::CLog;
using Lines = std::vector<std::string>;
using UICStp::CUICStpApp;
using UICStp::CUICStpWinSetup;
using UICUtil::CUIStorageDeviceCatalog;

// The sub-application as the frame runs it: its children are created, initialised and
// deinitialised with it.
class CSetupApp : public CUICStpApp
{
public:
    using CUICStpApp::CUICStpApp;
    // The children are created only if the base succeeded, since && stops at the first false. A
    // false from either one reaches the ASSERT_TRUE in SetUp().
    bool createThings() override
    {
        return CUICStpApp::createThings() && getContainer()->createThings();
    }
    // The application and its children share one confirmation handle. The application's own
    // activation goes first.
    void activate(UICI::CUIConfirmationPtr handle) override
    {
        CUICStpApp::activate(handle);
        getContainer()->initialize(handle);
    }
    // Keeps the same order as activate(): the application first, then its children, both on the
    // one handle.
    void deactivate(UICI::CUIConfirmationPtr handle) override
    {
        CUICStpApp::deactivate(handle);
        getContainer()->deInitialize(handle);
    }
};

// The window logic with the close the generated screen would have.
class CWinSetup : public CUICStpWinSetup
{
public:
    using CUICStpWinSetup::CUICStpWinSetup;
    // Does nothing, so a close asked for by the logic leaves the object alive. The fixture owns
    // the window through win and destroys it in TearDown().
    void close() override {}
};

// Counts notifications whichever model sends them. The tests keep it on the stack and give the
// model its address, so it has to be removed from the model before it goes out of scope. The count
// is a plain int, which the tests read only after ui() has returned.
class CCountingObserver : public UIF::CUIFModelCB
{
public:
    void modelChanged(UIF::CUIFModel*) override { ++count; }
    int count = 0;
};

// The three bytes have no meaning of their own; what matters is that the parameter has a value. An
// emptied combination carries the same parameter without a value, as the delete test sets it.
PARI::CParameterPtr thumbnail()
{
    const uint8_t bytes[] = {1, 2, 3};
    return PARI::CParameterPtr(new PARI::CParameter(
        PARI::TAV_THUMBNAIL, new PARI::CVariant(new BTI::CByteArray(bytes, sizeof bytes))));
}

// A subsystem that is only registered: named, with a thread, every phase done at once.
class CNamedMGR : public SYMI::ISubSystemMGR
{
public:
    // Keeps the pointer and not a copy of the text, so the name has to outlive the object. The
    // string literal used here does.
    explicit CNamedMGR(const char* name) : m_name(name) {}
    const char* getName() const override { return m_name; }
    unsigned getPriority() const override { return 20; }
    void doCreateSubSystem() override {}
    void doInitialize(SYMI::CStepTokenPtr) override {}
    bool doReadConfiguration() override { return true; }
    bool doResolveRelations() override { return true; }
    void doTerminate() override {}

private:
    const char* m_name;
};

class UICStpAppTest : public UICITest::CUIFixture
{
protected:
    // The order matters: the fake manager and its devices, filled if the test wants entries, stand
    // before the application is created, so anything it looks up is already there. The application
    // is created and given its thread on the window thread, then initialised.
    void SetUp() override
    {
        CUIFixture::SetUp();
        // Ended in TearDown() through IDeviceMGR::deleteInstance(), not through this pointer.
        manager = new CFakeDeviceMGR(requests);
        for (const char* name : {"MyCombination", "Personal", "MyDesign", "EBY_PC_CARD"})
        {
            devices.push_back(std::make_unique<CFakeDevice>(name, requests));
            devices.back()->root = pcctest::makeRoot(name);
            // The manager gets a bare pointer; the devices vector stays the owner.
            manager->devices.push_back(devices.back().get());
        }
        // stored() is virtual and is asked here rather than in a constructor, so the override of a
        // derived fixture takes effect.
        if (stored())
            store();
        onUIThread([this] {
            app = new CSetupApp(nullptr);
            ASSERT_TRUE(app->createThings());
            ASSERT_TRUE(app->setThread(uiThread()));
            EXPECT_TRUE(app->resolveRelations());
        });
        app->initialize(UICI::CUIConfirmation::create(nullptr));
        OXF::waitAllIdle();
        // Throws away what start-up logged, so that a test's first look at the log shows only what
        // the test itself caused.
        requests.take();
    }
    // Takes things down in reverse order of use. The window goes first, on its own thread, because
    // it works on the application. The application is then deinitialised and terminated, with a
    // wait after each step so that no message is still under way when the next begins.
    void TearDown() override
    {
        ui([this] { win.reset(); });
        app->deInitialize(UICI::CUIConfirmation::create(nullptr));
        OXF::waitAllIdle();
        app->terminate();
        OXF::waitAllIdle();
        // Requests that a test left open, such as the unanswered change of c1, are completed with
        // an error before the devices are destroyed.
        for (auto& device : devices)
            device->answerAllWithError();
        OXF::waitAllIdle();
        // The manager still points to the devices, so it goes before the vector is cleared.
        SDDI::IDeviceMGR::deleteInstance();
        devices.clear();
        CUIFixture::TearDown();
    }

    virtual bool stored() const { return true; }
    // Only c1 to c4 get a thumbnail; c5 is there to show that an entry without one does not count.
    // p3 and p4 lie two folders deep, so a count or a delete that stopped at the first level would
    // be noticed. This runs before the application exists, so no change has to be reported.
    void store()
    {
        const SDDI::CFolderHandle& combinations = device("MyCombination")->root;
        for (const char* name : {"c1", "c2", "c3", "c4"})
            pcctest::addEntry(combinations, name)->setProperty(thumbnail());
        pcctest::addEntry(combinations, "c5");
        const SDDI::CFolderHandle& personal = device("Personal")->root;
        pcctest::addEntry(personal, "p1");
        auto folderF = pcctest::addFolder(personal, "F");
        pcctest::addEntry(folderF, "p2");
        auto folderG = pcctest::addFolder(folderF, "G");
        pcctest::addEntry(folderG, "p3");
        pcctest::addEntry(folderG, "p4");
        pcctest::addEntry(personal, "p5");
    }

    // Returns null for an unknown name. The callers use the result without a check, so they may
    // pass only the four names set up in SetUp().
    CFakeDevice* device(const std::string& name)
    {
        for (auto& candidate : devices)
            if (candidate->getName() == name)
                return candidate.get();
        return nullptr;
    }
    // Runs fn on the window thread and then waits until the messages it set off are handled. When
    // it returns nothing is pending, so a lambda may capture the caller's locals by reference and
    // the test may check results straight away.
    void ui(std::function<void()> fn)
    {
        onUIThread(std::move(fn));
        OXF::waitAllIdle();
    }
    void enter(SYMI::ESYMISubModes subMode)
    {
        ui([&] { app->enterRunMode(SYMI::Setup, subMode); });
    }
    // The devices asked for since the last call.
    Lines acquired()
    {
        // Taking the log empties it completely. Lines of other kinds, such as delete jobs, are
        // dropped too, so a test that needs those has to take the log itself.
        Lines names;
        // A position of 0 from rfind(..., 0) means "starts with". The prefix is 16 characters long
        // with its space, so "getDeviceByName Personal" yields "Personal".
        for (const std::string& line : requests.take())
            if (line.rfind("getDeviceByName ", 0) == 0)
                names.push_back(line.substr(16));
        return names;
    }
    // The count model's value and enabled state after a draw.
    std::pair<float, bool> countAtDraw()
    {
        std::pair<float, bool> seen;
        ui([&] {
            auto* model = win->createModelNrOfPersonalSewingEntries();
            // The model counts in prepareDraw(), so the value and the enabled state are read after
            // it. Without this call they would be those of the previous draw.
            model->prepareDraw(nullptr);
            seen = {model->getValue(), model->isEnabled()};
        });
        return seen;
    }
    void makeWindow()
    {
        ui([this] { win = std::make_unique<CWinSetup>(app); });
    }

    // Shared by the manager and all the devices, so the order of requests across devices can be
    // checked. Declared before the devices, it is destroyed after them.
    CLog requests;
    std::vector<std::unique_ptr<CFakeDevice>> devices;
    CFakeDeviceMGR* manager = nullptr;
    // Ended by terminate() in TearDown(), not by a delete.
    CSetupApp* app = nullptr;
    // Empty until makeWindow(). It is built on the application and so must be reset before the
    // application ends.
    std::unique_ptr<CWinSetup> win;
};

// The same fixture with the four devices present but their root folders empty.
class UICStpAppNothingStored : public UICStpAppTest
{
protected:
    bool stored() const override { return false; }
};

TEST_F(UICStpAppTest, EnteringASubModeResetsTheTestAndValueModels)
{
    const struct
    {
        // The cases run in sequence on one application. The restore sub-mode comes twice, so the
        // second model is seen going to 1, back to 0, and to 1 again.
        SYMI::ESYMISubModes subMode;
        float second;
    } cases[] = {{SYMI::AutomaticUpdateRestoreUserSettings, 1.0F},
                 {SYMI::Idle, 0.0F},
                 {SYMI::AutomaticUpdateRestoreUserSettings, 1.0F},
                 {SYMI::ResetToFactoryTAV, 0.0F}};
    for (const auto& c : cases)
    {
        ui([&] {
            // Both models start from the opposite of what is expected. For an expected second
            // value of 1 the model is set to 0 first, so a value merely left over from the
            // previous case cannot pass.
            app->getModelValue()->setValue(1.0F);
            app->getModelValue2()->setValue(c.second == 0.0F ? 1.0F : 0.0F);
        });
        // A test runs when the sub-mode is entered.
        bus().sendMsg(new MSBI::CMsgSrcResponse(1));
        // The message arrives asynchronously. Once it is handled the test state is 1 and
        // start/stop is 1, which makes the reset to 0 visible.
        OXF::waitAllIdle();
        ui([&] {
            ASSERT_EQ(app->getModelState()->getTestState(), 1);
            ASSERT_EQ(app->getModelStartStop()->getValue(), 1.0F);
        });
        // New for each case and attached only after the preparation, so they count the
        // notifications of the entry alone.
        CCountingObserver state;
        CCountingObserver startStop;
        ui([&] {
            app->getModelState()->addObserver(&state);
            app->getModelStartStop()->addObserver(&startStop);
            // Called directly instead of through enter(), so the values are checked on the window
            // thread right after the call returns, before any later message could change them.
            app->enterRunMode(SYMI::Setup, c.subMode);
            EXPECT_EQ(app->getModelValue()->getValue(), 0.0F) << c.subMode;
            EXPECT_EQ(app->getModelValue2()->getValue(), c.second) << c.subMode;
            EXPECT_EQ(app->getModelState()->getTestState(), 0);
            EXPECT_EQ(app->getModelStartStop()->getTestState(), 0);
            EXPECT_EQ(app->getModelStartStop()->getValue(), 0.0F);
            app->getModelState()->removeObserver(&state);
            app->getModelStartStop()->removeObserver(&startStop);
        });
        EXPECT_EQ(state.count, 1) << "the state model is reset on every entry";
        // The test state and the value both go back to 0, yet the observers are told once.
        EXPECT_EQ(startStop.count, 1);
    }
}

TEST_F(UICStpAppTest, TheFactoryResetAcquiresTheUsersDevicesOnce)
{
    enter(SYMI::Idle);
    enter(SYMI::AutomaticUpdateRestoreUserSettings);
    // SetUp() emptied the log, so this covers exactly the two entries above.
    EXPECT_EQ(acquired(), Lines{}) << "only the factory reset acquires";
    enter(SYMI::ResetToFactoryTAV);
    // The comparison includes the order. The embroidery devices exist in the fake manager but are
    // not asked for, because no "EMC" subsystem is registered in this test.
    EXPECT_EQ(acquired(), (Lines{"MyCombination", "Personal"})) << "no embroidery module";
    ui([&] {
        EXPECT_STREQ(app->getCatalogMyCombination()->getDeviceName(), "MyCombination");
        EXPECT_STREQ(app->getCatalogPersonal()->getDeviceName(), "Personal");
        // A catalog that has not acquired a device reports a null name.
        EXPECT_EQ(app->getCatalogMyDesign()->getDeviceName(), nullptr);
        EXPECT_EQ(app->getCatalogEbyPCCard()->getDeviceName(), nullptr);
        // The listing is read.
        EXPECT_EQ(app->getCatalogMyCombination()->getMaximum(), 4.0F);
    });
    enter(SYMI::ResetToFactoryTAV);
    EXPECT_EQ(acquired(), Lines{}) << "a catalog that shows its device keeps it";
}

// With a system manager that has the embroidery module ("EMC") registered, the factory reset
// acquires the embroidery devices as well.
TEST_F(UICStpAppTest, WithTheEmbroideryModuleTheFactoryResetAcquiresItsDevicesToo)
{
    ASSERT_TRUE(OXF::start(true));
    SYM::CSystemMGR::createInstance();
    auto* emc = new CNamedMGR("EMC");
    SYMI::registerThreadOwner(emc);
    SYM::CSystemMGR::getInstance()->registerSubSystem(emc);
    SYM::CSystemMGR::postSubSystemsRegistered();
    // Atomic because the waiter thread sets it while the test thread polls it.
    std::atomic<bool> terminated{false};
    // waitUntilTerminated() blocks, so it gets a thread of its own. The test thread has to stay
    // free to step the ticks that the termination needs.
    std::thread waiter([&] {
        SYM::CSystemMGR::waitUntilTerminated();
        terminated = true;
    });
    OXF::waitAllIdle();

    enter(SYMI::ResetToFactoryTAV);
    // The embroidery devices come after the user's two.
    EXPECT_EQ(acquired(), (Lines{"MyCombination", "Personal", "MyDesign", "EBY_PC_CARD"}));
    enter(SYMI::ResetToFactoryTAV);
    EXPECT_EQ(acquired(), Lines{});

    SYM::CSystemMGR::requestTermination();
    // Steps one tick at a time, 1000 at most, and stops as soon as the waiter has seen the
    // termination.
    for (int tick = 0; tick < 1000 && !terminated; ++tick)
        OXF::stepTicks(1);
    // The thread uses the local flag by reference, so it is joined before the test returns.
    waiter.join();
    EXPECT_TRUE(terminated);
}

TEST_F(UICStpAppTest, TheCountIsTheSavedCombinationsAndThePersonalEntriesAtEachDraw)
{
    // The factory reset comes first because it is what gives the catalogs their devices; without
    // it there would be nothing to count.
    enter(SYMI::ResetToFactoryTAV);
    makeWindow();
    CCountingObserver observer;
    ui([&] {
        auto* model = win->createModelNrOfPersonalSewingEntries();
        EXPECT_EQ(win->createModelNrOfPersonalSewingEntries(), model) << "made once";
        EXPECT_EQ(model->getValue(), 0.0F) << "not counted before a draw";
        model->addObserver(&observer);
    });
    // 4 combinations with a thumbnail and 5 personal entries at all folder levels make 9; c5 is
    // left out.
    EXPECT_EQ(countAtDraw(), std::make_pair(9.0F, true));
    // A new personal entry counts at the next draw, and nobody is told.
    pcctest::addEntry(device("Personal")->root, "p6");
    // The device reports no change here. The next draw counts the stored entries afresh: 4 + 6 =
    // 10.
    EXPECT_EQ(countAtDraw(), std::make_pair(10.0F, true));
    ui([&] { win->createModelNrOfPersonalSewingEntries()->removeObserver(&observer); });
    // The value went from 0 to 9 to 10 without a notification, so a widget sees a new count only
    // by drawing.
    EXPECT_EQ(observer.count, 0);
}

TEST_F(UICStpAppNothingStored, WithNothingStoredTheCountIsZeroAndDisabled)
{
    enter(SYMI::ResetToFactoryTAV);
    makeWindow();
    // A count of zero also disables the model.
    EXPECT_EQ(countAtDraw(), std::make_pair(0.0F, false));
}

// The empty request goes to "MyCombination" first, then the recursive delete to "Personal";
// the recursive delete reaches every folder's entries, and the count follows.
TEST_F(UICStpAppTest, TheDeleteActionEmptiesTheCombinationsThenDeletesThePersonalEntries)
{
    enter(SYMI::ResetToFactoryTAV);
    // Drops the lines of the factory reset, so that the front of the next log is the action's
    // first request.
    requests.take();
    ui([&] { app->getActionDeletePersonalSewingProgram()->execute(nullptr); });
    const Lines asked = requests.take();
    // Guards front() and begin() + 1 below, which need a filled list.
    ASSERT_GE(asked.size(), 2U);
    // Only c1 is asked for at this point. The remaining combinations follow one at a time, each
    // after the device has answered for the one before.
    EXPECT_EQ(asked.front(), "changeCatalogEntry c1 discard");
    Lines deleted(asked.begin() + 1, asked.end());
    // The order among the delete jobs is not part of the test, so they are sorted before
    // comparing. The full comparison also shows that no second change request is among them.
    std::sort(deleted.begin(), deleted.end());
    EXPECT_EQ(deleted, (Lines{"job deleteEntry p1 in Personal", "job deleteEntry p2 in F",
                              "job deleteEntry p3 in G", "job deleteEntry p4 in G",
                              "job deleteEntry p5 in Personal"}));
    // The device empties the thumbnails one by one.
    for (const char* name : {"c1", "c2", "c3", "c4"})
    {
        // Plays the device for one combination: replace the thumbnail by a parameter without a
        // value, answer the open request with the entry, then report the folder as changed.
        SDDI::CFolderHandle root = device("MyCombination")->root;
        SDDI::CEntryHandle entry(static_cast<PCC::CCatalogEntry*>(root->findChild(name)));
        entry->setProperty(PARI::CParameterPtr(new PARI::CParameter(PARI::TAV_THUMBNAIL)));
        device("MyCombination")->answer([&](SDDI::ILogicDeviceClientCB& cb) {
            cb.logicDeviceReceiveEntry(entry);
        });
        device("MyCombination")->changed(root);
        // The request for the next combination has to be sent before the next round can answer it.
        // c5 has no thumbnail and needs no round.
        OXF::waitAllIdle();
    }
    makeWindow();
    // The five combination entries still exist, but none has a thumbnail any more, and the
    // personal entries are gone, so the count is 0.
    EXPECT_EQ(countAtDraw(), std::make_pair(0.0F, false));
}

TEST_F(UICStpAppTest, TheDeleteActionAsksOnlyTheCatalogsItHas)
{
    enter(SYMI::ResetToFactoryTAV);
    requests.take();
    const struct
    {
        bool personal;
        bool myCombination;
        const char* first;
    } cases[] = {{true, false, "job deleteEntry p1 in Personal"},
                 {false, true, "changeCatalogEntry c1 discard"},
                 {false, false, nullptr}};
    for (const auto& c : cases)
    {
        ui([&] {
            // Built by hand to pass null for a catalog, so the test also takes it through its life
            // cycle: create, resolve, execute, terminate.
            auto* action = new UICStp::CUIActionStpDeletePersonalSewingProgram(
                c.personal ? app->getCatalogPersonal() : nullptr,
                c.myCombination ? app->getCatalogMyCombination() : nullptr);
            EXPECT_TRUE(action->createThings());
            EXPECT_TRUE(action->resolveRelations());
            action->execute(nullptr);
            action->terminate();
        });
        const Lines asked = requests.take();
        // With neither catalog the action must ask nothing. The loop goes on here because front()
        // may not be called on an empty list.
        if (c.first == nullptr)
        {
            EXPECT_EQ(asked, Lines{});
            continue;
        }
        ASSERT_FALSE(asked.empty());
        EXPECT_EQ(asked.front(), c.first);
        // Every line has to start with the request kind of the one catalog given, which shows that
        // the absent one was skipped.
        for (const std::string& line : asked)
            EXPECT_EQ(line.rfind(c.personal ? "job " : "changeCatalogEntry", 0), 0U) << line;
    }
}

// The message box factory records the box asked for and cancels it.
class CBoxRecorder : public UICUtil::IUIWinMsgBox::IFactory
{
public:
    // Holds a reference to the caller's list, so the factory has to be deleted before that list
    // goes out of scope.
    explicit CBoxRecorder(Lines& seen) : m_seen(seen) {}
    int create(int boxType, const char*, const PARI::CParameterHandle& parameter,
               UICUtil::IUIWinMsgBox**) override
    {
        // Writes one line per box: its type, a space and the parameter id, or -1 if there is no
        // parameter.
        m_seen.push_back(std::to_string(boxType) + " " +
                         std::to_string(parameter.isNull() ? -1 : parameter->getId()));
        // No box is made and the output pointer is left alone; the caller sees a box that the user
        // cancelled.
        return UICUtil::IUIWinMsgBox::kCancelled;
    }

private:
    Lines& m_seen;
};

TEST_F(UICStpAppTest, TheWindowLogicHandsOutTheSubApplicationsMembersAndNewObjects)
{
    makeWindow();
    ui([&] {
        EXPECT_EQ(win->getAlterParameterFactory(), app->getAlterParameterFactory());
        EXPECT_EQ(win->getActionParamApplyAndSave(), app->getActionParamApplyAndSave());
        EXPECT_EQ(win->getActionCalibrate(), app->getActionCalibrate());
        EXPECT_EQ(win->getActionDeletePersonalSewingProgram(),
                  app->getActionDeletePersonalSewingProgram());
        EXPECT_EQ(win->getSYMModeFactory(), app->getSYMModeFactory());
        EXPECT_EQ(win->getActionParamClearSettings(), app->getActionParamClearSettings());
        EXPECT_EQ(win->getCatalogMyDesign(), app->getCatalogMyDesign());
        EXPECT_EQ(win->getCatalogEbyPCCard(), app->getCatalogEbyPCCard());
        EXPECT_EQ(win->getCatalogMyCombination(), app->getCatalogMyCombination());
        EXPECT_EQ(win->getCatalogPersonal(), app->getCatalogPersonal());
        EXPECT_EQ(win->getMIEMapAction(), app->getMIEMapAction());
        EXPECT_EQ(win->getModelValue(), app->getModelValue());
        EXPECT_EQ(win->getModelResetToFactory(), app->getModelResetToFactory());
        EXPECT_EQ(win->getModelValue2(), app->getModelValue2());
        EXPECT_EQ(win->getModelStartStop(), app->getModelStartStop());
        EXPECT_EQ(win->getModelState(), app->getModelState());
        EXPECT_EQ(win->getVFMActionDelegator(), app->getVFMActionDelegator());
        // The sub-application's adapter, held here as a window's widget would hold it.
        UIF::TUIFRef<UICI::CUIParamAdapter> welcome(win->getParameter(PARI::TAV_WELCOME_TEXT));
        EXPECT_EQ(welcome.get(), app->getParameters()->getParamAdapter(PARI::TAV_WELCOME_TEXT));
        EXPECT_EQ(app->getModelResetToFactory()->getScope(), 12);
        EXPECT_NE(win->getTraceLog(), nullptr);
        EXPECT_EQ(win->getModelCalibrateAllowed(),
                  UICEby::CUICEbyControl::CModelCalibrateAllowed::getInstance());
        EXPECT_TRUE(win->getModelCalibrateAllowed()->isEnabled());

        // Setup's run mode with the sub-mode asked for.
        UIF::TUIFRef<UICI::IUIAction> mode(win->createActionInvokeSYMMode(22));
        // The window logic returns the general action interface. The cast shows which class was
        // made and gives access to its kind and modes.
        auto* invoke =
            dynamic_cast<UICUtil::CUIActionInvokeSYMModeFactory::CUIActionInvokeSYMMode*>(
                mode.get());
        // Ends the lambda here if the cast failed, before the pointer is used.
        ASSERT_NE(invoke, nullptr);
        EXPECT_EQ(invoke->getKind(),
                  UICUtil::CUIActionInvokeSYMModeFactory::CUIActionInvokeSYMMode::eRunMode);
        EXPECT_EQ(invoke->getRunMode(), 3);
        EXPECT_EQ(invoke->getSubMode(), 22);

        UIF::TUIFRef<UICUtil::CUIModel332ColorPalette> palette(win->createModel332ColorPalette());
        EXPECT_NE(palette.get(), nullptr);
    });

    // The change action edits the welcome text in a text-entry box.
    Lines boxes;
    // The factory is handed over with new and is removed again by deleteFactory(), while boxes
    // still exists.
    UICUtil::IUIWinMsgBox::setFactory(new CBoxRecorder(boxes));
    ui([&] {
        UIF::TUIFRef<UICI::IUIAction> change(win->createActionChangeParam());
        change->execute(nullptr);
    });
    UICUtil::IUIWinMsgBox::deleteFactory();
    // Exactly one box was asked for, of type 5 and for the welcome text.
    EXPECT_EQ(boxes, (Lines{"5 " + std::to_string(PARI::TAV_WELCOME_TEXT)}));
}

// The script list of the setup screen over the archive the build packs from data/testscripts.
TEST_F(UICStpAppTest, TheFileListModelListsTheScriptsOfTheShippedTestArchive)
{
    const char* build = std::getenv("T52_BUILD_DIR");
    ASSERT_NE(build, nullptr) << "T52_BUILD_DIR is not set";
    const std::filesystem::path shipped =
        std::filesystem::path(build) / "AppData" / "testscripts.zip";
    ASSERT_TRUE(std::filesystem::exists(shipped)) << shipped;
    // A data folder for this test. The archive is copied into it so that the model finds it by its
    // bare file name.
    auto folder = std::make_unique<UICUtilTest::CDataFolder>();
    std::filesystem::copy_file(shipped, folder->data() + "/testscripts.zip");
    makeWindow();
    Lines names;
    ui([&] {
        UIF::TUIFRef<UICUtil::CUIModelFileContainer> list;
        list = win->createFileListModel("testscripts.zip");
        // The factory method returns the model with one reference that belongs to the caller, and
        // assigning it to the holder adds a second.
        EXPECT_EQ(list->getRefCount(), 2) << "the caller's reference and the holder's";
        // Gives the caller's reference back, so the holder is the only owner left and frees the
        // model at the end of the lambda.
        list->release();
        // The maximum is the last index and not the number of items, hence <=. For the two scripts
        // expected it is 1, and the indices 0 and 1 are read.
        for (int i = 0; i <= static_cast<int>(list->getMaximum()); ++i)
            names.push_back(static_cast<UICUtil::CUIModelFileContainer::CFile*>(
                                list->getItem(static_cast<float>(i)))
                                ->getMemberName());
    });
    // The archive's names are looked up without regard to case and listed in lower case.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (Lines{"testrununtilstopped.xml", "testscriptoutput.xml"}));
    // The folder goes only now, after the model that read the archive was released with the
    // lambda.
    folder.reset();
}

// One instance for the program: references change nothing, and its observers hear every setting
// of the flag.
TEST_F(UICStpAppTest, TheCalibrateAllowedModelIsOneSharedInstanceThatFollowsTheFlag)
{
    using Control = UICEby::CUICEbyControl;
    CCountingObserver observer;
    ui([&] {
        auto* model = Control::CModelCalibrateAllowed::getInstance();
        EXPECT_EQ(Control::CModelCalibrateAllowed::getInstance(), model);
        model->addRef();
        model->release();
        // The count stays 0 through addRef() and release(), so a reference holder cannot destroy
        // the shared instance.
        EXPECT_EQ(model->getRefCount(), 0);
        EXPECT_TRUE(model->isEnabled());
        model->addObserver(&observer);
        Control::setCalibrateAllowed(false);
        EXPECT_FALSE(model->isEnabled());
        // Sets the value the flag already has. This still notifies, which is why the total below
        // is 3 and not 2.
        Control::setCalibrateAllowed(false);
        // The flag belongs to the whole program, so it is left at true; the window logic test
        // expects the model to be enabled.
        Control::setCalibrateAllowed(true);
        EXPECT_TRUE(model->isEnabled());
        // The instance outlives this test, while the observer is a local of it.
        model->removeObserver(&observer);
    });
    EXPECT_EQ(observer.count, 3);
}

TEST_F(UICStpAppTest, EveryMemberIsNullBeforeCreateThings)
{
    ui([&] {
        // A second application on the stack whose createThings() is never called. The logic
        // declared after it is destroyed first, so its pointer stays valid for its whole life.
        CUICStpApp fresh(nullptr);
        CWinSetup logic(&fresh);
        EXPECT_EQ(logic.getAlterParameterFactory(), nullptr);
        EXPECT_EQ(logic.getActionParamApplyAndSave(), nullptr);
        EXPECT_EQ(logic.getActionCalibrate(), nullptr);
        EXPECT_EQ(logic.getActionDeletePersonalSewingProgram(), nullptr);
        EXPECT_EQ(logic.getSYMModeFactory(), nullptr);
        EXPECT_EQ(logic.getActionParamClearSettings(), nullptr);
        EXPECT_EQ(logic.getCatalogMyDesign(), nullptr);
        EXPECT_EQ(logic.getCatalogEbyPCCard(), nullptr);
        EXPECT_EQ(logic.getCatalogMyCombination(), nullptr);
        EXPECT_EQ(logic.getCatalogPersonal(), nullptr);
        EXPECT_EQ(logic.getMIEMapAction(), nullptr);
        EXPECT_EQ(logic.getModelValue(), nullptr);
        EXPECT_EQ(logic.getModelResetToFactory(), nullptr);
        EXPECT_EQ(logic.getModelValue2(), nullptr);
        EXPECT_EQ(logic.getModelStartStop(), nullptr);
        EXPECT_EQ(logic.getModelState(), nullptr);
        EXPECT_EQ(logic.getVFMActionDelegator(), nullptr);
        // The action comes from the mode factory, which does not exist yet, so the result is null.
        EXPECT_EQ(logic.createActionInvokeSYMMode(1), nullptr);
        // Entering a run mode before the members exist changes nothing.
        fresh.enterRunMode(SYMI::Setup, SYMI::ResetToFactoryTAV);
    });
    // Even the factory reset sub-mode asked for no device, as there are no catalogs to acquire
    // one.
    EXPECT_EQ(acquired(), Lines{});
}

} // namespace stpapptest

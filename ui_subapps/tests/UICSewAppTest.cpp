// The sewing sub-application, its window logic and its actions on a framework thread with the
// real message bus: the members in their order of creation, the getters before and after
// createThings (also through the window logic's conversions), the plain value model and the
// run-mode models, two sub-applications with controls of their own, the window logic's shared
// parameter adapters, and the twelve actions against a control that records its events and a bus
// handler that records the requests.
//
// The expected order is the order in which the sub-application makes its members: the control,
// the eight control actions, apply-and-save, revert-and-save, the security, presser-foot
// warning, recommended foot and position-at-start models, the encoder map, the key delegator,
// the sub-mode and run-mode models, the run-mode factory, stitch width and length, the
// save-restore action, the length-control and manual-segment models, the rewind, save, reset and
// clear actions, the fabric advisor, its action and the plain value model: 32 things.
#include "ui_utilities/tests/UICIParamTestSupport.h"
#include "ui_utilities/tests/UICITestSupport.h"
#include "ui_utilities/tests/UICUtilCatalogTestSupport.h"

#include "persistence/FSAI/IAbstractFactory.h"
#include "persistence/FSAWin32/CFileAccessFactory.h"
#include "persistence/PCC/CCatalogEntry.h"
#include "platform/win/tests/WinTestFolder.h"
#include "runtime/MSBI/CMsgSewResetStitchSettings.h"
#include "runtime/MSBI/CMsgSewRewindToStart.h"
#include "runtime/MSBI/CMsgSewSaveStitchSettings.h"
#include "ui_framework/UIF/IUIFReferenceCounted.h"
#include "ui_subapps/UICSew/CUIActionSewBus.h"
#include "ui_subapps/UICSew/CUIActionSewControl.h"
#include "ui_subapps/UICSew/CUIActionSewShowFabrisor.h"
#include "ui_subapps/UICSew/CUICSewApp.h"
#include "ui_subapps/UICSew/CUICSewControl.h"
#include "ui_subapps/UICSew/CUICSewFabrisor.h"
#include "ui_subapps/UICSew/CUICSewModelHasLengthControlFeature.h"
#include "ui_subapps/UICSew/CUICSewModelIsManualSegmentFeatureActive.h"
#include "ui_subapps/UICSew/CUICSewModelPositionAtCombiBegin.h"
#include "ui_subapps/UICSew/CUICSewModelPresserFootWarning.h"
#include "ui_subapps/UICSew/CUICSewModelRecommendedPresserFootAlert.h"
#include "ui_subapps/UICSew/CUICSewModelSecuritySelected.h"
#include "ui_subapps/UICSew/CUICSewModelStitchLength.h"
#include "ui_subapps/UICSew/CUICSewModelStitchWidth.h"
#include "ui_subapps/UICSew/CUICSewWin.h"
#include "ui_subapps/UICSew/UICSewEvents.h"
#include "ui_utilities/UICI/CUIParameters.h"
#include "ui_utilities/UICUtil/CUIActionParamApplyAndSave.h"
#include "ui_utilities/UICUtil/CUIActionParamRevertAndSave.h"
#include "ui_utilities/UICUtil/CUIActionSaveRestoreParams.h"
#include "ui_utilities/UICUtil/CUIModelSYMRunMode.h"
#include "ui_utilities/UICUtil/CUIModelSYMSubMode.h"
#include "ui_utilities/UICUtil/CUIModelValue.h"
#include "ui_utilities/UICUtil/CUIVFMActionDelegator.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace sewapptest
{

using Lines = std::vector<std::string>;
using UICI::CUIConfirmation;
using UICIParamTest::makeParameter;

// The sub-application as its frames use it: the children are created with it and initialised
// when it is activated.
class CSewingApp : public UICSew::CUICSewApp
{
public:
    using CUICSewApp::CUICSewApp;
    // Stops at the first failure: the container's children are asked to create their own things
    // once the base has made them all. An action takes its reference on itself in this second
    // step, so without it the members would exist but not be fully set up.
    bool createThings() override
    {
        return CUICSewApp::createThings() && getContainer()->createThings();
    }
    // The base runs first and the children are initialised after it. Both get the same handle, so
    // one confirmation covers the whole step.
    void activate(UICI::CUIConfirmationPtr handle) override
    {
        CUICSewApp::activate(handle);
        getContainer()->initialize(handle);
    }
    // Keeps the order of activate, base before children, with deInitialize undoing the initialize
    // that activate passed on.
    void deactivate(UICI::CUIConfirmationPtr handle) override
    {
        CUICSewApp::deactivate(handle);
        getContainer()->deInitialize(handle);
    }
};

// The window logic with the close its layout would have.
class CSewingWindow : public UICSew::CUICSewWin
{
public:
    using CUICSewWin::CUICSewWin;
    void close() override {}
};

// A sewing control that keeps the ids of the events it is given and hands none to its chart.
class CRecordingControl : public UICSew::CUICSewControl
{
public:
    using CUICSewControl::CUICSewControl;
    // Hands over the ids gathered so far and leaves the list empty, so each call reports just the
    // events since the previous one. Two executions after a take give two ids, not three.
    std::vector<int> take()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return std::exchange(m_events, {});
    }

protected:
    // Records the id and returns true without calling the base class, which is why no state of the
    // control changes when an action fires at it.
    bool takeEvent(OMEvent& event) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_events.push_back(event.getId());
        return true;
    }

private:
    // Guards m_events, which takeEvent fills while the control handles its events and which the
    // test body reads through take.
    std::mutex m_mutex;
    std::vector<int> m_events;
};

// The sewing requests on the bus: "MsgSewResetStitchSettings 2", "MsgSewRewindToStart".
class CRequestRecorder : public MSBI::CMsgHandler
{
public:
    // Subscribes to three message ids. That covers all four bus actions, because clearing and
    // resetting stitch settings send the same message with a different layer.
    CRequestRecorder()
    {
        setSubscription(MSBI::CMsgSewRewindToStart::ID, true);
        setSubscription(MSBI::CMsgSewSaveStitchSettings::ID, true);
        setSubscription(MSBI::CMsgSewResetStitchSettings::ID, true);
    }
    const char* getName() const override { return "sewing requests"; }
    // Turns a message into one line of text: its name, plus the layer for a reset request. Layer 2
    // gives "MsgSewResetStitchSettings 2", which the tests compare literally.
    void dispatchMsg(MSBI::IMsg& message) override
    {
        std::string line = message.getName();
        if (auto* reset = dynamic_cast<MSBI::CMsgSewResetStitchSettings*>(&message))
            line += " " + std::to_string(reset->getLayer());
        // With a start position of 0, rfind can match just at the beginning, so this is a prefix
        // test. Messages with another kind of name are dropped and do not disturb the expected
        // lists.
        if (line.rfind("MsgSew", 0) == 0)
            seen.add(line);
    }
    catalogtest::CLog seen;
};

// Fixture with one fake device, "Practical", holding two stitches, and a recorder on the bus.
// Sub-applications made by makeApp are kept in m_apps and shut down by TearDown, so a test must
// not terminate them itself.
class UICSewApp : public UICITest::CUIFixture
{
protected:
    // The base comes first because it supplies the threads used below. The factory and the devices
    // must be in place before a test calls makeApp, whose sub-application lists stitches from
    // them.
    void SetUp() override
    {
        CUIFixture::SetUp();
        // The last parameters are remembered statically, outside the fixture. Clearing them here
        // and again in TearDown keeps values from one test out of the next.
        PARI::CMsgPARParameterChanged::forgetLastParameters();
        FSAI::IAbstractFactory::setInstance(new FSAWin32::CFileAccessFactory());
        // The manager is ended in TearDown through the static deleteInstance, not through this
        // pointer, which serves to reach its device list.
        m_devices = new catalogtest::CFakeDeviceMGR(requests);
        m_practical = std::make_unique<catalogtest::CFakeDevice>("Practical", requests);
        m_practical->root = pcctest::makeRoot("Practical");
        // Gives p1 the object id 101 and the combination number 5, and p2 the object id 102 and
        // the combination number 6. Selecting number 6 must therefore end at "Practical/p2".
        for (int i = 1; i <= 2; ++i)
        {
            PCC::CCatalogEntry* e = pcctest::addEntry(m_practical->root, "p" + std::to_string(i));
            e->setProperty(makeParameter<int32_t>(PARI::TAV_PERSISTENT_OBJECT_ID, 100 + i));
            e->setProperty(makeParameter<int32_t>(PARI::SEW_COMBINATION_NUMBER, 4 + i));
        }
        // The manager gets a plain pointer while m_practical keeps ownership, so TearDown deletes
        // the manager before it resets the device.
        m_devices->devices.push_back(m_practical.get());
        // Registration runs on the bus thread, and TearDown unregisters on the same thread.
        onBusThread([this] { m_recorder.registerAtMsgBus(1); });
    }
    // Takes things down in reverse dependency: sub-applications, open device requests, recorder,
    // device manager, device, file factory, and the threads of the base last. The waits in between
    // let queued events finish while the objects they refer to still exist.
    void TearDown() override
    {
        OXF::waitAllIdle();
        // All sub-applications are deinitialised before the first is terminated, so with two of
        // them neither is ended while the other is still active.
        for (CSewingApp* app : m_apps)
            ui([&] { app->deInitialize(CUIConfirmation::create(&rootCB)); });
        for (CSewingApp* app : m_apps)
            ui([&] { app->terminate(); });
        // Requests the tests left unanswered are completed with an error here, while the device
        // still exists. The wait that follows lets the answers be handled.
        m_practical->answerAllWithError();
        OXF::waitAllIdle();
        // The recorder is a member of the fixture, so it has to be off the bus before the fixture
        // is destroyed. Otherwise the bus would keep a pointer to a dead handler.
        onBusThread([this] { m_recorder.unregisterFromMsgBus(); });
        OXF::waitAllIdle();
        SDDI::IDeviceMGR::deleteInstance();
        m_practical.reset();
        FSAI::IAbstractFactory::deleteInstance();
        PARI::CMsgPARParameterChanged::forgetLastParameters();
        CUIFixture::TearDown();
    }

    // A sub-application through the phases of the main application, up to ready.
    CSewingApp* makeApp()
    {
        // Runs creation, thread assignment, relations and initialisation in that order on the UI
        // thread. A failing ASSERT_TRUE leaves just the lambda: the later phases are skipped, but
        // makeApp still goes on to the check for "ready".
        CSewingApp* app = nullptr;
        ui([&] {
            app = new CSewingApp(uiThread());
            ASSERT_TRUE(app->createThings());
            ASSERT_TRUE(app->setThread(uiThread()));
            EXPECT_TRUE(app->resolveRelations());
            app->initialize(CUIConfirmation::create(&rootCB));
        });
        // Checked after ui has waited for idle, since the state is reached through events that are
        // still queued when initialize returns.
        EXPECT_TRUE(app->isIn("ready"));
        m_apps.push_back(app);
        return app;
    }
    // Runs the function on the UI thread and then waits until the framework threads are idle.
    // Events posted by the function have been handled on return, so a test can check their effects
    // at once.
    void ui(std::function<void()> fn)
    {
        onUIThread(std::move(fn));
        OXF::waitAllIdle();
    }
    // The stitch listing's device and selected entry: "Device/entry" ("-" for none).
    std::string shown(CSewingApp* app)
    {
        // Filled on the UI thread and returned after it is done. The catalog's value serves as the
        // index of the selected entry, and a null node, as when nothing is selected, becomes "-".
        std::string text;
        ui([&] {
            UICUtil::CUIStorageDeviceCatalog* c = app->getControl()->getCatalogStitches();
            const char* device = c->getDeviceName();
            text = std::string(device ? device : "-") + "/";
            auto node = c->getNodeAt(static_cast<int>(c->getValue()));
            text += node.isNull() ? "-" : node->getName();
        });
        return text;
    }
    // Waits for the bus to deliver what was posted, then returns the recorded lines and empties
    // the log, so consecutive calls do not see the same request twice.
    Lines sent()
    {
        OXF::waitAllIdle();
        return m_recorder.seen.take();
    }

    WinTestFolder folder;
    catalogtest::CLog requests;

private:
    // Not owning; it dangles once TearDown has called deleteInstance.
    catalogtest::CFakeDeviceMGR* m_devices = nullptr;
    std::unique_ptr<catalogtest::CFakeDevice> m_practical;
    CRequestRecorder m_recorder;
    // The sub-applications in the order they were made. They are ended with terminate rather than
    // deleted, so the pointers must not be used after TearDown.
    std::vector<CSewingApp*> m_apps;
};

// Each member's thing part, in the order of the getters' table.
std::vector<UICI::IUIThing*> membersInOrder(UICSew::CUICSewApp& a)
{
    // The position in this list is the expected index in the thing container. A member added to
    // the sub-application belongs here at its place of creation, or the count and the entries
    // after it no longer match. The common element type makes the compiler convert each pointer to
    // its IUIThing part, which is what getThing returns.
    return {a.getControl(),
            a.getActionAddPatternToPersonalProgram(),
            a.getActionRemovePatternFromPersonalProgram(),
            a.getActionModeOverwriteCombination(),
            a.getActionModeLoadNewCombination(),
            a.getActionModeDeleteCombination(),
            a.getActionEscape(),
            a.getActionRemovePattern(),
            a.getActionRemoveAllPatterns(),
            a.getActionParamApplyAndSave(),
            a.getActionParamRevertAndSave(),
            a.getModelSecuritySelected(),
            a.getModelPresserFootWarning(),
            a.getModelRecommendedPresserFootAlert(),
            a.getModelPositionAtCombiBegin(),
            a.getMIEMapAction(),
            a.getVFMActionDelegator(),
            a.getModelSYMSubMode(),
            a.getModelSYMRunMode(),
            a.getSYMModeFactory(),
            a.getModelStitchWidth(),
            a.getModelStitchLength(),
            a.getActionSaveRestoreParams(),
            a.getModelHasLengthControlFeature(),
            a.getModelIsManualSegmentFeatureActive(),
            a.getActionRewindToStart(),
            a.getActionSaveStitchSettings(),
            a.getActionResetStitchSettings(),
            a.getActionClearStitchSettings(),
            a.getFabrisor(),
            a.getActionShowFabrisor(),
            a.getModelValue()};
}

// What the window logic hands out, as plain pointers, row by row.
std::vector<const void*> windowRows(const UICSew::CUICSewWin& w)
{
    // Row n here is compared with row n of expectedRows, so both lists must be changed together
    // and in the same order. Each pointer becomes void from the type its getter returns, which
    // fixes the address that is compared.
    return {w.getActionAddPatternToPersonalProgram(),
            w.getActionEscape(),
            w.getSYMModeFactory(),
            w.getActionModeDeleteCombination(),
            w.getActionModeLoadNewCombination(),
            w.getActionModeOverwriteCombination(),
            w.getActionParamApplyAndSave(),
            w.getActionParamRevertAndSave(),
            w.getActionRemoveAllPatterns(),
            w.getActionRemovePattern(),
            w.getActionRemovePatternFromPersonalProgram(),
            w.getActionResetStitchSettings(),
            w.getActionRewindToStart(),
            w.getActionSaveRestoreParams(),
            w.getActionSaveStitchSettings(),
            w.getMIEMapAction(),
            w.getCatalogMyCombination(),
            w.getModelFileAction(),
            w.getModelHasLengthControlFeature(),
            w.getModelIsCombiModified(),
            w.getModelIsManualSegmentFeatureActive(),
            w.getModelIsPersonalStitchSelected(),
            w.getModelValue(),
            w.getModelPatternSelectionType(),
            w.getCatalogPersonal(),
            w.getModelPositionAtCombiBegin(),
            w.getModelPresserFootWarning(),
            w.getModelRecommendedPresserFootAlert(),
            w.getModelSYMRunMode(),
            w.getModelSYMSubMode(),
            w.getModelSecuritySelected(),
            w.getCatalogStitches(),
            w.getModelStitchLength(),
            w.getStitchSnapshotCombination(),
            w.getModelStitchWidth(),
            w.getModelText(),
            w.getControl(),
            w.getVFMActionDelegator()};
}

// What the rows must be, from the sub-application and its control, converted as each row is.
std::vector<const void*> expectedRows(UICSew::CUICSewApp& a)
{
    UICSew::CUICSewControl* c = a.getControl();
    // An object with several base classes can have a different address for each of them, and a
    // void pointer keeps whichever it was made from. Going through IUIAction first yields the same
    // address as a window getter of that type. The static_casts below do this for the models.
    const auto action = [](UICI::IUIAction* p) -> const void* { return p; };
    return {action(a.getActionAddPatternToPersonalProgram()),
            action(a.getActionEscape()),
            a.getSYMModeFactory(),
            action(a.getActionModeDeleteCombination()),
            action(a.getActionModeLoadNewCombination()),
            action(a.getActionModeOverwriteCombination()),
            a.getActionParamApplyAndSave(),
            a.getActionParamRevertAndSave(),
            a.getActionRemoveAllPatterns(),
            a.getActionRemovePattern(),
            action(a.getActionRemovePatternFromPersonalProgram()),
            action(a.getActionResetStitchSettings()),
            action(a.getActionRewindToStart()),
            a.getActionSaveRestoreParams(),
            action(a.getActionSaveStitchSettings()),
            a.getMIEMapAction(),
            c->getCatalogMyCombination(),
            c->getModelFileAction(),
            a.getModelHasLengthControlFeature(),
            c->getModelIsCombiModified(),
            a.getModelIsManualSegmentFeatureActive(),
            c->getModelIsPersonalStitchSelected(),
            static_cast<UIF::CUIFValueModel*>(a.getModelValue()),
            c->getModelPatternSelectionType(),
            c->getCatalogPersonal(),
            static_cast<UIF::CUIFPresentationModel*>(a.getModelPositionAtCombiBegin()),
            a.getModelPresserFootWarning(),
            static_cast<UIF::CUIFPresentationModel*>(a.getModelRecommendedPresserFootAlert()),
            a.getModelSYMRunMode(),
            a.getModelSYMSubMode(),
            a.getModelSecuritySelected(),
            c->getCatalogStitches(),
            a.getModelStitchLength(),
            c->getStitchSnapshotCombination(),
            a.getModelStitchWidth(),
            c->getModelText(),
            c,
            a.getVFMActionDelegator()};
}

// ---- the sub-application and its window logic

TEST_F(UICSewApp, BeforeItsThingsAreMadeEveryGetterAndEveryWindowRowIsNull)
{
    ui([&] {
        // Neither createThings nor a thread is given to this object, so it shows the state
        // straight after construction. It lives on the stack and stays out of m_apps, which keeps
        // TearDown from terminating it.
        CSewingApp fresh(nullptr);
        for (UICI::IUIThing* member : membersInOrder(fresh))
            EXPECT_EQ(member, nullptr);
        // The window is built on a sub-application without a control, so the rows that come from
        // the control must also yield null instead of following a null pointer.
        CSewingWindow window(&fresh);
        const std::vector<const void*> rows = windowRows(window);
        for (std::size_t row = 0; row < rows.size(); ++row)
            EXPECT_EQ(rows[row], nullptr) << "row " << row + 1;
        // Without members, entering a run mode and activating change nothing and break nothing.
        fresh.enterRunMode(SYMI::Sewing, SYMI::Default);
    });
}

TEST_F(UICSewApp, TheMembersAreMadeInTheirOrderAsThingsOfTheSubApplication)
{
    CSewingApp* app = makeApp();
    ui([&] {
        EXPECT_STREQ(app->getName(), "UISubAppSewing");
        const std::vector<UICI::IUIThing*> members = membersInOrder(*app);
        UICI::CUIThingContainer* things = app->getContainer();
        // A fatal check, because the loop below indexes the container by the size of the expected
        // list. It also catches a thing that was added without a getter in that list.
        ASSERT_EQ(things->getThingCount(), members.size());
        for (std::size_t i = 0; i < members.size(); ++i)
        {
            EXPECT_NE(members[i], nullptr) << "member " << i + 1;
            EXPECT_EQ(things->getThing(i), members[i]) << "member " << i + 1;
        }
        // Initialising the sub-application activated it.
        EXPECT_EQ(app->getModelValue()->getValue(), 1.0f);
    });
}

TEST_F(UICSewApp, TheValueModelIsOneWhenActivatedOrDeactivatedAndZeroInARunMode)
{
    CSewingApp* app = makeApp();
    const auto value = [&] {
        // Starts outside the model's range of 0 to 1, so a read that did not take place cannot
        // pass for a real value.
        float v = -1.0f;
        ui([&] { v = app->getModelValue()->getValue(); });
        return v;
    };
    ui([&] {
        UICUtil::CUIModelValue* model = app->getModelValue();
        EXPECT_EQ(model->getMinimum(), 0.0f);
        EXPECT_EQ(model->getMaximum(), 1.0f);
    });
    // makeApp leaves the value at 1, so the 0 expected next can come from entering the run mode
    // alone.
    ui([&] { app->enterRunMode(SYMI::Sewing, SYMI::Default); });
    EXPECT_EQ(value(), 0.0f);
    ui([&] { app->activate(CUIConfirmation::create(&rootCB)); });
    EXPECT_EQ(value(), 1.0f);
    // A second run mode entry with another sub-mode brings the value back to 0, so that the 1
    // after deactivate is a real change and not left over from activate.
    ui([&] { app->enterRunMode(SYMI::Sewing, SYMI::UserSewing); });
    EXPECT_EQ(value(), 0.0f);
    ui([&] { app->deactivate(CUIConfirmation::create(&rootCB)); });
    EXPECT_EQ(value(), 1.0f);
    // Leaves the sub-application activated again, as makeApp delivered it, before TearDown
    // deinitialises it.
    ui([&] { app->activate(CUIConfirmation::create(&rootCB)); });
}

TEST_F(UICSewApp, EnteringTheRunModeAndSubModeAlreadyHeldTellsNoObserver)
{
    CSewingApp* app = makeApp();
    UICIParamTest::CCountingObserver runObserver;
    UICIParamTest::CCountingObserver subObserver;
    // The observers are added after makeApp, so notifications during creation and activation are
    // not counted and both counts start at 0.
    ui([&] {
        app->getModelSYMRunMode()->addObserver(&runObserver);
        app->getModelSYMSubMode()->addObserver(&subObserver);
    });
    // Each row enters a mode; the counts are the notifications so far.
    const struct
    {
        SYMI::ERunModes runMode;
        SYMI::ESYMISubModes subMode;
        int runCount;
        // The rows build on each other. The first changes both models (1, 1), the second repeats
        // it and changes nothing, the third changes the sub-mode alone (1, 2), and the fourth the
        // run mode alone (2, 2). Reordering the rows would change the expected counts.
        int subCount;
    } cases[] = {{SYMI::StitchRegulator, SYMI::Idle, 1, 1},
                 {SYMI::StitchRegulator, SYMI::Idle, 1, 1},
                 {SYMI::StitchRegulator, SYMI::UserSewing, 1, 2},
                 {SYMI::Sewing, SYMI::UserSewing, 2, 2}};
    for (const auto& c : cases)
    {
        ui([&] {
            app->enterRunMode(c.runMode, c.subMode);
            // The models hold their mode as a float, so the enumerators are converted before the
            // comparison.
            EXPECT_EQ(app->getModelSYMRunMode()->getValue(), static_cast<float>(c.runMode));
            EXPECT_EQ(app->getModelSYMSubMode()->getValue(), static_cast<float>(c.subMode));
        });
        EXPECT_EQ(runObserver.count, c.runCount) << c.runMode << "/" << c.subMode;
        EXPECT_EQ(subObserver.count, c.subCount) << c.runMode << "/" << c.subMode;
    }
    // The observers are local to the test while the models live until TearDown. Without removal, a
    // later notification would reach destroyed objects.
    ui([&] {
        app->getModelSYMRunMode()->removeObserver(&runObserver);
        app->getModelSYMSubMode()->removeObserver(&subObserver);
    });
}

TEST_F(UICSewApp, TwoSubApplicationsOwnTwoControlsAndAStitchSelectedInOneStaysThere)
{
    CSewingApp* sewing = makeApp();
    // Both sub-applications are fully started before the selection is made, so the second could
    // react to it if they shared a control or a selection.
    CSewingApp* regulator = makeApp();
    ui([&] {
        EXPECT_NE(sewing->getControl(), regulator->getControl());
        EXPECT_NE(sewing->getActionEscape(), regulator->getActionEscape());
        EXPECT_NE(sewing->getModelStitchWidth(), regulator->getModelStitchWidth());
        // Number 6 is the combination number SetUp gave to p2, not an index or an object id.
        EXPECT_TRUE(sewing->getControl()->selectPatternByNumber(6));
    });
    EXPECT_EQ(shown(sewing), "Practical/p2");
    // The second listing has neither a device nor an entry, which is its state before any
    // selection.
    EXPECT_EQ(shown(regulator), "-/-");
}

TEST_F(UICSewApp, TheWindowLogicReadsThroughTheSubApplicationAndItsControl)
{
    CSewingApp* app = makeApp();
    ui([&] {
        CSewingWindow window(app);
        const std::vector<const void*> rows = windowRows(window);
        const std::vector<const void*> expected = expectedRows(*app);
        // Guards the indexing of expected below, should one of the two lists be extended without
        // the other.
        ASSERT_EQ(rows.size(), expected.size());
        for (std::size_t row = 0; row < rows.size(); ++row)
        {
            // Checked in addition to equality, because two null pointers would compare equal and
            // hide a member that was not made.
            EXPECT_NE(rows[row], nullptr) << "row " << row + 1;
            EXPECT_EQ(rows[row], expected[row]) << "row " << row + 1;
        }
        // The rows no layout uses are the sub-application's objects themselves.
        EXPECT_EQ(window.getActionParamApplyAndSave(), app->getActionParamApplyAndSave());
        EXPECT_EQ(window.getActionParamRevertAndSave(), app->getActionParamRevertAndSave());
        EXPECT_EQ(window.getModelIsPersonalStitchSelected(),
                  app->getControl()->getModelIsPersonalStitchSelected());
        EXPECT_EQ(window.getModelPresserFootWarning(), app->getModelPresserFootWarning());
        EXPECT_EQ(
            window.getModelRecommendedPresserFootAlert(),
            static_cast<UIF::CUIFPresentationModel*>(app->getModelRecommendedPresserFootAlert()));
        EXPECT_EQ(window.getVFMActionDelegator(), app->getVFMActionDelegator());
    });
}

TEST_F(UICSewApp, TheWindowsOfOneSubApplicationShareItsParameterAdapters)
{
    CSewingApp* sewing = makeApp();
    CSewingApp* other = makeApp();
    ui([&] {
        // Two windows on one sub-application and a third on another: the first pair must get the
        // same adapter for a parameter id, and the third a different one.
        CSewingWindow first(sewing);
        CSewingWindow second(sewing);
        CSewingWindow foreign(other);
        // Each adapter asked for is held, as a widget holds it.
        UIF::TUIFRef<UICI::CUIParamAdapter> adapter(first.getParameter(PARI::SEW_OFFSET_X));
        ASSERT_NE(adapter.get(), nullptr);
        EXPECT_EQ(second.getParameter(PARI::SEW_OFFSET_X), adapter.get());
        // Asks the sub-application's own cache directly, which shows that the windows pass the
        // request on to it.
        EXPECT_EQ(sewing->getParameters()->getParamAdapter(PARI::SEW_OFFSET_X), adapter.get());
        UIF::TUIFRef<UICI::CUIParamAdapter> foreignAdapter(
            foreign.getParameter(PARI::SEW_OFFSET_X));
        EXPECT_NE(foreignAdapter.get(), adapter.get());
        // Another parameter id in the same cache must give another adapter, so the equality above
        // is not the result of handing out one adapter for everything.
        UIF::TUIFRef<UICI::CUIParamAdapter> length(first.getParameter(PARI::SEW_LMS_LENGTH));
        EXPECT_NE(length.get(), adapter.get());
        // None of the windows made a cache of its own.
        EXPECT_FALSE(first.hasParameters());
        EXPECT_FALSE(foreign.hasParameters());
    });
}

// ---- the actions

TEST_F(UICSewApp, EachControlActionGivesTheControlItsEventOncePerExecution)
{
    // One control serves all rows. It is created and deleted on the UI thread and has to outlive
    // the actions, which keep a pointer to it.
    CRecordingControl* control = nullptr;
    ui([&] { control = new CRecordingControl(uiThread()); });
    using Make = std::function<UICSew::CUIActionSewControl*(UICSew::CUICSewControl*)>;
    // Pairs a factory for each action with the event id the control must receive. The factory is
    // called inside the loop, so each action is made on the UI thread and just when its row runs.
    const struct
    {
        const char* action;
        Make make;
        int event;
    } cases[] = {
        {"add to personal",
         [](auto* c) { return new UICSew::CUIActionSewAddPatternToPersonalProgram(c); },
         UICSew::evUICSewAddPatternToPersonalProgram::Id},
        {"remove from personal",
         [](auto* c) { return new UICSew::CUIActionSewRemovePatternFromPersonalProgram(c); },
         UICSew::evUICSewRemovePatternFromPersonalProgram::Id},
        {"overwrite", [](auto* c) { return new UICSew::CUIActionSewModeOverwriteCombination(c); },
         UICSew::evUICSewModeOverwriteCombination::Id},
        {"load new", [](auto* c) { return new UICSew::CUIActionSewModeLoadNewCombination(c); },
         UICSew::evUICSewModeLoadNewCombination::Id},
        {"delete", [](auto* c) { return new UICSew::CUIActionSewModeDeleteCombination(c); },
         UICSew::evUICSewModeDeleteCombination::Id},
        {"escape", [](auto* c) { return new UICSew::CUIActionSewEscape(c); },
         UICSew::evUICSewEscape::Id},
        {"remove", [](auto* c) { return new UICSew::CUIActionSewRemovePattern(c); },
         UICSew::evUICSewRemovePattern::Id},
        {"remove all", [](auto* c) { return new UICSew::CUIActionSewRemoveAllPatterns(c); },
         UICSew::evUICSewRemoveAllPatterns::Id},
    };
    for (const auto& c : cases)
    {
        // Declared outside the lambda so that the reference keeps the action alive over several
        // calls to ui.
        UIF::TUIFRef<UICI::IUIAction> action;
        ui([&] {
            UICSew::CUIActionSewControl* made = c.make(control);
            action = made;
            EXPECT_EQ(made->getControl(), control);
            action->execute();
        });
        // take empties the record, so the next check counts from zero and expects exactly the two
        // ids of the following executions.
        EXPECT_EQ(control->take(), std::vector<int>{c.event}) << c.action;
        // Two quick presses, one with an argument that changes nothing.
        ui([&] {
            action->execute();
            action->doExecute(7);
        });
        EXPECT_EQ(control->take(), (std::vector<int>{c.event, c.event})) << c.action;
        // Drops the reference on the UI thread instead of letting it end with the loop body on the
        // test's thread.
        ui([&] { action = nullptr; });
    }
    ui([&] { delete control; });
}

TEST_F(UICSewApp, EachBusActionPostsOneRequestPerExecution)
{
    using Make = std::function<UICI::IUIAction*()>;
    // Clear and reset differ just in the layer they put into the same message: 2 for clear, 1 for
    // reset. Comparing the whole line tells them apart, which the message name alone would not.
    const struct
    {
        Make make;
        const char* request;
    } cases[] = {
        {[] { return new UICSew::CUIActionSewClearStitchSettings(); },
         "MsgSewResetStitchSettings 2"},
        {[] { return new UICSew::CUIActionSewResetStitchSettings(); },
         "MsgSewResetStitchSettings 1"},
        {[] { return new UICSew::CUIActionSewSaveStitchSettings(); }, "MsgSewSaveStitchSettings"},
        {[] { return new UICSew::CUIActionSewRewindToStart(); }, "MsgSewRewindToStart"},
    };
    for (const auto& c : cases)
    {
        UIF::TUIFRef<UICI::IUIAction> action;
        ui([&] {
            action = c.make();
            action->execute();
        });
        EXPECT_EQ(sent(), Lines{c.request});
        // Both executions are posted before the bus is read, so two equal lines show that requests
        // are not merged. The arguments 1 and 2 must not appear as a layer in the text.
        ui([&] {
            action->doExecute(1);
            action->doExecute(2);
        });
        EXPECT_EQ(sent(), (Lines{c.request, c.request}));
        ui([&] { action = nullptr; });
    }
}

TEST_F(UICSewApp, AnActionHoldsItselfFromCreateThingsToTerminate)
{
    CRecordingControl* control = nullptr;
    ui([&] { control = new CRecordingControl(uiThread()); });
    ui([&] {
        // One control action and two bus actions, to cover both kinds through their common base
        // class.
        const std::vector<UICUtil::CUIActionMsg*> actions = {
            new UICSew::CUIActionSewEscape(control), new UICSew::CUIActionSewRewindToStart(),
            new UICSew::CUIActionSewClearStitchSettings()};
        for (UICUtil::CUIActionMsg* action : actions)
        {
            // This reference brings the count to 1, createThings raises it to 2 and terminate
            // takes it back to 1. The action therefore still exists for the last check and goes
            // when held leaves the scope.
            UIF::TUIFRef<UICI::IUIAction> held(action);
            EXPECT_TRUE(action->createThings());
            EXPECT_EQ(action->getRefCount(), 2);
            EXPECT_TRUE(action->resolveRelations());
            action->terminate();
            EXPECT_EQ(action->getRefCount(), 1);
        }
    });
    ui([&] { delete control; });
}

TEST(UICSewActionDeathTest, AControlActionWithoutAControlIsABrokenInvariant)
{
    // The threadsafe style runs the test program anew for the dying statement instead of
    // continuing in a forked copy, which matters in a program that uses several threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The second argument is matched against the error output, so the process must end with the
    // text of this very condition and not for some other reason.
    EXPECT_DEATH({ UICSew::CUIActionSewEscape action(nullptr); }, "control != nullptr");
}

// The bus manager exists, its bus has ended.
class UICSewAppWithoutBus : public UICITest::CUIFixture
{
protected:
    // The manager itself stays; its bus is ended on the bus thread. The wait makes sure this is
    // complete before the test looks for the bus.
    void SetUp() override
    {
        CUIFixture::SetUp();
        onBusThread([this] { m_manager->doTerminate(); });
        OXF::waitAllIdle();
    }
};

TEST_F(UICSewAppWithoutBus, WithoutABusTheRelationsFailAndABusActionSendsNothing)
{
    // Checks the precondition first: with a bus still present, the failures expected below would
    // have no cause.
    ASSERT_EQ(m_manager->getMsgBus(), nullptr);
    CSewingApp* app = nullptr;
    onUIThread([&] {
        app = new CSewingApp(uiThread());
        ASSERT_TRUE(app->createThings());
        ASSERT_TRUE(app->setThread(uiThread()));
        // The two actions are asked one by one before the sub-application, so a failure there can
        // be traced to them. The control action fails as well, although its execution sends an
        // event to the control and not a message.
        EXPECT_FALSE(app->getActionRewindToStart()->resolveRelations());
        EXPECT_FALSE(app->getActionEscape()->resolveRelations());
        EXPECT_FALSE(app->resolveRelations());
        // Traced, not sent, and nothing breaks.
        app->getActionClearStitchSettings()->execute();
        app->getActionRewindToStart()->execute();
    });
    OXF::waitAllIdle();
    // The getters are read between terminateThings and terminate, while the sub-application can
    // still be asked, and the result is checked after everything is idle.
    bool forgotten = false;
    onUIThread([&] {
        app->terminateThings();
        forgotten = app->getControl() == nullptr && app->getModelValue() == nullptr &&
                    app->getActionRewindToStart() == nullptr;
        app->terminate();
    });
    OXF::waitAllIdle();
    EXPECT_TRUE(forgotten);
}

} // namespace sewapptest

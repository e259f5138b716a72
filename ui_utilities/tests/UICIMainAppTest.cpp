// The main application's switch of sub-applications: which sub-application is initialised,
// deinitialised, suspended or resumed for each run-mode entry, when the run-mode entry's handle
// completes, the start of the current run mode, and the one-time check for the initial user
// setup. Everything runs on a framework thread standing in for the window thread, with the
// message bus running.
#include "UICITestSupport.h"

#include "parameters/PARI/CMsgPARParameterChanged.h"
#include "parameters/PARI/EParameterId.h"
#include "ui_utilities/UICI/IUIMainApp.h"
#include "ui_utilities/UICI/IUISubApp.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace
{

using UICI::CUIConfirmation;
using UICI::CUIConfirmationPtr;
using UICITest::CLog;

// Logs, besides the reactive's actions, "<name> suspend", "<name> resume",
// "<name> enterRunMode <modes>" and "<name> prepareModeChange".
class CRecordingSubApp : public UICITest::TRecording<UICI::IUISubApp>
{
public:
    using TRecording::TRecording;
    const char* getName() const override { return m_name.c_str(); }
    void suspend() override { m_log.add(m_name + " suspend"); }
    void resume() override { m_log.add(m_name + " resume"); }
    void enterRunMode(SYMI::ERunModes runMode, SYMI::ESYMISubModes subMode) override
    {
        m_log.add(m_name + " enterRunMode " + SYMI::getRunModeName(runMode, subMode));
    }
    void prepareModeChange(CUIConfirmationPtr handle) override
    {
        m_log.add(m_name + " prepareModeChange");
        // A kept copy leaves the preparation open until the test calls releaseKept; otherwise the
        // handle goes when the parameter does and the preparation counts as finished.
        if (keepHandles)
            kept.push_back(handle);
    }
};

// Serves Sewing, Embroidery, Service, Setup and UICalibration (setup), nothing else; logs the
// offer of the initial user setup.
class CTestMainApp : public UICITest::TRecording<UICI::IUIMainApp>
{
public:
    using TRecording::TRecording;
    // Drops its handle on return and logs nothing, so initialising the main application finishes
    // at once and "main activate" appears in no expected text.
    void activate(CUIConfirmationPtr) override {}
    void deactivate(CUIConfirmationPtr handle) override
    {
        // Logged before the base class ends the sub-applications, which puts "main deactivate"
        // ahead of their entries.
        m_log.add(m_name + " deactivate");
        IUIMainApp::deactivate(handle);
    }
    // The sub-mode plays no part in the choice, and null stands for a run mode that nobody serves.
    UICI::IUISubApp* getSubApp(SYMI::ERunModes runMode, SYMI::ESYMISubModes) override
    {
        const auto found = serves.find(runMode);
        return found == serves.end() ? nullptr : found->second;
    }
    void onInitialUserSetup() override { m_log.add("initial user setup"); }

    // Several run modes may lead to one sub-application: Setup and UICalibration share one here,
    // so a change between them switches nothing.
    std::map<SYMI::ERunModes, UICI::IUISubApp*> serves;
};

// Builds four recording sub-applications and one main application on the window thread, all
// writing to one log. A test drives the main application with enter and start, then compares what
// taken returns with the expected order of calls.
class UICIMainApp : public UICITest::CUIFixture
{
protected:
    void SetUp() override
    {
        UICITest::CUIFixture::SetUp();
        // The last published parameters outlive a test; a language left by an earlier one would
        // decide the initial setup check here.
        PARI::CMsgPARParameterChanged::forgetLastParameters();
        sewing = makeOnUIThread<CRecordingSubApp>("sewing");
        embroidery = makeOnUIThread<CRecordingSubApp>("embroidery");
        service = makeOnUIThread<CRecordingSubApp>("service");
        setup = makeOnUIThread<CRecordingSubApp>("setup");
        onUIThread([&] {
            for (UICI::IUIReactive* reactive :
                 std::vector<UICI::IUIReactive*>{sewing, embroidery, service, setup})
                ASSERT_TRUE(reactive->setThread(uiThread()));
        });
        // Made after the sub-applications, because makeMainApp copies their pointers into its map.
        app = makeMainApp("main");
        ASSERT_EQ(stateOf(app), "initialized");
        // Drops the "root done" of the initialisation, so each test starts with an empty log.
        log.clear();
    }

    void TearDown() override
    {
        PARI::CMsgPARParameterChanged::forgetLastParameters();
        UICITest::CUIFixture::TearDown();
    }

    // A main application as a boot makes one, serving the fixture's sub-applications,
    // initialised on the window thread.
    CTestMainApp* makeMainApp(const std::string& name)
    {
        CTestMainApp* made = makeOnUIThread<CTestMainApp>(name);
        // Service and calibration are served too, but StitchRegulator is left out on purpose: the
        // sequences use it as the run mode without a sub-application.
        made->serves = {{SYMI::Sewing, sewing},
                        {SYMI::Embroidery, embroidery},
                        {SYMI::Service, service},
                        {SYMI::Setup, setup},
                        {SYMI::UICalibration, setup}};
        onUIThread([&] {
            ASSERT_TRUE(made->setThread(uiThread()));
            made->initialize(CUIConfirmation::create(&rootCB));
        });
        return made;
    }

    // Enters the run mode as the user-interface manager does, with a root handle on rootCB.
    void enter(SYMI::ERunModes runMode, SYMI::ESYMISubModes subMode = SYMI::Default)
    {
        // The root handle is a temporary, so after the call only the copies taken for the work
        // still under way keep it open. "root done" therefore marks the end of that work.
        onUIThread([&] { app->enterRunMode(runMode, subMode, CUIConfirmation::create(&rootCB)); });
        OXF::waitAllIdle();
    }

    void start()
    {
        onUIThread([&] { app->start(); });
        OXF::waitAllIdle();
    }

    // The log since the last call.
    std::string taken()
    {
        // Waits first, because posted events may still be adding to the log.
        OXF::waitAllIdle();
        std::string text = log.text();
        log.clear();
        return text;
    }

    void publishLanguage(const char* language)
    {
        onUIThread([&] {
            PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender sender;
            sender.send(PARI::CParameterPtr(
                new PARI::CParameter(PARI::TAV_CURRENT_LANGUAGE, new PARI::CVariant(language))));
        });
    }

    CRecordingSubApp* sewing = nullptr;
    CRecordingSubApp* embroidery = nullptr;
    CRecordingSubApp* service = nullptr;
    CRecordingSubApp* setup = nullptr;
    CTestMainApp* app = nullptr;
};

// One run-mode entry of a sequence and the log text it must produce.
struct SModeStep
{
    SYMI::ERunModes runMode;
    SYMI::ESYMISubModes subMode;
    const char* heard; // what the sub-applications did, in order
};

// A chain of entries that starts with no current sub-application. What an entry does depends on
// those before it: Sewing after Setup over Sewing gives "sewing resume, setup deactivate", but
// Sewing after Setup alone gives "setup deactivate, sewing activate".
struct SModeSequence
{
    const char* name;
    std::vector<SModeStep> steps;
    const char* current;    // the current sub-application at the end ("" for none)
    // Empty in all rows, since each one ends either outside setup or in setup with nothing
    // suspended beneath it.
    const char* remembered; // the remembered one
};

// The synchronous calls (suspend, resume) come before the posted deinitialisations and
// initialisations, which run in the order they were posted.
const SModeSequence s_modeSequences[] = {
    {"SetupOverSewingResumesSewing",
     {{SYMI::Sewing, SYMI::Default, "sewing activate, root done"},
      {SYMI::Setup, SYMI::Default, "sewing suspend, setup activate, root done"},
      {SYMI::Sewing, SYMI::Default, "sewing resume, setup deactivate, root done"}},
     "sewing",
     ""},
    {"LeavingSetupForAnotherEndsBoth",
     {{SYMI::Sewing, SYMI::Default, "sewing activate, root done"},
      {SYMI::Setup, SYMI::Default, "sewing suspend, setup activate, root done"},
      {SYMI::Embroidery, SYMI::Default,
       "setup deactivate, sewing deactivate, embroidery activate, root done"}},
     "embroidery",
     ""},
    {"SetupFirstThenSewingInitialisesSewing",
     {{SYMI::Setup, SYMI::Default, "setup activate, root done"},
      {SYMI::Sewing, SYMI::Default, "setup deactivate, sewing activate, root done"}},
     "sewing",
     ""},
    {"CalibrationDeinitialisesSewing",
     {{SYMI::Sewing, SYMI::Default, "sewing activate, root done"},
      {SYMI::UICalibration, SYMI::Default, "sewing deactivate, setup activate, root done"}},
     "setup",
     ""},
    {"SameSubApplicationOnlyTakesTheModes",
     {{SYMI::Sewing, SYMI::Default, "sewing activate, root done"},
      {SYMI::Sewing, SYMI::UserSewing, "root done"}},
     "sewing",
     ""},
    {"CalibrationFromSetupStillResumesSewing",
     {{SYMI::Sewing, SYMI::Default, "sewing activate, root done"},
      {SYMI::Setup, SYMI::Default, "sewing suspend, setup activate, root done"},
      {SYMI::UICalibration, SYMI::Default, "root done"},
      {SYMI::Sewing, SYMI::Default, "sewing resume, setup deactivate, root done"}},
     "sewing",
     ""},
    {"UnservedRunModeLeavesNoneCurrent",
     {{SYMI::Service, SYMI::Default, "service activate, root done"},
      {SYMI::StitchRegulator, SYMI::Default, "service deactivate, root done"}},
     "",
     ""},
    {"SetupOverNothingRemembersNothing",
     {{SYMI::StitchRegulator, SYMI::Default, "root done"},
      {SYMI::Setup, SYMI::Default, "setup activate, root done"}},
     "setup",
     ""},
};

// Runs the table above. The run mode decides whether the old sub-application is suspended, not the
// sub-application that serves it: Setup over Sewing suspends sewing, while UICalibration over
// Sewing deinitialises it although both lead to the same setup object.
TEST_F(UICIMainApp, SwitchesSubApplicationsByRunMode)
{
    // The null entry lets "no sub-application" be compared as an empty name like the others.
    const std::map<const UICI::IUISubApp*, std::string> names = {{nullptr, ""},
                                                                 {sewing, "sewing"},
                                                                 {embroidery, "embroidery"},
                                                                 {service, "service"},
                                                                 {setup, "setup"}};
    for (const SModeSequence& sequence : s_modeSequences)
    {
        SCOPED_TRACE(sequence.name);
        for (const SModeStep& step : sequence.steps)
        {
            SCOPED_TRACE(SYMI::getRunModeName(step.runMode, step.subMode));
            enter(step.runMode, step.subMode);
            // Also empties the log, so each step is compared with its own entries only.
            EXPECT_EQ(taken(), step.heard);
        }
        EXPECT_EQ(names.at(app->getCurrentSubApp()), sequence.current);
        EXPECT_EQ(names.at(app->getRememberedSubApp()), sequence.remembered);
        if (UICI::IUISubApp* current = app->getCurrentSubApp())
        {
            // Both modes must be those of the last entry even when the sub-application stayed the
            // same, as in the step from Sewing with Default to Sewing with UserSewing.
            EXPECT_EQ(current->getRunMode(), sequence.steps.back().runMode);
            EXPECT_EQ(current->getSubMode(), sequence.steps.back().subMode);
            EXPECT_EQ(stateOf(static_cast<CRecordingSubApp*>(current)), "initialized");
        }
        // Whatever isn't current at the end must be fully ended; none may be left suspended,
        // because no row ends with one remembered.
        for (CRecordingSubApp* other : {sewing, embroidery, service, setup})
        {
            if (other != app->getCurrentSubApp())
            {
                EXPECT_EQ(stateOf(other), "uninitialized") << other->name();
            }
        }
        // The next sequence starts from nothing current.
        onUIThread([&] { app->deactivate(CUIConfirmation::create(&otherCB)); });
        // Only the sub-applications were ended by the direct call; the main application itself
        // stays initialised and can serve the next sequence.
        EXPECT_EQ(stateOf(app), "initialized");
        log.clear();
    }
}

TEST_F(UICIMainApp, RunModeEntryCompletesWhenTheOldHasEndedAndTheNewHasStarted)
{
    enter(SYMI::Sewing);
    taken();
    // From here on both sub-applications hold on to the handles they are given, so neither the end
    // of sewing nor the start of embroidery counts as finished.
    sewing->keepHandles = true;
    embroidery->keepHandles = true;
    enter(SYMI::Embroidery);
    // Embroidery is activated without waiting for sewing to finish, and "root done" is absent
    // while both handles are held.
    EXPECT_EQ(taken(), "sewing deactivate, embroidery activate");
    onUIThread([&] { sewing->releaseKept(); });
    // Sewing has ended, but embroidery's handle still keeps the root open.
    EXPECT_EQ(taken(), "");
    onUIThread([&] { embroidery->releaseKept(); });
    EXPECT_EQ(taken(), "root done");
}

TEST_F(UICIMainApp, ModeChangePreparationAndTerminationReachTheSubApplications)
{
    // Leaves setup current and sewing suspended beneath it, the state in which two
    // sub-applications are alive.
    enter(SYMI::Sewing);
    enter(SYMI::Setup);
    taken();
    setup->keepHandles = true;
    onUIThread([&] { app->prepareModeChange(CUIConfirmation::create(&rootCB)); });
    // Only the current sub-application is asked; the suspended sewing hears nothing.
    EXPECT_EQ(taken(), "setup prepareModeChange");
    onUIThread([&] { setup->releaseKept(); });
    EXPECT_EQ(taken(), "root done");
    // Otherwise setup would keep the handle of its deactivation as well and the termination below
    // could not complete.
    setup->keepHandles = false;

    // Terminating while setup is open over sewing ends both: nothing stays initialised.
    onUIThread([&] { app->deInitialize(CUIConfirmation::create(&rootCB)); });
    EXPECT_EQ(taken(), "main deactivate, setup deactivate, sewing deactivate, root done");
    EXPECT_EQ(stateOf(sewing), "uninitialized");
    EXPECT_EQ(stateOf(setup), "uninitialized");
    // Neither pointer may go on naming a sub-application that has ended.
    EXPECT_EQ(app->getCurrentSubApp(), nullptr);
    EXPECT_EQ(app->getRememberedSubApp(), nullptr);
}

TEST_F(UICIMainApp, EveryStartLetsTheCurrentSubApplicationEnterItsRunMode)
{
    // A start without a current sub-application must still bring the main application to started.
    start();
    EXPECT_EQ(taken(), "main startThings"); // nothing current yet
    EXPECT_EQ(stateOf(app), "started");
    enter(SYMI::Service, SYMI::InfoVersions);
    taken();
    start();
    // The sub-application is started before it enters its run mode, and the sub-mode entered
    // earlier comes along.
    EXPECT_EQ(taken(), "main startThings, service startThings, "
                       "service enterRunMode Service::InfoVersions");
    // Run modes are entered in started too.
    enter(SYMI::Sewing);
    // Entering a run mode only initialises sewing, even though the main application is started; it
    // takes the next start to start it.
    EXPECT_EQ(taken(), "service deactivate, sewing activate, root done");
    start();
    // The sub-mode is Default here, and the name then shows the run mode alone.
    EXPECT_EQ(taken(), "main startThings, sewing startThings, sewing enterRunMode Sewing");
    EXPECT_EQ(stateOf(sewing), "started");
}

TEST_F(UICIMainApp, InitialUserSetupIsOfferedOnceAndNeverInService)
{
    // Published first, so the language alone would already call for the offer and only the run
    // mode holds it back.
    publishLanguage("undefined");
    enter(SYMI::Service);
    start();
    EXPECT_EQ(log.count("initial user setup"), 0);
    // A start in Service leaves the check open, so a later start in another run mode can still
    // make the offer.
    EXPECT_FALSE(app->isSetupChecked());
    enter(SYMI::Sewing);
    start();
    EXPECT_EQ(log.count("initial user setup"), 1);
    // Neither another start nor another sub-application may repeat the offer: the count stays at
    // 1.
    start();
    enter(SYMI::Embroidery);
    start();
    EXPECT_EQ(log.count("initial user setup"), 1);
}

TEST_F(UICIMainApp, InitialUserSetupNeedsExactlyAnUndefinedLanguage)
{
    // The spellings in capitals, with a capital first letter and in small letters count as
    // undefined. Mixed capitals or a trailing space do not, so the comparison is neither free of
    // case nor trimmed. A known language settles the check without an offer, while a missing one
    // leaves it open.
    const struct
    {
        const char* language; // null: never published
        bool offered;
        bool checked;
    } cases[] = {{"UNDEFINED", true, true},  {"Undefined", true, true},   {"undefined", true, true},
                 {"UnDefined", false, true}, {"undefined ", false, true}, {"English", false, true},
                 {nullptr, false, false}};
    // Gives each main application its own name, "main1" to "main7".
    int boot = 0;
    for (const auto& row : cases)
    {
        SCOPED_TRACE(row.language ? row.language : "(never published)");
        // Each row is a boot of its own: a new main application, no flag left by the one before.
        CTestMainApp* booted = makeMainApp("main" + std::to_string(++boot));
        onUIThread([&] {
            // The current sub-application is set directly rather than through a run-mode entry, so
            // its run mode must be set by hand; Embroidery is one in which the offer is allowed.
            embroidery->setRunMode(SYMI::Embroidery);
            booted->setCurrentSubApp(embroidery);
        });
        // Clears the language of the previous row; without this the last row would still find
        // "English" instead of no value.
        PARI::CMsgPARParameterChanged::forgetLastParameters();
        if (row.language != nullptr)
            publishLanguage(row.language);
        // Empties the log, so that the text compared below comes from the check alone.
        taken();
        onUIThread([&] { booted->checkInitialUserSetup(); });
        EXPECT_EQ(taken(), row.offered ? "initial user setup" : "");
        // Tells apart the two cases without an offer: "English" ends with the check done, the
        // unpublished language with it still to do.
        EXPECT_EQ(booted->isSetupChecked(), row.checked);
        // Embroidery is shared by all rows, so this main application lets go of it before the next
        // one takes it.
        onUIThread([&] { booted->setCurrentSubApp(nullptr); });
    }
}

} // namespace

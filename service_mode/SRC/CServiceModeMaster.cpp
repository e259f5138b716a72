/*
 * Turns run-mode entries into statechart events and walks the production-test steps of the
 * configuration. Entry, start and mode-change calls only post; the work follows in transition
 * actions on the thread given to the constructor, which the test master shares. Entries are taken
 * only in initialized, so prepareModeChange has to come before the next enterRunMode. The home
 * sub-mode ties the parts together: reading the configuration, entering Service and publishing the
 * statuses set it, and it decides the start-up answer, the run mode handed to the test master and
 * where a failed test leads.
 */
#include "service_mode/SRC/CServiceModeMaster.h"

#include "runtime/SYMI/CStepToken.h"
#include "serialisation/TCSI/assertionFailed.h"
#include "service_mode/SRC/CMainMode.h"
#include "service_mode/SRC/CServiceOutputGenerator.h"
#include "service_mode/SRC/CServicePersistentIO.h"
#include "service_mode/SRC/CServiceTestMaster.h"
#include "service_mode/SRC/CTestConfiguration.h"
#include "service_mode/SRC/SRCEvents.h"
#include "service_mode/SRC/SRCTraceZone.h"
#include "service_mode/SRCI/ISRCMGR.h"

#include <string>

namespace SRC
{

namespace
{

// The sub-mode's name in the run-mode name table; null outside the table.
const char* subModeName(SYMI::ESYMISubModes subMode)
{
    if (subMode < SYMI::Default || subMode > SYMI::LAST_SUBMODE)
        return nullptr;
    // Sub-mode names follow the run-mode names in the same array, so sub-mode 4 is read at
    // RUN_MODE_NAME_COUNT + 4. The range check above keeps the index inside the table.
    return SYMI::s_runModeNames[SYMI::RUN_MODE_NAME_COUNT + subMode];
}

std::string describe(SYMI::ERunModes runMode, SYMI::ESYMISubModes subMode)
{
    return SYMI::getRunModeName(runMode, subMode);
}

} // namespace

CServiceModeMaster::CServiceModeMaster(CServiceOutputGenerator* outputGenerator,
                                       CServicePersistentIO* persistentIO, OMThread* thread)
    : m_outputGenerator(outputGenerator), m_persistentIO(persistentIO)
{
    TCSI_ASSERT(outputGenerator != nullptr && persistentIO != nullptr && thread != nullptr);
    // The manager owns the master and deletes it after its final state.
    setShouldDelete(false);
    setThread(thread);
    buildStatechart();
    m_testConfiguration = std::make_unique<CTestConfiguration>();
    // Borrowed from the configuration just made, so it has to be cleared whenever that object is
    // freed; terminate does both together.
    m_mainMode = &m_testConfiguration->getMainMode();
    m_testMaster = std::make_unique<CServiceTestMaster>(outputGenerator, persistentIO, thread);
}

CServiceModeMaster::~CServiceModeMaster()
{
    // Withdraws events still queued for this object, so that the thread does not dispatch them to
    // freed memory.
    cancelEvents();
}

void CServiceModeMaster::buildStatechart()
{
    OMOrState& configured = root().orState("configured");
    OMLeafState& initialized = configured.leaf("initialized");
    OMLeafState& inTestMode = configured.leaf("inTestMode");
    OMLeafState& testRunning = configured.leaf("testRunning");
    OMLeafState& otherMode = configured.leaf("other_mode");
    OMOrState& serviceOrProductionTest = configured.orState("service_or_production_test_mode");
    OMLeafState& inService = serviceOrProductionTest.leaf("inService");
    OMOrState& productionTest = serviceOrProductionTest.orState("productionTest");
    OMLeafState& inProductionTest = productionTest.leaf("inProductionTest");
    OMLeafState& inPamTest = productionTest.leaf("inPamTest");
    OMLeafState& inCoverTest = productionTest.leaf("inCoverTest");
    OMLeafState& terminating = root().leaf("terminating");
    OMFinalState& final = root().finalState("ROOT.state_66");
    root().setDefault(configured);
    configured.setDefault(initialized);
    serviceOrProductionTest.setDefault(inService);
    productionTest.setDefault(inPamTest).setHistory();

    const auto release = [this] { releaseStepToken(); };
    const auto answer = [this](evSRCgetPTMode& e) { answerPreferredMode(e.callback); };

    // The start-up investigation waits for the answer, whatever the state.
    root().on<evSRCgetPTMode>(answer);
    configured.on<evSRCprepareTerminate>(terminating, [this] { handOverTermination(); });

    initialized.on<evSRCenterProductionTest>(inProductionTest, release);
    initialized.on<evSRCenterPamTest>(inPamTest, release);
    initialized.on<evSRCenterCoverTest>(inCoverTest, release);
    // Idle as home is what later makes enterTestMode run a test under Service instead of
    // ProductionTest.
    initialized.on<evSRCenterServiceMode>(inService, [this] {
        m_homeSubMode = SYMI::Idle;
        releaseStepToken();
    });
    initialized.on<evSRCenterTestMode>(inTestMode,
                                       [this](evSRCenterTestMode& e) { enterTestMode(e.subMode); });
    // There is no token to release here: enterRunMode posts this event without storing one.
    initialized.on<evSRCenterOtherMode>(otherMode);
    initialized.on<evSRCgetPTMode>(initialized, answer);

    inTestMode.on<evSRCconfirmTest>([this](evSRCconfirmTest& e) { onConfirmation(e.ok); });
    inTestMode.on<evSRCstopTest>([this] { postEvent(*m_testMaster, new evSRCstopTest()); });
    inTestMode.on<evSRCstartTest>(testRunning);
    // The way back to initialized is what makes the next entry possible. An enter event that
    // arrives while inTestMode is still active is dropped, and its token stays in m_stepToken.
    inTestMode.on<evSRCprepareModeChange>(initialized);
    testRunning.on<evSRCstopTest>(inTestMode);
    otherMode.on<evSRCprepareModeChange>(initialized);
    serviceOrProductionTest.on<evSRCprepareModeChange>(initialized);
    // The self-transition leaves and re-enters productionTest, and the history brings back the
    // sub-state that was active: a start in inCoverTest publishes and ends in inCoverTest, not in
    // the default inPamTest.
    productionTest.on<evSRCstart>(productionTest, [this] { publishStatuses(); });

    terminating.on<evSRCterminate>(final);
}

void CServiceModeMaster::getPreferredMode(SRCI::IPTCPreferredModeCB* callback)
{
    postEvent(*this, new evSRCgetPTMode(callback));
}

void CServiceModeMaster::answerPreferredMode(SRCI::IPTCPreferredModeCB* callback)
{
    TCSI_ASSERT(callback != nullptr);
    // With home Default the answer is (false, Default, ProductionTest); with home IdlePAM it is
    // (true, IdlePAM, ProductionTest).
    callback->preferredMode(m_homeSubMode != SYMI::Default, m_homeSubMode, SYMI::ProductionTest);
}

bool CServiceModeMaster::startComponent()
{
    const bool started = startBehavior();
    // The test master's result is discarded; the return value reports this object's own statechart
    // alone.
    static_cast<void>(m_testMaster->initialize());
    return started;
}

void CServiceModeMaster::stopComponent()
{
    // Only terminating takes this event, so prepareTerminate must have been processed first;
    // otherwise the event is dropped.
    postEvent(*this, new evSRCterminate());
}

// Call it after enterRunMode. Both statecharts share one event queue, so the enter event posted
// earlier has already given the test master its sub-mode when that one handles its evSRCstart.
bool CServiceModeMaster::start()
{
    m_testMaster->start();
    postEvent(*this, new evSRCstart());
    return m_componentStarted;
}

// The token is not kept here, so the step does not wait until the posted events have been handled.
// Before the component start nothing is posted and the result is false.
bool CServiceModeMaster::prepareModeChange(SYMI::CStepTokenPtr token)
{
    if (!m_componentStarted)
        return false;
    postEvent(*this, new evSRCprepareModeChange());
    return m_testMaster->prepareModeChange(token);
}

bool CServiceModeMaster::prepareTerminate(SYMI::CStepTokenPtr token)
{
    // Ended before the statecharts were started (a termination during the boot): nothing
    // would take the event, and the step would never complete.
    if (!isBehaviorStarted())
        return true;
    // Stored before the post, because handOverTermination reads it when the event is dispatched.
    m_stepToken = token;
    postEvent(*this, new evSRCprepareTerminate());
    return true;
}

// Both hand-overs are evaluated into locals first, so a refusal by the test master does not skip
// this object's own. One refusal is enough to fail the step.
void CServiceModeMaster::handOverTermination()
{
    const bool testMasterDone = m_testMaster->prepareTerminate(m_stepToken);
    const bool ownDone = IReactive::prepareTerminate(m_stepToken);
    if (!(testMasterDone && ownDone) && !m_stepToken.isNull())
        m_stepToken.get()->fail();
    releaseStepToken();
}

void CServiceModeMaster::shutdown()
{
    m_testMaster->shutdown();
}

void CServiceModeMaster::terminate()
{
    // The check lets a repeated call pass over a test master that is already gone.
    if (m_testMaster != nullptr)
    {
        m_testMaster->terminate();
        m_testMaster.reset();
    }
    m_testConfiguration.reset();
    m_mainMode = nullptr;
    // After the termination hand-over the statechart has ended and takes nothing more.
    if (!isTerminated())
        postEvent(*this, new evSRCterminate());
}

// There is a single token slot: a second entry stored before the first one's transition has run
// replaces the first token.
void CServiceModeMaster::storeAndPost(const SYMI::CStepTokenPtr& token, OMEvent* event)
{
    m_stepToken = token;
    postEvent(*this, event);
}

// True means that the request was accepted, not that the mode is entered; a later failure is
// reported through the token. For example, ProductionTest with IdleCover posts evSRCenterCoverTest
// and ends in inCoverTest, while Setup with a sub-mode other than UploadSoftware posts nothing and
// still returns true.
bool CServiceModeMaster::enterRunMode(SYMI::ERunModes runMode, SYMI::ESYMISubModes subMode,
                                      SYMI::CStepTokenPtr token)
{
    if (!m_componentStarted)
        return false;
    switch (runMode)
    {
    case SYMI::ProductionTest:
        switch (subMode)
        {
        case SYMI::Default:
            break;
        case SYMI::Idle:
            // The walk asks for it after the service main mode: the home of Service.
            storeAndPost(token, new evSRCenterServiceMode());
            break;
        case SYMI::IdlePAM:
            storeAndPost(token, new evSRCenterPamTest());
            break;
        case SYMI::IdleCover:
            storeAndPost(token, new evSRCenterCoverTest());
            break;
        case SYMI::IdleProduction:
            storeAndPost(token, new evSRCenterProductionTest());
            break;
        default:
            // Sub-modes not named above count as tests and share one event, which carries the
            // sub-mode because inTestMode stands for all of them.
            storeAndPost(token, new evSRCenterTestMode(subMode));
            break;
        }
        break;
    case SYMI::Service:
        switch (subMode)
        {
        case SYMI::Default:
            break;
        case SYMI::Idle:
            storeAndPost(token, new evSRCenterServiceMode());
            break;
        case SYMI::IdlePAM:
        case SYMI::IdleCover:
        case SYMI::IdleProduction:
            traceWarning("CServiceModeMaster: " + describe(runMode, subMode) +
                         " is no service mode; nothing entered");
            break;
        default:
            storeAndPost(token, new evSRCenterTestMode(subMode));
            break;
        }
        break;
    case SYMI::Setup:
        if (subMode == SYMI::UploadSoftware)
            storeAndPost(token, new evSRCenterTestMode(subMode));
        break;
    default:
        postEvent(*this, new evSRCenterOtherMode());
        break;
    }
    return true;
}

// Runs inside the transition to inTestMode. It puts the step cursor on the requested test, so that
// a later confirmation is booked on the right step, and then derives the run mode from the home:
// for TestMainMotor, home IdlePAM gives ProductionTest, home Idle gives Service and home Default
// gives Sewing.
void CServiceModeMaster::enterTestMode(SYMI::ESYMISubModes subMode)
{
    if (m_mainMode != nullptr)
        m_mainMode->selectStep(subModeName(subMode));
    SYMI::ERunModes testRunMode = SYMI::ProductionTest;
    if (subMode == SYMI::UploadSoftware)
        testRunMode = SYMI::Setup;
    else if (m_homeSubMode == SYMI::Default)
        testRunMode = SYMI::Sewing;
    else if (m_homeSubMode == SYMI::Idle)
        testRunMode = SYMI::Service;
    // The test master is called directly, not by event, so its answer is known before the token is
    // released and a refusal can still fail the step.
    if (!m_testMaster->enterRunMode(testRunMode, subMode, m_stepToken) && !m_stepToken.isNull())
        m_stepToken.get()->fail();
    releaseStepToken();
}

// Books the operator's verdict on the current step and asks for the next sub-mode. Outside
// ProductionTest, or once the configuration is gone, the confirmation is ignored.
void CServiceModeMaster::onConfirmation(bool ok)
{
    SRCI::ISRCMGR* manager = SRCI::ISRCMGR::getInstance();
    if (manager == nullptr || manager->getRunMode() != SYMI::ProductionTest ||
        m_mainMode == nullptr)
        return;
    m_mainMode->setCurrentResult(ok);
    if (!ok)
    {
        // A failed test ends the walk: the cursor stays on the failed step and the machine is sent
        // to the home sub-mode.
        m_nextTestSubMode = m_homeSubMode;
        m_outputGenerator->requestProductionTestMode(m_homeSubMode);
        return;
    }
    m_nextTestSubMode = SYMI::Default;
    // Past the last step nothing is asked for.
    if (m_mainMode->getCurrentStepName() == nullptr)
        return;
    // Skips steps that are not enabled. With steps A, B (disabled) and C, confirming A moves over
    // B and requests C; confirming C finds no further step, rewinds to A and requests the home
    // sub-mode.
    for (;;)
    {
        if (!m_mainMode->next())
        {
            m_mainMode->rewind();
            m_nextTestSubMode = m_homeSubMode;
            break;
        }
        bool enabled = false;
        int32_t result = 0;
        m_nextTestSubMode = m_mainMode->getCurrentStep(enabled, result);
        if (enabled)
            break;
    }
    m_outputGenerator->requestProductionTestMode(m_nextTestSubMode);
}

void CServiceModeMaster::publishStatuses()
{
    if (m_mainMode == nullptr)
        return;
    // Taken from the configuration again, because a visit to Service leaves Idle here and
    // enterTestMode would then run production tests as Service.
    m_homeSubMode = m_mainMode->getSubMode();
    if (m_homeSubMode == SYMI::Default)
    {
        traceWarning("CServiceModeMaster: production-test home " + m_mainMode->getModeName() +
                     " names no sub-mode; no status published");
        return;
    }
    // This walk moves the same cursor that onConfirmation uses. That does no harm to the booking,
    // since enterTestMode selects the step by name before a confirmation is taken.
    for (bool more = m_mainMode->rewind(); more; more = m_mainMode->next())
    {
        bool enabled = false;
        int32_t result = 0;
        const SYMI::ESYMISubModes test = m_mainMode->getCurrentStep(enabled, result);
        if (test == SYMI::Default)
        {
            traceWarning(std::string("CServiceModeMaster: production-test step ") +
                         m_mainMode->getCurrentStepName() +
                         " names no sub-mode; the status publication ends there");
            return;
        }
        m_outputGenerator->sendPTStatus(test, enabled, result);
    }
}

// The home is reset first and taken over only after a complete load. A file that breaks off after
// its home name therefore still leaves Default, although the name itself remains in the
// configuration.
void CServiceModeMaster::readConfiguration()
{
    m_homeSubMode = SYMI::Default;
    if (m_testConfiguration != nullptr &&
        m_persistentIO->loadTestConfiguration(*m_testConfiguration))
        m_homeSubMode = m_mainMode->getSubMode();
}

bool CServiceModeMaster::resolveRelations()
{
    return m_testMaster->resolveRelations();
}

// Goes through this object's own statechart, where inTestMode alone takes it; in other states the
// confirmation is dropped.
void CServiceModeMaster::confirmTest(bool ok)
{
    postEvent(*this, new evSRCconfirmTest(ok));
}

// Posted straight to the test master, so this statechart stays in inTestMode and can still take
// the operator's confirmation while the test runs.
void CServiceModeMaster::startTest()
{
    postEvent(*m_testMaster, new evSRCstartTest());
}

void CServiceModeMaster::stopTest()
{
    postEvent(*m_testMaster, new evSRCstopTest());
}

void CServiceModeMaster::handleServiceCommand(int code)
{
    // A direct call, not an event: it runs at once, ahead of events still waiting in the queue.
    m_testMaster->handleServiceCommand(code);
}

} // namespace SRC

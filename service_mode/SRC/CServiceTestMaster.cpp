/*
 * Runs the single test the mode master has handed over and reports its outcome as response
 * messages on the bus. enterRunMode records the test directly, evSRCstart then opens the test
 * mode, and start and stop events move between ready and running. Two tests are answered here: the
 * presser foot test, from a parameter, and the software update, from a check of the image file.
 * Leaving the mode clears the recorded test, so each entry has to hand it over again.
 */
#include "service_mode/SRC/CServiceTestMaster.h"

#include "parameters/PARI/CParameter.h"
#include "parameters/PARI/CVariant.h"
#include "parameters/PARI/EParameterId.h"
#include "parameters/PARI/EParameterLayer.h"
#include "persistence/FSAI/CMemoryCard.h"
#include "persistence/FSAI/CTrustList.h"
#include "persistence/FSAI/IAbstractFactory.h"
#include "platform/oxf/OMLeafState.h"
#include "runtime/MSBI/CMsgSrcResponse.h"
#include "runtime/MSBI/IMsgBus.h"
#include "runtime/MSBI/IMsgBusMGR.h"
#include "runtime/SYMI/CStepToken.h"
#include "service_mode/SRC/CSRMIOAdapter.h"
#include "service_mode/SRC/SRCEvents.h"
#include "service_mode/SRC/SRCTraceZone.h"

#include <string>

namespace SRC
{

namespace
{
constexpr uint16_t UPDATE_CHECK_TIMEOUT = 1;
constexpr uint16_t FOOT_ANSWER_TIMEOUT = 2;
} // namespace

CServiceTestMaster::CServiceTestMaster(CServiceOutputGenerator* outputGenerator,
                                       CServicePersistentIO* persistentIO, OMThread* thread)
    : m_outputGenerator(outputGenerator), m_persistentIO(persistentIO)
{
    // The mode master owns the test master and deletes it after its final state.
    setShouldDelete(false);
    buildStatechart();
    setThread(thread);
}

CServiceTestMaster::~CServiceTestMaster()
{
    cancelEvents();
}

void CServiceTestMaster::buildStatechart()
{
    OMLeafState& uninitialized = root().leaf("uninitialized");
    OMLeafState& terminating = root().leaf("terminating");
    OMFinalState& final = root().finalState("ROOT.state_13");
    OMOrState& inTestMode = root().orState("inTestMode");
    OMOrState& prepared = inTestMode.orState("prepared");
    OMLeafState& ready = prepared.leaf("ready");
    OMLeafState& running = prepared.leaf("running");
    OMLeafState& idle = inTestMode.leaf("idle");
    root().setDefault(uninitialized);

    // Only uninitialized takes a start, so a repeated one within the test mode has no effect.
    uninitialized.on<evSRCstart>(inTestMode, [this] { onTestModeStarted(); });
    uninitialized.on<evSRCprepareTerminate>(terminating, [this] { handOverTermination(); });
    terminating.on<evSRCterminate>(final);

    // The test the mode master handed over belongs to the mode being left: a start in the next
    // mode (a Setup sub-mode that hands over none) must not run as that test.
    inTestMode.on<evSRCprepareModeChange>(uninitialized, [this] { forgetTest(); });
    inTestMode.on<evSRCprepareTerminate>(terminating, [this] { handOverTermination(); });
    prepared.on<evSRCstartTest>(running);
    // idle has no handler for evSRCstartTest, so a start is dropped there until the conditions are
    // fulfilled again.
    prepared.on<evSRCconditionsViolated>(idle);
    // Takes a stop when nothing is running; prepareModeChange and prepareTerminate send one
    // whether or not a test runs.
    ready.on<evSRCstopTest>([] {});
    // Answers from the last known value, so that the foot test gets a response even if the
    // parameter does not change while ready is active.
    ready.timeout(FOOT_ANSWER_TIMEOUT, FOOT_ANSWER_MS, [this] {
        if (m_answersFootInstalled)
            answerFootInstalled(
                PARI::CMsgPARParameterChanged::getLastParameter(PARI::ZLT_PRESSER_FOOT_INSTALLED));
    });
    running.on<evSRCstopTest>(ready);
    running.onEntry([this] {
        if (isSoftwareUpdate())
            respond(MSBI::CMsgSrcResponse::eTestRunning);
    });
    // The check follows the entry after a delay, so eTestRunning goes out before the verdict.
    // Every path of whyUpdateFails yields a reason; an update that is not stopped earlier
    // therefore ends in eTestFailed and returns to ready.
    running.timeout(UPDATE_CHECK_TIMEOUT, UPDATE_CHECK_MS, [this, &ready] {
        if (!isSoftwareUpdate())
            return;
        traceError("CServiceTestMaster: software update failed: " + whyUpdateFails());
        transitionTo(ready, [] { respond(MSBI::CMsgSrcResponse::eTestFailed); });
    });
    idle.on<evSRCconditionsFulfilled>(prepared);
}

void CServiceTestMaster::forgetTest()
{
    // Sewing with Default matches no test: isSoftwareUpdate turns false, and the cleared flag
    // below silences both the ready timeout and the parameter receiver.
    m_runMode = SYMI::Sewing;
    m_subMode = SYMI::Default;
    m_answersFootInstalled = false;
}

// Reads the sub-mode that enterRunMode stored, so that call must come before evSRCstart is
// handled.
void CServiceTestMaster::onTestModeStarted()
{
    m_answersFootInstalled = m_subMode == SYMI::InterfacePresserFoot;
}

void CServiceTestMaster::answerFootInstalled(const PARI::CParameterPtr& installed)
{
    const PARI::CVariant* value = PARI::CParameter::hasValue(installed, PARI::TEMP, true)
                                      ? installed->getValue(PARI::TEMP, true)
                                      : nullptr;
    // The order protects getBool from a missing or non-bool value. Only a bool that is true
    // passes; no value, another type or false all answer eTestFailed.
    const bool present = value != nullptr && value->isBool() && value->getBool();
    respond(present ? MSBI::CMsgSrcResponse::eTestPassed : MSBI::CMsgSrcResponse::eTestFailed);
}

CServiceTestMaster::CFootInstalledReceiver::CFootInstalledReceiver(CServiceTestMaster& master)
    : m_master(master)
{
    subscribe(PARI::ZLT_PRESSER_FOOT_INSTALLED, true);
}

void CServiceTestMaster::CFootInstalledReceiver::receive(
    const PARI::CMsgPARParameterChanged& message)
{
    // The subscription is not tied to the test, so the flag filters out changes outside it. Each
    // change during the foot test sends a further response.
    if (m_master.m_answersFootInstalled)
        m_master.answerFootInstalled(message.getParameter());
}

bool CServiceTestMaster::isSoftwareUpdate() const
{
    return m_runMode == SYMI::Setup && m_subMode == SYMI::UploadSoftware;
}

void CServiceTestMaster::respond(int32_t response)
{
    if (MSBI::IMsgBus* bus = MSBI::IMsgBusMGR::findMsgBus())
        bus->sendMsg(new MSBI::CMsgSrcResponse(response));
}

// Returns the first obstacle met, as text that completes the caller's trace line. A missing file
// factory is reported like a missing image.
std::string CServiceTestMaster::whyUpdateFails()
{
    const std::string image = FSAI::CMemoryCard::importName(UPDATE_IMAGE);
    FSAI::IAbstractFactory* files = FSAI::IAbstractFactory::getInstance();
    if (files == nullptr || !files->exists(image))
        return "no update image '" + image + "' on the card";
    // The trust decision comes first, over the card's bytes as stored.
    std::string digest;
    std::string why;
    if (!FSAI::CTrustList::digestOfFile(image, digest, why))
        return "the update image " + why;
    if (!FSAI::CTrustList::isListed(digest))
        return "the update image '" + image + "' (SHA-256 " + digest + ") is not listed in " +
               FSAI::CTrustList::FILE_NAME;
    return "the update image '" + image +
           "' is trusted, but this machine runs from its host's files and installs no program "
           "image";
}

void CServiceTestMaster::handOverTermination()
{
    // A refused hand-over fails the step explicitly, since merely dropping the token would not
    // report the failure.
    if (!IReactive::prepareTerminate(m_stepToken) && !m_stepToken.isNull())
        m_stepToken.get()->fail();
    m_stepToken = nullptr;
}

void CServiceTestMaster::reinitialize()
{
    postEvent(*this, new evSRCstart());
}

bool CServiceTestMaster::start()
{
    // The result tells whether the component was started; the event is posted either way.
    const bool started = m_componentStarted;
    postEvent(*this, new evSRCstart());
    return started;
}

// The stop goes first, so a running test returns to ready before the mode is left. Neither event
// needs the token, and an object not yet started has nothing to leave and agrees at once.
bool CServiceTestMaster::prepareModeChange(SYMI::CStepTokenPtr)
{
    if (m_componentStarted)
    {
        postEvent(*this, new evSRCstopTest());
        postEvent(*this, new evSRCprepareModeChange());
    }
    return true;
}

bool CServiceTestMaster::prepareTerminate(SYMI::CStepTokenPtr token)
{
    // Not started: nothing would take the event.
    if (!isBehaviorStarted())
        return true;
    // Stored before the posts, because the transition to terminating hands it on.
    m_stepToken = token;
    postEvent(*this, new evSRCstopTest());
    postEvent(*this, new evSRCprepareTerminate());
    return true;
}

bool CServiceTestMaster::enterRunMode(SYMI::ERunModes runMode, SYMI::ESYMISubModes subMode,
                                      SYMI::CStepTokenPtr)
{
    traceInfo("CServiceTestMaster: enters " + SYMI::getRunModeName(runMode, subMode));
    m_runMode = runMode;
    m_subMode = subMode;
    // The adapter is needed by two tests and only in production test: ProductionTest with
    // TestMainMotor creates it, Service with TestMainMotor does not. Once made, it is reused until
    // terminate frees it.
    const bool needsLink = runMode == SYMI::ProductionTest &&
                           (subMode == SYMI::TestMainMotor || subMode == SYMI::TestStartStopUnit);
    if (needsLink && m_uartAdapter == nullptr)
        m_uartAdapter = CSRMIOAdapter::create();
    return true;
}

void CServiceTestMaster::terminate()
{
    m_uartAdapter.reset();
}

bool CServiceTestMaster::startComponent()
{
    return startBehavior();
}

void CServiceTestMaster::stopComponent()
{
    // Taken only in terminating, so prepareTerminate has to be handled first.
    postEvent(*this, new evSRCterminate());
}

// The code is only traced; it changes neither the state nor the recorded test.
void CServiceTestMaster::handleServiceCommand(int code)
{
    traceInfo("CServiceTestMaster: service command " + std::to_string(code));
}

} // namespace SRC

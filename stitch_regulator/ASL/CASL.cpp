/*
 * Drives the stitch-regulator foot over its UART link with one statechart: it polls for a foot,
 * initialises it, updates its firmware, and runs sewing or the sensor test. Bus messages, timer
 * ticks, command reports and most calls of the manager become queued events. The transitions act
 * by queueing commands on the first runner with this object as callback, and the command's report
 * queues the next event. Flags such as the requested update sub-mode, the announced mode and the
 * allowed update carry decisions between states, and several are also written directly by the
 * message handlers and the manager's calls.
 */
#include "stitch_regulator/ASL/CASL.h"

#include "io/IOPI/IIOPointMGR.h"
#include "io/IOPI/IUartDevice.h"
#include "parameters/PARI/CParameter.h"
#include "parameters/PARI/CVariant.h"
#include "persistence/PLAI/IPersistenceMGR.h"
#include "platform/oxf/OMLeafState.h"
#include "platform/oxf/OMOrState.h"
#include "runtime/SYMI/CStepToken.h"
#include "runtime/SYMI/ERunModes.h"
#include "serialisation/TCSI/assertionFailed.h"
#include "stitch_regulator/ASL/ASLEvents.h"
#include "stitch_regulator/ASL/ASLTraceZone.h"
#include "stitch_regulator/ASL/CASLMsgBusClient.h"
#include "stitch_regulator/ASL/CAckCommands.h"
#include "stitch_regulator/ASL/CAslConfigurations.h"
#include "stitch_regulator/ASL/CCommandRunner.h"
#include "stitch_regulator/ASL/CDownload.h"
#include "stitch_regulator/ASL/CGetIdentityText.h"
#include "stitch_regulator/ASL/CGetResolution.h"
#include "stitch_regulator/ASL/CGetSensorData.h"
#include "stitch_regulator/ASL/CGetServiceInfo.h"
#include "stitch_regulator/ASL/CInitZltFoot.h"
#include "stitch_regulator/ASL/CMode.h"
#include "stitch_regulator/ASL/CPageCommands.h"
#include "stitch_regulator/ASL/CPositionNotification.h"
#include "stitch_regulator/ASL/CSewWithZlt.h"
#include "stitch_regulator/ASL/CStopMeasurement.h"
#include "stitch_regulator/ASL/CTestZltSensor.h"
#include "stitch_regulator/ASL/CUartDeviceCB.h"
#include "stitch_regulator/ASL/CUpdateTable.h"
#include "stitch_regulator/ASL/CZLTReader.h"
#include "stitch_regulator/ASL/CZLTWriter.h"
#include "stitch_regulator/ASL/CZltQueries.h"
#include "stitch_regulator/ASL/CZltVersions.h"

#include <atomic>
#include <utility>

namespace ASL
{

namespace
{

// What happens only once in the process: the first availability report and the first opening
// of the foot's UART point.
std::atomic<bool> s_availabilityReported{false};
std::atomic<bool> s_linkOpened{false};

} // namespace

// Puts both process-wide flags back, so that the next controller reports availability and opens
// the UART point as the first one did.
void CASL::forgetProcessState()
{
    s_availabilityReported.store(false);
    s_linkOpened.store(false);
}

CASL::CASL(CMode* mode, OMThread* thread) : m_mode(mode)
{
    TCSI_ASSERT(thread != nullptr);
    TCSI_ASSERT(mode != nullptr);
    // Owned by the manager: reaching the final state does not delete it.
    setShouldDelete(false);
    // Must come before createParts(), which reads the thread back to hand it to the runners, the
    // reader, the writer and the larger jobs.
    OMReactive::setThread(thread);
    // The handlers reach the parts through this object when they run, so the statechart can be
    // built before the parts exist.
    buildStates();
    createParts();
}

CASL::~CASL()
{
    // No callback of the device reaches the link once it goes.
    if (m_uartDevice != nullptr)
        m_uartDevice->setUartDeviceCB(nullptr);
    // The timer stops first, so that no tick queues an event after the pending ones are cancelled.
    stopTimer();
    cancelEvents();
}

// Builds the parts from the bottom up: commands take references to the reader and writer, and the
// larger jobs get plain pointers to the commands. This object keeps the ownership, so a part must
// not be replaced once another one holds its pointer.
void CASL::createParts()
{
    OMThread* thread = OMReactive::getThread();
    // The controller queues its own jobs on the first runner. The download, initialisation,
    // sewing, sensor test and service information are given the second one, so a job in progress
    // does not share a queue with the commands it runs.
    m_runner1 = std::make_unique<CCommandRunner>(thread);
    m_runner2 = std::make_unique<CCommandRunner>(thread);
    m_configuration = std::make_unique<CAslConfigurations>();
    m_busClient = std::make_unique<CASLMsgBusClient>(m_configuration.get(), thread);
    m_reader = std::make_unique<CZLTReader>(thread);
    m_writer = std::make_unique<CZLTWriter>(thread);
    m_uartCB = std::make_unique<CUartDeviceCB>(*m_reader, *m_writer);
    // One record is shared by the identity, resolution and sensor commands and by the jobs that
    // need it; sendRange() reads the resolution from it.
    m_versions = std::make_unique<CZltVersions>();

    CZLTReader& r = *m_reader;
    CZLTWriter& w = *m_writer;
    m_startApplication = std::make_unique<CStartApplication>(r, w);
    m_startMeasurement = std::make_unique<CStartMeasurement>(r, w);
    m_getMode = std::make_unique<CGetMode>(r, w);
    m_getVersion = std::make_unique<CGetVersion>(r, w);
    m_getPageSize = std::make_unique<CGetPageSize>(r, w);
    m_command = std::make_unique<CCommand>(r, w);
    m_resolutionX = std::make_unique<CGetResolutionX>(r, w);
    m_resolutionY = std::make_unique<CGetResolutionY>(r, w);
    m_surfaceQuality = std::make_unique<CGetSurfaceQuality>(r, w);
    m_getXYData = std::make_unique<CGetXYData>(r, w);
    m_fillBuffer = std::make_unique<CFillBuffer>(r, w);
    m_readProgramMemory = std::make_unique<CReadProgrammMemory>(r, w);
    m_pageWrite = std::make_unique<CPageWrite>(r, w);
    m_setLed = std::make_unique<CSetLed>(r, w);
    m_getLed = std::make_unique<CGetLed>(r, w);
    m_serialNumber = std::make_unique<CGetSerialNumber>(r, w);
    m_productionDate = std::make_unique<CGetProductionDate>(r, w);
    m_chassisNumber = std::make_unique<CGetChassisNumber>(r, w);
    m_setAddress = std::make_unique<CSetAddress>(r, w);
    m_startBootloader = std::make_unique<CStartBootloaderMode>(r, w);
    for (CGetIdentityText* command :
         std::initializer_list<CGetIdentityText*>{m_getVersion.get(), m_serialNumber.get(),
                                                  m_productionDate.get(), m_chassisNumber.get()})
        command->setVersions(m_versions.get());
    m_resolutionX->setVersions(m_versions.get());
    m_resolutionY->setVersions(m_versions.get());
    m_stopMeasurement = std::make_unique<CStopMeasurement>(thread, r, w);

    m_sensorData = std::make_unique<CGetSensorData>(r, w);
    m_sensorData->setVersions(m_versions.get());
    m_positions[0] = std::make_unique<CPositionNotification>(m_sensorData.get(), 0,
                                                             CPositionNotification::NEEDLE_UP);
    m_positions[1] = std::make_unique<CPositionNotification>(
        m_sensorData.get(), 1, CPositionNotification::NEEDLE_UP_FABRIC);
    m_positions[2] = std::make_unique<CPositionNotification>(m_sensorData.get(), 2,
                                                             CPositionNotification::NEEDLE_DOWN);

    m_download = std::make_unique<CDownload>(thread, m_versions.get(), r, w);
    m_download->setModeCommand(m_getMode.get());
    m_download->setVersionCommand(m_getVersion.get());
    m_download->setCommandRunner(m_runner2.get());
    m_download->setPageSizeCommand(m_getPageSize.get());
    m_download->setEraseCommand(m_command.get());
    m_download->setReadBackCommand(m_readProgramMemory.get());
    m_download->setFillCommand(m_fillBuffer.get());
    m_download->setPageWriteCommand(m_pageWrite.get());
    m_download->setStartCommand(m_startApplication.get());
    m_download->setAddressCommand(m_setAddress.get());
    m_download->setBootloaderCommand(m_startBootloader.get());
    m_download->setConfiguration(m_configuration.get());

    m_initZltFoot = std::make_unique<CInitZltFoot>(thread, r, w);
    m_initZltFoot->setModeCommand(m_getMode.get());
    m_initZltFoot->setStartCommand(m_startApplication.get());
    m_initZltFoot->setCommandRunner(m_runner2.get());
    m_initZltFoot->setVersionCommand(m_getVersion.get());
    m_initZltFoot->setResolutionXCommand(m_resolutionX.get());
    m_initZltFoot->setResolutionYCommand(m_resolutionY.get());
    m_initZltFoot->setConfiguration(m_configuration.get());
    m_initZltFoot->setVersions(m_versions.get());
    m_initZltFoot->setDownload(m_download.get());

    m_sewWithZlt = std::make_unique<CSewWithZlt>(thread, r, w);
    m_sewWithZlt->setStartMeasurement(m_startMeasurement.get());
    m_sewWithZlt->setSensorData(m_sensorData.get());
    m_sewWithZlt->setStopMeasurement(m_stopMeasurement.get());
    m_sewWithZlt->setCommandRunner(m_runner2.get());

    m_sensorTest = std::make_unique<CTestZltSensor>(thread, r, w);
    m_sensorTest->setCommandRunner(m_runner2.get());
    m_sensorTest->setGetXYData(m_getXYData.get());
    m_sensorTest->setSetLed(m_setLed.get());
    m_sensorTest->setConfiguration(m_configuration.get());
    m_sensorTest->setGetLed(m_getLed.get());
    m_sensorTest->setVersions(m_versions.get());

    m_serviceInfo = std::make_unique<CGetServiceInfo>(thread, r, w);
    m_serviceInfo->setVersionCommand(m_getVersion.get());
    m_serviceInfo->setSerialNumberCommand(m_serialNumber.get());
    m_serviceInfo->setProductionDateCommand(m_productionDate.get());
    m_serviceInfo->setChassisNumberCommand(m_chassisNumber.get());
    m_serviceInfo->setCommandRunner(m_runner2.get());

    // The configuration had to exist before the parts that take it, so its own pointers are set
    // late. The constructor has finished this before readConfiguration() can load the object.
    m_configuration->setResolutionX(m_resolutionX.get());
    m_configuration->setResolutionY(m_resolutionY.get());
    m_configuration->setSensorData(m_sensorData.get());
    m_configuration->setSewWithZlt(m_sewWithZlt.get());
    m_configuration->setSensorTest(m_sensorTest.get());

    m_busClient->setSensorData(m_sensorData.get());
    m_busClient->setSewWithZlt(m_sewWithZlt.get());
    m_busClient->setController(this);
    m_busClient->setSensorTest(m_sensorTest.get());
    m_mode->setBusClient(m_busClient.get());
}

// Declares the states first and their reactions after, because the transitions refer to their
// targets. An event is offered to the innermost active state before its parents, so a handler on
// an outer state is the fallback for what the inner ones leave. A handler that returns false
// declines the event.
void CASL::buildStates()
{
    OMOrState& working = root().orState("CASL_working");
    OMOrState& checkAvailability = working.orState("CASL_checkAvailability");
    OMLeafState& notStarted = checkAvailability.leaf("CASL_applicationIsNotStarted");
    OMLeafState& checkAction = checkAvailability.leaf("CASL_checkAction");
    OMOrState& started = checkAvailability.orState("CASL_applicationIsStarted");
    OMLeafState& idle = started.leaf("CASL_applicationIsStarted_idle");
    OMLeafState& checking = started.leaf("CASL_checkingAvailability");
    OMLeafState& sewingRequested = started.leaf("CASL_zltSewingRequested");
    OMOrState& initializing = working.orState("CASL_initializing");
    initializing.leaf("CASL_gettingInfo");
    OMOrState& sewing = working.orState("CASL_sewingWithZlt");
    OMLeafState& running = sewing.leaf("CASL_running");
    OMLeafState& stopping = sewing.leaf("CASL_stopping");
    OMOrState& testing = working.orState("CASL_testingZLTSensor");
    OMLeafState& testRunning = testing.leaf("CASL_testingZLTSensor_running");
    OMLeafState& testStopping = testing.leaf("CASL_testingZLTSensor_stopping");
    OMOrState& updateMode = working.orState("CASL_UpdatMode");
    OMLeafState& state188 = updateMode.leaf("CASL_state_188");
    OMLeafState& state187 = updateMode.leaf("CASL_state_187");
    OMLeafState& updateInit = updateMode.leaf("CASL_init");
    OMLeafState& updateIdle = updateMode.leaf("CASL_idle");
    OMLeafState& downloading = updateMode.leaf("CASL_downloadingUpdateZLTSoftware");
    OMLeafState& startMode = working.leaf("CASL_startMode");
    OMLeafState& startMode2 = working.leaf("CASL_startMode2");
    OMLeafState& serviceDownload = working.leaf("CASL_serviceDownload");
    OMFinalState& terminationPrepared = root().finalState("CASL_terminationPrepared");
    static_cast<void>(stopping);
    static_cast<void>(testStopping);

    // ---- CASL_working ----
    working.onEntry([this] { openFootLink(); });
    // A start request that no inner state takes, for instance while the foot is being initialised,
    // is answered with a sew result here instead of being dropped.
    working.on<evASLStartSewing>([this] { sendSewResult(); });
    // Fallback for states that neither serve nor defer an update: the answer is busy when a foot
    // is known, and no foot otherwise.
    working.on<evASLDoServiceDownload>([this] {
        answerServiceDownload(m_footAvailable ? ASLI::CMsgASLFirmwareUpdateResult::eBusy
                                              : ASLI::CMsgASLFirmwareUpdateResult::eNoFoot);
    });
    // No inner state handles this event, so termination works from wherever the working state
    // stands.
    working.on<evASLDoPrepareTerminate>(terminationPrepared, [this](evASLDoPrepareTerminate& e) {
        prepareTerminateParts(e.getToken());
    });

    // ---- CASL_checkAvailability ----
    const auto initialise = [this] {
        runInitZltFoot();
        stopTimer();
    };
    // An answer to the mode query leads to initialisation whatever its letter, except in
    // CASL_checkingAvailability and CASL_zltSewingRequested, whose own handlers look at the
    // letter.
    checkAvailability.on<evASLModeIs>(initializing, initialise);

    notStarted.onEntry([this] {
        startTimer(m_pollPeriodMs);
        // Reads and clears the mark in one step, so a request deferred during an initialisation
        // that found no foot is answered once.
        if (std::exchange(m_serviceDownloadPending, false))
            answerServiceDownload(ASLI::CMsgASLFirmwareUpdateResult::eNoFoot);
    });
    notStarted.on<evASLTimeElapsed>([this] { runGetMode(); });
    // A timeout stays in this state and the polling goes on, while a failed query is taken as a
    // foot worth initialising.
    notStarted.on<evASLCommandTimeout>([this] { setFootAvailable(false); });
    notStarted.on<evASLCommandFailed>(initializing, initialise);
    notStarted.on<evASLStartSewing>([this] {
        sendSewResult();
        showCheckFootMessage();
    });
    notStarted.on<evASLTestZltSensor>([this] { showCheckFootMessage(); });
    notStarted.on<evASLDoEnterStitchRegulatorMode>([this] { showCheckFootMessage(); });
    notStarted.on<evASLStartZLTTest>([this] { showCheckFootMessage(); });

    // Here the event comes from the answered remove-foot box and leads back to polling; despite
    // its name it starts no download.
    checkAction.on<evASLdoStartDownload>(notStarted);
    checkAction.onEntry([this] {
        if (std::exchange(m_serviceDownloadPending, false))
            answerServiceDownload(ASLI::CMsgASLFirmwareUpdateResult::eBusy);
    });

    // A firmware update of the service program, where the foot runs its application and waits.
    const auto serveDownload = [this, &serviceDownload] {
        // The image is chosen before the transition, so a request without a usable file is
        // answered and the current state stays active.
        if (chooseServiceImage())
            transitionTo(serviceDownload);
        else
            answerServiceDownload(ASLI::CMsgASLFirmwareUpdateResult::eNoImage);
    };
    // Remembers the request while a command is under way. The next state that can deal with it
    // clears the mark and either serves the request or answers it.
    const auto deferDownload = [this] { m_serviceDownloadPending = true; };

    idle.onEntry([this] {
        startTimer(m_idlePollPeriodMs);
        // The deferred request is queued again rather than served in the entry action, so this
        // state's ordinary handler checks the image and makes the transition.
        if (std::exchange(m_serviceDownloadPending, false))
            post(new evASLDoServiceDownload);
    });
    idle.on<evASLDoServiceDownload>(serveDownload);
    checking.on<evASLDoServiceDownload>(deferDownload);
    // The ticks stop while the foot is being checked, sews or is tested; the next entry into a
    // polling state starts them again.
    idle.onExit([this] { stopTimer(); });
    idle.on<evASLTimeElapsed>(checking, [this] { runGetMode(); });
    // The switch-off setting (flag 0 off, flag 1 on) is made before the sewing command is queued,
    // so that the run begins with it in place.
    idle.on<evASLStartSewing>(running, [this](evASLStartSewing& e) {
        setSwitchOffEnabled(e.flag != 0);
        runSewing();
        lockSystemMode(true);
    });
    idle.on<evASLTestZltSensor>(testRunning,
                                [this](evASLTestZltSensor& e) { startSensorTest(e.getToken()); });

    // With 'a' the foot still runs its application: the chart returns to idle and asks the mode
    // object for the mode, which can bring a sensor test back to life through
    // modeIsTestZltSensor(). Another letter means the foot must be initialised again.
    checking.on<evASLModeIs>([this, &idle, &initializing](evASLModeIs& e) {
        if (e.mode == 'a')
            transitionTo(idle, [this] { m_mode->getMode(this); });
        else
            transitionTo(initializing, [this] { runInitZltFoot(); });
    });
    checking.on<evASLCommandFailed>(initializing, [this] { runInitZltFoot(); });
    checking.on<evASLCommandTimeout>(initializing, [this] { runInitZltFoot(); });
    // A start that comes during the check is not refused: its flag is stored now, and the sewing
    // waits for the foot's answer in the next state.
    checking.on<evASLStartSewing>(
        sewingRequested, [this](evASLStartSewing& e) { setSwitchOffEnabled(e.flag != 0); });

    // Settles the waiting start. If a start with flag 1 came during the check and the foot now
    // answers 'a', sewing runs with switch-off enabled; if it answers 'p', the request gets its
    // sew result and the foot is initialised.
    sewingRequested.on<evASLModeIs>([this, &running, &initializing](evASLModeIs& e) {
        if (e.mode == 'a')
        {
            transitionTo(running, [this] {
                runSewing();
                lockSystemMode(true);
            });
        }
        else
        {
            transitionTo(initializing, [this] {
                sendSewResult();
                runInitZltFoot();
            });
        }
    });
    // The waiting request is answered before initialisation begins, as the later states no longer
    // know that one is pending.
    const auto refuseAndInitialise = [this] {
        sendSewResult();
        runInitZltFoot();
    };
    sewingRequested.on<evASLCommandFailed>(initializing, refuseAndInitialise);
    sewingRequested.on<evASLCommandTimeout>(initializing, refuseAndInitialise);
    // The mode query is still running, so the stop goes back to the state that takes its answer as
    // an ordinary check.
    sewingRequested.on<evASLStopSewing>(checking, [this] { sendSewResult(); });

    // ---- CASL_initializing ----
    initializing.on<evASLDoServiceDownload>(deferDownload);
    // The application runs, so the mark of a completed download has done its work. The state is
    // entered again to read the service information, and the evASLCommandDone that follows leads
    // to the started states.
    initializing.on<evASLApplicationStarted>(initializing, [this] {
        m_downloadCompleted = false;
        setFootAvailable(true);
        runGetServiceInfo();
    });
    initializing.on<evASLCommandDone>(started, [this] { m_updateModeRequested = false; });
    // A failed initialisation counts as no foot. setFootAvailable(false) also allows automatic
    // updates again, so the next foot gets its chance.
    initializing.on<evASLCommandFailed>(notStarted, [this] {
        m_downloadCompleted = false;
        setFootAvailable(false);
    });
    // There are three outcomes: straight after a completed download the update is barred and the
    // remove-foot box appears; with updates allowed the update states begin; with updates barred
    // just the box appears. The mark is cleared as it is read, so it counts for one
    // initialisation.
    initializing.on<evASLDownloadIsNecessary>([this, &updateMode, &checkAction] {
        // The foot still asks for the image it was just given: another download would end the
        // same way, so the update counts as failed.
        if (std::exchange(m_downloadCompleted, false))
        {
            // Updates stay barred until setFootAvailable(false) reports the foot gone, which keeps
            // the same foot from being updated over and over.
            transitionTo(checkAction, [this] {
                m_updateAllowed = false;
                showRemoveFootMessage();
            });
        }
        else if (m_updateAllowed)
            transitionTo(updateMode, [this] { setFootAvailable(true); });
        else
            transitionTo(checkAction, [this] { showRemoveFootMessage(); });
    });

    // ---- CASL_sewingWithZlt ----
    running.on<evASLStopSewing>(stopping, [this] { stopSewing(); });
    // The lock taken when the run began is released together with the answer, however the run
    // ended.
    const auto sewingEnded = [this] {
        sendSewResult();
        lockSystemMode(false);
    };
    // Registered on the parent, these three cover CASL_running and CASL_stopping alike, so a run
    // that ends by itself is treated like one that was stopped.
    sewing.on<evASLCommandDone>(started, sewingEnded);
    sewing.on<evASLCommandFailed>(started, sewingEnded);
    sewing.on<evASLCommandTimeout>(started, sewingEnded);

    // ---- CASL_testingZLTSensor ----
    testRunning.on<evASLDoPrepareModeChange>(
        testStopping, [this](evASLDoPrepareModeChange& e) { stopSensorTest(e.getToken()); });
    testRunning.on<evASLStartZLTTest>([this] { m_sensorTest->startTest(); });
    // Covers both substates, whether the test ended by itself or after stopSensorTest().
    testing.on<evASLCommandDone>(started);
    testing.on<evASLCommandFailed>(started, [this] { showCheckFootMessage(); });

    // ---- CASL_UpdatMode ----
    updateMode.onExit([this] { m_modeChangeRequested = false; });
    // The completed mark is set just for CASL_downloadingUpdateZLTSoftware. If the update sub-mode
    // was requested, the mode change back is awaited before the foot is initialised; otherwise
    // initialisation starts at once.
    updateMode.on<evASLCommandDone>([this, &startMode, &initializing, &downloading] {
        if (downloading.isActive())
            m_downloadCompleted = true;
        if (m_updateModeRequested)
        {
            transitionTo(startMode, [this] {
                // The exit action of CASL_UpdatMode has just cleared this flag; the transition
                // action runs after it and sets the flag again for the change that follows the
                // unlock.
                m_modeChangeRequested = true;
                static_cast<void>(m_unlockSender.send());
                m_updateModeRequested = false;
            });
        }
        else
            transitionTo(initializing, [this] { runInitZltFoot(); });
    });
    // Both branches bar further automatic updates. They differ in the way back: with the sub-mode
    // requested, polling resumes after the mode change, otherwise at once.
    updateMode.on<evASLDownloadFailed>([this, &startMode2, &notStarted] {
        if (m_updateModeRequested)
        {
            transitionTo(startMode2, [this] {
                m_updateAllowed = false;
                m_modeChangeRequested = true;
                unlockAndReturnToPreviousMode();
                m_updateModeRequested = false;
            });
        }
        else
            transitionTo(notStarted, [this] { m_updateAllowed = false; });
    });

    // The two completion transitions are decided on entry; their actions run before the
    // transition, as a transition asked for by an entry action carries none.
    state188.onEntry([this, &updateInit, &state187] {
        startTimer(m_pollPeriodMs);
        // The order of the cases matters. A sub-mode already requested lets initialisation go on
        // at once; a mode both started and announced allows the request now; otherwise the state
        // stays and waits for the event that is still to come.
        if (m_updateModeRequested)
        {
            runInitZltFoot();
            transitionTo(updateInit);
        }
        else if (m_startRequested && m_modeAnnounced)
        {
            if (m_serviceModeActive || m_regulatorModeActive)
                requestUpdateSubMode();
            transitionTo(state187);
        }
        // A service update asked for while the initialisation ran is served here, where the
        // foot waits for its update sub-mode, instead of when the controller is next idle.
        else if (std::exchange(m_serviceDownloadPending, false))
            post(new evASLDoServiceDownload);
    });
    state188.onExit([this] { stopTimer(); });
    state188.on<evASLDoServiceDownload>(serveDownload);
    // The foot is queried while the state waits, so one that is pulled off shows up as a timeout
    // and ends the update through CASL_idle.
    state188.on<evASLTimeElapsed>([this] { runGetMode(); });
    // In the service run mode an answering foot stands in for the start call; otherwise the event
    // is declined and the wait goes on.
    state188.on<evASLModeIs>([this] {
        if (!m_serviceModeActive || m_runMode != SYMI::Service)
            return false;
        post(new evASLDoStart);
        return true;
    });
    // The machine controller refuses a request while its own change runs: the start call of
    // a new mode may come before the mode is announced, and then the announcement starts.
    state188.on<evASLDoStart>([this, &state187] {
        // Suppose start() comes before the announcement: this handler declines, but start() has
        // set m_startRequested, so the later evASLSystemModeChanged makes the request. In the
        // other order m_modeAnnounced is already true and the request is made here. Either way it
        // goes out once, because the state is left.
        if ((!m_serviceModeActive && !m_regulatorModeActive) || !m_modeAnnounced)
            return false;
        transitionTo(state187, [this] { requestUpdateSubMode(); });
        return true;
    });
    state188.on<evASLSystemModeChanged>([this, &state187] {
        if ((!m_serviceModeActive && !m_regulatorModeActive) || !m_startRequested)
            return false;
        transitionTo(state187, [this] { requestUpdateSubMode(); });
        return true;
    });
    state188.on<evASLCommandFailed>(updateIdle);
    state188.on<evASLCommandTimeout>(updateIdle);

    // Sent by the mode-changed message handler once the sub-mode has been reached and the system
    // mode locked.
    state187.on<evASLdoStartDownload>(updateInit, [this] { runInitZltFoot(); });

    updateInit.on<evASLDownloadIsNecessary>(downloading, [this] { runDownload(); });
    // A foot whose resolution query failed is still given new firmware; another failure ends the
    // update.
    updateInit.on<evASLCommandFailed>([this, &downloading, &updateIdle] {
        if (m_initZltFoot->hasResolutionFailed())
            transitionTo(downloading, [this] { runDownload(); });
        else
            transitionTo(updateIdle);
    });
    updateInit.on<evASLCommandTimeout>(updateIdle);
    // The foot already runs a current application: ends as a completed update.
    updateInit.on<evASLApplicationStarted>(downloading, [this] { post(new evASLCommandDone); });

    // Nothing waits in this state: its entry queues the failure that the parent state turns into
    // the way out.
    updateIdle.onEntry([this] { post(new evASLDownloadFailed); });

    downloading.on<evASLCommandTimeout>([this] { post(new evASLDownloadFailed); });
    // Unlike a timeout, a failure asks the user first. The answer 0 to the box ends the update as
    // failed, and 1 goes back through CASL_init for another try.
    downloading.on<evASLCommandFailed>([this] { showUpdateFailedMessage(); });
    downloading.on<evASLdoStartDownload>(updateInit, [this] { runInitZltFoot(); });

    // The unlock was sent on the way into CASL_startMode. Just the record is brought into line
    // here, so that a later lockSystemMode(true) sends its message again.
    startMode.on<evASLSystemModeChanged>(initializing, [this] {
        m_systemModeLocked = false;
        runInitZltFoot();
    });
    // unlockAndReturnToPreviousMode() has already cleared the lock record on this path, so polling
    // can simply resume.
    startMode2.on<evASLSystemModeChanged>(notStarted);

    // ---- CASL_serviceDownload ----
    serviceDownload.onEntry([this] {
        // The mode is locked before the download is queued, and the handlers for its end release
        // the lock before they initialise the foot.
        lockSystemMode(true);
        runDownload();
    });
    serviceDownload.on<evASLCommandDone>(initializing, [this] {
        // An initialisation that still asks for a download ends as a failed update.
        m_downloadCompleted = true;
        lockSystemMode(false);
        // Answering makes room for the next service request; one that comes during the following
        // initialisation is deferred, not refused.
        answerServiceDownload(ASLI::CMsgASLFirmwareUpdateResult::eUpdated);
        runInitZltFoot();
    });
    const auto serviceDownloadFailed = [this] {
        lockSystemMode(false);
        // A refused image empties the table; the automatic update reads it whole again.
        static_cast<void>(m_download->readUpdateTable());
        answerServiceDownload(ASLI::CMsgASLFirmwareUpdateResult::eFailed);
        runInitZltFoot();
    };
    serviceDownload.on<evASLCommandFailed>(initializing, serviceDownloadFailed);
    serviceDownload.on<evASLCommandTimeout>(initializing, serviceDownloadFailed);
}

// Queues the event and returns before it is handled, so it can be called from within a handler or
// a command's report without nesting transitions.
void CASL::post(OMEvent* event)
{
    // Once terminated the statechart takes nothing more; before, a refusal is a broken invariant.
    if (!OMReactive::send(event))
        TCSI_ASSERT_TEXT(isTerminated(), "CASL's queue refused an event");
}

// ---- the manager's calls ----

bool CASL::resolveRelations()
{
    bool resolved = m_busClient->resolveRelations();
    if (!resolved)
        traceError("CASL: the message bus is missing");
    // The call stands to the left of && so that each position resolves its relations even when an
    // earlier part has failed.
    for (auto& position : m_positions)
        resolved = position->resolveRelations() && resolved;
    // Both results are taken before they are combined; a chained && would skip the writer when the
    // reader fails.
    const bool reader = m_reader->connectUartDevice();
    const bool writer = m_writer->connectUartDevice();
    IOPI::IIOPointMGR* points = IOPI::IIOPointMGR::getInstance();
    resolved = resolved && reader && writer && points != nullptr;
    if (points != nullptr)
        m_uartDevice = IOPI::IUartDevice::castFrom(points->getIOPoint(UART_POINT));
    // Without the device the call fails whatever else was resolved, because openFootLink() asserts
    // that it is there.
    if (m_uartDevice == nullptr)
    {
        traceError(std::string("CASL: the I/O point \"") + UART_POINT +
                   "\" is missing or is no UART device");
        return false;
    }
    return resolved;
}

bool CASL::readConfiguration()
{
    PLAI::IPersistenceMGR* persistence = PLAI::IPersistenceMGR::getInstance();
    const bool read = persistence != nullptr && persistence->loadObject(m_configuration.get());
    std::string error;
    // The check is told whether the load succeeded and has the last word, so a failed load does
    // not by itself return false.
    if (!m_configuration->checkConfiguration(read, error))
    {
        traceError(std::string("CASL: ") + CAslConfigurations::CLASS_NAME + " refused: " + error);
        return false;
    }
    // Passed on after the check, so the limit of a refused configuration does not reach the
    // reader.
    m_reader->setStreamErrorRetryLimit(m_configuration->getOnStreamErrorRetryCounterMax());
    // A table that cannot be read proposes no update; the download says why.
    static_cast<void>(m_download->readUpdateTable());
    return true;
}

void CASL::initialize(const SYMI::CStepTokenPtr& token)
{
    // Until a foot has told its identity the machine knows none: the screens that show it find
    // the empty texts from the start.
    m_versions->reset();
    // The parts start before this object's own statechart, whose entry opens the foot link they
    // work on.
    m_busClient->initialize(token);
    m_runner1->start(token);
    m_runner2->start(token);
    m_reader->start(token);
    m_writer->start(token);
    m_stopMeasurement->start(token);
    m_initZltFoot->start(token);
    m_download->start(token);
    m_sewWithZlt->start(token);
    m_sensorTest->start(token);
    m_serviceInfo->start(token);
    // Entering the first states runs openFootLink(), so resolveRelations() must have found the
    // device by now. A failed start fails the step, if there is a token to carry it.
    if (!startBehavior() && !token.isNull())
        token.get()->fail();
    // The first query goes out at once instead of after the first poll period.
    runGetMode();
}

void CASL::start()
{
    if (m_regulatorModeActive)
        m_busClient->publishShotMode();
    m_sensorTest->setPublishEnabled(true);
    post(new evASLDoStart);
    // The start is remembered as well as posted: outside CASL_state_188 the event has no handler,
    // and that state reads the flag when it is entered later.
    if (m_serviceModeActive || m_regulatorModeActive)
        m_startRequested = true;
}

void CASL::prepareModeChange(const SYMI::CStepTokenPtr& token)
{
    if (m_regulatorModeActive)
    {
        for (auto& position : m_positions)
            position->unregisterWindow();
    }
    // The event carries the token to a running sensor test, which gets it through
    // stopSensorTest().
    post(new evASLDoPrepareModeChange(token));
    m_busClient->leaveMode(token);
    m_sensorTest->setPublishEnabled(false);
    // A start or announcement of the old mode must not count for the next one, or CASL_state_188
    // would ask for the update sub-mode too early.
    m_startRequested = false;
    m_modeAnnounced = false;
}

void CASL::prepareTerminate(const SYMI::CStepTokenPtr& token)
{
    // The parts are not stopped here but in prepareTerminateParts(), once the statechart reaches
    // this event behind those queued before it.
    post(new evASLDoPrepareTerminate(token));
}

void CASL::enterStitchRegulatorMode(const SYMI::CStepTokenPtr& token)
{
    // The flag also decides whether prepareModeChange() unregisters the windows, so it is set
    // together with their registration.
    m_regulatorModeActive = true;
    for (auto& position : m_positions)
        position->registerWindow();
    post(new evASLDoEnterStitchRegulatorMode(token));
}

void CASL::enterTestZltSensorMode(const SYMI::CStepTokenPtr& token)
{
    post(new evASLTestZltSensor(token));
}

// Replaces a running timer, so each polling state can set its own period without a second series
// of ticks. A refused timer is only traced, and the state then gets no ticks.
void CASL::startTimer(int ms)
{
    stopTimer();
    if (!startPeriodicTimer(static_cast<unsigned>(ms)))
        traceError("CASL: the poll timer of " + std::to_string(ms) + " ms was refused");
}

void CASL::stopTimer()
{
    // The qualified name reaches the base class; without it the method would call itself without
    // end.
    MSGI::CMsgTimer::CMsgTimerReceiver::stopTimer();
}

// ---- the parts' calls ----

void CASL::setSwitchOffEnabled(bool on)
{
    m_sensorData->setSwitchOffEnabled(on);
}

void CASL::stopSewing()
{
    m_sewWithZlt->stopSewing();
}

void CASL::startZltTest()
{
    post(new evASLStartZLTTest);
}

// ---- reports ----

void CASL::applicationStarted()
{
    post(new evASLApplicationStarted);
}

// Like the neighbouring reports this only queues an event, so the transition does not run inside
// the command's own call. The event names no command; the active state decides what has ended.
void CASL::commandDone()
{
    post(new evASLCommandDone);
}

void CASL::commandFailed()
{
    post(new evASLCommandFailed);
}

void CASL::commandTimeout()
{
    post(new evASLCommandTimeout);
}

void CASL::downloadIsNecessary()
{
    post(new evASLDownloadIsNecessary);
}

void CASL::modeIs(char mode)
{
    post(new evASLModeIs(mode));
}

// The page-size command is given to the download and is not queued with this object as callback,
// so a call here breaks an invariant.
void CASL::pageSizeIs(unsigned char /*pageSize*/)
{
    TCSI_FAIL("CASL was told a page size");
}

// An answer from the mode object belongs to no step, so the event goes out with an empty token,
// unlike the one from enterStitchRegulatorMode().
void CASL::modeIsStitchRegulator()
{
    post(new evASLDoEnterStitchRegulatorMode);
}

void CASL::modeIsTestZltSensor()
{
    post(new evASLTestZltSensor);
}

// ---- messages ----

void CASL::receive(const ASLI::CMsgASLSew& message)
{
    // Stored before the command is examined, so that a refusal names the right request. Later
    // messages replace it: after a start with number 7 and a stop with number 8, the result that
    // ends the run carries 8.
    m_sewRequestId = static_cast<int32_t>(message.getSerialNumber());
    switch (message.getCommand())
    {
    case ASLI::CMsgASLSew::eStopSewing:
        post(new evASLStopSewing);
        break;
    case ASLI::CMsgASLSew::eStartSewing:
        post(new evASLStartSewing(0));
        break;
    case ASLI::CMsgASLSew::eStartSewingWithSwitchOff:
        post(new evASLStartSewing(1));
        break;
    case ASLI::CMsgASLSew::eStopSewingWithPresserFootUp:
        // Goes straight to the sewing job and past the statechart, which stays in its state until
        // the run reports its end.
        m_sewWithZlt->stopSewingWithPresserFootUp();
        break;
    default:
        // Any sender may send one: refused, never the end of the process.
        traceError("CASL: CMsgASLSew Command " + std::to_string(message.getCommand()) +
                   " refused, allowed are 0 to 3");
        sendSewResult();
        break;
    }
}

void CASL::receive(const ASLI::CMsgASLFirmwareUpdate& message)
{
    const auto id = static_cast<int32_t>(message.getSerialNumber());
    // One update at a time: a second request is answered at once.
    if (m_serviceDownloadActive)
    {
        static_cast<void>(m_updateResultSender.send(ASLI::CMsgASLFirmwareUpdateResult::eBusy, id));
        return;
    }
    // Stays set until answerServiceDownload() has answered. The number is kept apart from that of
    // the sewing request, so both answers can be open at the same time.
    m_serviceDownloadActive = true;
    m_serviceDownloadId = id;
    post(new evASLDoServiceDownload);
}

void CASL::receive(const MSGI::CMsgTimer& /*message*/)
{
    post(new evASLTimeElapsed);
}

void CASL::receive(const MACI::CMsgMACSystemModeChanged& /*message*/)
{
    m_modeAnnounced = true;
    // An awaited change is consumed here and posts no evASLSystemModeChanged. If the update
    // sub-mode was requested, the mode is locked and CASL_state_187 is told to go on; otherwise
    // just the flag is cleared.
    if (m_modeChangeRequested && m_autoUpdateSubMode)
    {
        m_modeChangeRequested = false;
        if (m_updateModeRequested)
        {
            lockSystemMode(true);
            post(new evASLdoStartDownload);
        }
        return;
    }
    post(new evASLSystemModeChanged);
}

void CASL::receive(const MACI::CMsgMACRequestedSystemModeNotSet& message)
{
    const bool awaited = m_modeChangeRequested && m_autoUpdateSubMode;
    // The refusal of the update sub-mode itself, asked for from another sub-mode: without this
    // the controller would wait for sub-mode 101 for ever.
    const bool updateRefused = m_modeChangeRequested && m_updateModeRequested &&
                               message.getSubMode() == SYMI::ZLTFirmwareAutoUpdate;
    // Refusals that do not concern a change awaited by this controller are ignored.
    if (!awaited && !updateRefused)
        return;
    m_modeChangeRequested = false;
    if (m_updateModeRequested)
    {
        // Cleared before the failure event is handled, so the update states go straight back to
        // polling instead of waiting in CASL_startMode2 for a mode change.
        m_updateModeRequested = false;
        post(new evASLDownloadFailed);
    }
}

void CASL::receive(const UICI::CMsgUICMessageBoxResult& message)
{
    // An id of 0 stands for no box, and the results of other boxes on the bus carry other ids;
    // both are ignored.
    if (m_messageBoxId == 0 || message.getBoxId() != m_messageBoxId)
        return;
    // The remove-foot box has nothing to cancel: either answer goes back to the availability
    // poll (its waiting state takes no evASLDownloadFailed).
    if (message.getResult() == 0 && !m_removeFootBox)
        post(new evASLDownloadFailed);
    else if (message.getResult() == 0 || message.getResult() == 1)
        post(new evASLdoStartDownload);
}

// ---- actions ----

void CASL::openFootLink()
{
    TCSI_ASSERT(m_uartDevice != nullptr);
    // An earlier controller may have left the point active, so it is stopped before it is
    // configured; the result is not needed.
    static_cast<void>(m_uartDevice->deactivate());
    // The exchange lets one call per process open the point; later ones find it open and just
    // configure it.
    if (!s_linkOpened.exchange(true))
        TCSI_ASSERT_TEXT(m_uartDevice->open(), "CASL: the foot's UART point does not open");
    m_uartSettings.setBaudRate(BAUD_RATE);
    static_cast<void>(m_uartDevice->configure(&m_uartSettings));
    // The callback is set before activation, so that the first bytes received already reach the
    // reader.
    TCSI_ASSERT_TEXT(m_uartDevice->setUartDeviceCB(m_uartCB.get()),
                     "CASL: the foot's UART point takes no callback");
    TCSI_ASSERT_TEXT(m_uartDevice->activate(), "CASL: the foot's UART point does not activate");
    TCSI_ASSERT_TEXT(m_reader->isReady(), "CASL: the foot reader is not ready");
    TCSI_ASSERT_TEXT(m_writer->isReady(), "CASL: the foot writer is not ready");
}

void CASL::setFootAvailable(bool available)
{
    // The first report is published even when it says that no foot is there, because the
    // comparisons below would see no change. With a first call of false, false is published here,
    // and the next block finds m_footAvailable already false and publishes nothing more.
    if (!s_availabilityReported.exchange(true))
    {
        publishFootInstalled(available);
        if (available)
            sendRange();
        else
            m_updateAllowed = true;
        m_footAvailable = available;
    }
    if (!available)
    {
        if (m_footAvailable)
        {
            m_footAvailable = false;
            publishFootInstalled(false);
        }
        m_updateAllowed = true;
        return;
    }
    if (!m_footAvailable)
    {
        m_footAvailable = true;
        publishFootInstalled(true);
    }
    // Sent with a positive report even when availability has not changed, as a new initialisation
    // may have read another resolution.
    sendRange();
}

void CASL::publishFootInstalled(bool installed)
{
    m_parameterSender.send(PARI::CParameterPtr(
        new PARI::CParameter(FOOT_INSTALLED_ID, new PARI::CVariant(installed))));
}

void CASL::sendRange()
{
    // A stored resolution of 0 counts as not known and goes out as DEFAULT_RESOLUTION; other
    // values are sent as they are.
    const float resolution = m_versions->getSensorResolutionY();
    static_cast<void>(m_rangeSender.send(m_configuration->getStitchLengthMin(),
                                         m_configuration->getStitchLengthMax(),
                                         resolution == 0.0F ? DEFAULT_RESOLUTION : resolution));
}

void CASL::sendSewResult()
{
    // Refused requests and finished runs are answered with the same value 1; the number ties the
    // answer to its request.
    static_cast<void>(m_sewResultSender.send(1, m_sewRequestId));
}

void CASL::showCheckFootMessage()
{
    // A plain notice: the id of this box is not kept, so its answer has no effect here.
    static_cast<void>(m_boxSender.send(CHECK_FOOT_BOX, m_configuration->getMsgCheckZltFoot()));
}

void CASL::showRemoveFootMessage()
{
    m_messageBoxId = static_cast<int32_t>(
        m_boxSender.send(REMOVE_FOOT_BOX, m_configuration->getMsgRemoveFoot()));
    // The two boxes with an answer share one id field, so the latest box counts, and this mark
    // tells receive() how to read an answer of 0.
    m_removeFootBox = true;
}

void CASL::showUpdateFailedMessage()
{
    m_messageBoxId = static_cast<int32_t>(
        m_boxSender.send(UPDATE_FAILED_BOX, m_configuration->getMsgZltFootUpdateFailed()));
    m_removeFootBox = false;
}

void CASL::lockSystemMode(bool lock)
{
    // Repeated calls with the same value send nothing, so callers need not know whether the lock
    // is already held.
    if (lock == m_systemModeLocked)
        return;
    static_cast<void>(m_lockSender.send(lock));
    m_systemModeLocked = lock;
}

void CASL::unlockAndReturnToPreviousMode()
{
    // Sent without a look at m_systemModeLocked, so the way back is asked for even when the record
    // shows no lock.
    static_cast<void>(m_unlockSender.send());
    m_systemModeLocked = false;
}

void CASL::requestUpdateSubMode()
{
    // Keeps the run mode and changes just the sub-mode. Both flags below are needed: one says that
    // a change is awaited, the other what it is for, and the mode message handlers check them
    // together.
    static_cast<void>(m_changeModeSender.send(m_runMode, SYMI::ZLTFirmwareAutoUpdate));
    m_updateModeRequested = true;
    m_modeChangeRequested = true;
}

void CASL::runGetMode()
{
    // This object is the callback, so the outcome returns as modeIs(), commandFailed() or
    // commandTimeout() and is judged by the state active then.
    m_runner1->addToCmdList(m_getMode.get(), this);
}

void CASL::runGetServiceInfo()
{
    m_runner1->addToCmdList(m_serviceInfo.get(), this);
}

void CASL::runInitZltFoot()
{
    m_runner1->addToCmdList(m_initZltFoot.get(), this);
}

void CASL::runDownload()
{
    m_runner1->addToCmdList(m_download.get(), this);
}

bool CASL::chooseServiceImage()
{
    // Read afresh for each request, as a refused image can leave the table empty. The compatible
    // file is looked for just when there is no update file.
    static_cast<void>(m_download->readUpdateTable());
    CUpdateTable& table = m_download->getUpdateTable();
    return table.findUpdateFile() || table.findCompatibleFile();
}

void CASL::answerServiceDownload(int32_t result)
{
    // Without an open request nothing is sent, so states may call this whenever they cannot serve
    // an update.
    if (!m_serviceDownloadActive)
        return;
    m_serviceDownloadActive = false;
    // Cleared too, so that a request already answered is not served later from its deferred mark.
    m_serviceDownloadPending = false;
    static_cast<void>(m_updateResultSender.send(result, m_serviceDownloadId));
}

void CASL::runSewing()
{
    m_runner1->addToCmdList(m_sewWithZlt.get(), this);
}

void CASL::startSensorTest(const SYMI::CStepTokenPtr& token)
{
    // The bus client takes the token and enters its test mode before the test is queued, so it is
    // in that mode when the test runs.
    m_busClient->enterTestMode(token);
    m_runner1->addToCmdList(m_sensorTest.get(), this);
}

void CASL::stopSensorTest(const SYMI::CStepTokenPtr& token)
{
    m_sensorTest->stopTest(token);
}

void CASL::prepareTerminateParts(const SYMI::CStepTokenPtr& token)
{
    if (m_regulatorModeActive)
    {
        // Apart from this first one, the parts go in the reverse order of initialize(): the jobs
        // end before the writer and reader they use, and the runners follow.
        m_stopMeasurement->prepareTerminate(token);
        m_serviceInfo->prepareTerminate(token);
        m_sensorTest->prepareTerminate(token);
        m_sewWithZlt->prepareTerminate(token);
        m_download->prepareTerminate(token);
        m_initZltFoot->prepareTerminate(token);
        m_writer->prepareTerminate(token);
        m_reader->prepareTerminate(token);
        m_runner2->prepareTerminate(token);
        m_runner1->prepareTerminate(token);
        for (auto& position : m_positions)
            position->unregisterWindow();
        m_busClient->leaveMode(token);
        m_regulatorModeActive = false;
    }
    // The polling ends before the link is closed, in whatever mode the controller terminates.
    stopTimer();
    // Here, unlike in openFootLink(), a failed deactivation is reported, and a missing device
    // counts as a failure too.
    TCSI_ASSERT_TEXT(m_uartDevice != nullptr && m_uartDevice->deactivate(),
                     "CASL: the foot's UART point does not deactivate");
}

} // namespace ASL

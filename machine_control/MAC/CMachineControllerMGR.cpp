/*
 * Builds the parts of the machine controller, hands each boot phase on to them and takes them down
 * again. doCreateSubSystem constructs and links them, the following phases resolve, configure and
 * initialise them, and onSystemInitialized publishes the system values before messaging and the
 * start-up scripts begin. The investigator may go earlier than the rest, in doStart, so later code
 * has to test its pointer. Shutdown takes two steps: doPrepareTerminate lets the started
 * statecharts wind down, then release deletes what is left.
 */
#include "machine_control/MAC/CMachineControllerMGR.h"

#include "machine_control/MAC/CMACAutorunner.h"

#include "machine_control/MAC/CChangeRunModeCB.h"
#include "machine_control/MAC/CMachineObserver.h"
#include "machine_control/MAC/CMaintenanceWatchDog.h"
#include "machine_control/MAC/CMessageBusClient.h"
#include "machine_control/MAC/CRotaryHookConfiguration.h"
#include "machine_control/MAC/CStartupModeInvestigator.h"
#include "parameters/PARI/CParameter.h"
#include "parameters/PARI/CVariant.h"
#include "parameters/PARI/EParameterId.h"
#include "persistence/FSAI/IAbstractFactory.h"
#include "persistence/PLAI/IPersistenceMGR.h"
#include "runtime/MSGI/CPendingMessages.h"
#include "runtime/OSSI/IOSServiceMGR.h"
#include "runtime/SYM/CBootLog.h"
#include "runtime/SYM/CSystemMGR.h"
#include "scripts/CMDI/CCmdExecuter.h"

#include <cmath>
#include <limits>

namespace MAC
{

namespace
{

// A reported size as a 32-bit count of bytes: negative, not-a-number and too large values are
// held at the ends of the range instead of overflowing the conversion.
int32_t toBytes(float bytes)
{
    // Written as a negation because every ordering comparison with not-a-number is false, so that
    // value gives 0 here too.
    if (!(bytes > 0.0f))
        return 0;
    // As a float the limit rounds up to 2147483648, which no longer fits an int32_t; hence >= and
    // not >.
    if (bytes >= static_cast<float>(std::numeric_limits<int32_t>::max()))
        return std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(bytes);
}

} // namespace

void CMachineControllerMGR::create()
{
    auto* manager = new CMachineControllerMGR();
    SYMI::registerThreadOwner(manager);
    MACI::IMachineControllerMGR::setInstance(manager);
}

CMachineControllerMGR::CMachineControllerMGR(CModeController::ISystemManagerPort* port)
    : m_port(port)
{
}

CMachineControllerMGR::~CMachineControllerMGR()
{
    release();
}

CMachineControllerMGR::SSystemParameters
CMachineControllerMGR::systemParameters(const CVersionInfo& version, const std::string& bootloader,
                                        float flashBytes, unsigned ramBytes)
{
    SSystemParameters result;
    // Version 5.3.12 becomes 50312. Minor and build each have two decimal places, so the parts can
    // be read back only while both are below 100.
    result.version = version.getMajor() * 10000 + version.getMinor() * 100 + version.getBuild();
    // Built by appending: the optimiser of the release builds misreads a chain of operator+.
    result.versionText = "V";
    result.versionText.append(std::to_string(version.getMajor()));
    result.versionText.append(".");
    result.versionText.append(std::to_string(version.getMinor()));
    result.versionText.append(".");
    result.versionText.append(std::to_string(version.getBuild()));
    result.bootloader = bootloader;
    // The size is limited before the division: a reported 3000000000 bytes is held at 2147483647
    // and gives 2097151 KB.
    result.flashSizeKB = toBytes(flashBytes) / 1024;
    if (ramBytes == 0)
        ramBytes = 1;
    result.ramSizeKB = static_cast<int32_t>(ramBytes / 1024u);
    return result;
}

void CMachineControllerMGR::doCreateSubSystem()
{
    OMThread* thread = getThread();
    m_calibrate =
        std::make_unique<MACI::CMsgMACSystemDoCalibrate::CMsgMACSystemDoCalibrateSender>();
    m_parameters = std::make_unique<PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender>();
    // The mode controller comes first because the bus client, the investigator and the callback
    // take its pointer. The investigator also needs the bus client's packer, so the bus client and
    // the callback learn of the investigator only through setInvestigator at the end.
    m_modeController = new CModeController(thread, m_port);
    m_busClient = new CMessageBusClient(getName(), m_modeController, thread);
    m_investigator = new CStartupModeInvestigator(thread, m_modeController,
                                                  m_busClient->getOwnSet().getPacker());
    m_observer = new CMachineObserver(thread);
    m_changeRunModeCB = new CChangeRunModeCB(m_modeController);
    m_watchDog = new CMaintenanceWatchDog();
    m_busClient->setInvestigator(m_investigator);
    m_changeRunModeCB->setInvestigator(m_investigator);
}

bool CMachineControllerMGR::doResolveRelations()
{
    m_busClient->resolveRelations();
    m_investigator->resolveRelations();
    m_modeController->resolveRelations();
    m_observer->resolveRelations();
    return true;
}

bool CMachineControllerMGR::doReadConfiguration()
{
    // A set that cannot be loaded still publishes its ids; the parts say what a missing
    // configuration means for them, and none of it stops the boot.
    static_cast<void>(m_busClient->readConfiguration());
    m_modeController->readConfiguration();
    m_observer->readConfiguration();
    static_cast<void>(m_watchDog->load());

    CRotaryHookConfiguration rotaryHook;
    if (PLAI::IPersistenceMGR* persistence = PLAI::IPersistenceMGR::getInstance())
    {
        static_cast<void>(persistence->loadObject(&rotaryHook));
        // Applied whether or not loadObject succeeded, then with whatever values the object holds.
        // Without a persistence manager nothing is applied.
        rotaryHook.apply();
    }
    return true;
}

void CMachineControllerMGR::doInitialize(SYMI::CStepTokenPtr token)
{
    m_modeController->initialize(token);
    m_busClient->initialize(token);
    m_investigator->initialize(token);
    m_observer->initialize(token);
}

void CMachineControllerMGR::onSystemInitialized()
{
    publishSystemParameters();
    MSGI::startMessaging();
    SYM::CBootLog::write(getName(), "messaging started");
    // Runs last, so that message delivery is already switched on for the scripts.
    CMDI::CCmdExecuter::runArchiveScripts(STARTUP_SCRIPTS);
}

void CMachineControllerMGR::publishSystemParameters()
{
    // A version given through setVersion wins over the system manager's. With neither, zeros are
    // published: 0 and "V0.0.0". The presets below likewise give an empty boot loader text and
    // sizes of 0 KB when a service is absent.
    CVersionInfo version("", 0, 0, 0);
    if (m_version)
        version = *m_version;
    else if (SYM::CSystemMGR::hasInstance())
        version = *SYM::CSystemMGR::getInstance()->getVersion();
    std::string bootloader;
    float flashBytes = 0.0f;
    if (FSAI::IAbstractFactory* factory = FSAI::IAbstractFactory::getInstance())
    {
        factory->getBootloaderVersion(bootloader);
        flashBytes = factory->getTotalSpace();
    }
    unsigned ramTotal = 1;
    unsigned ramUsed = 0;
    if (OSSI::IOSServiceMGR::hasInstance())
        OSSI::IOSServiceMGR::getInstance()->getHeapUsage(ramTotal, ramUsed);

    const SSystemParameters values = systemParameters(version, bootloader, flashBytes, ramTotal);
    const auto send = [this](int id, PARI::CVariant* value) {
        m_parameters->send(PARI::CParameterPtr(new PARI::CParameter(id, value)));
    };
    send(PARI::TAV_SW_VERSION, new PARI::CVariant(values.version));
    send(PARI::TAV_SW_VERSION_TEXT, new PARI::CVariant(values.versionText));
    send(PARI::TAV_BOOTLOADER_VERSION, new PARI::CVariant(values.bootloader));
    send(PARI::TAV_FLASH_SIZE_KB, new PARI::CVariant(values.flashSizeKB));
    send(PARI::TAV_RAM_SIZE_KB, new PARI::CVariant(values.ramSizeKB));
}

void CMachineControllerMGR::doCalibrate(SYMI::CStepTokenPtr token)
{
    // The flag tells receivers the phase: false for calibrate, true for post-calibrate, both
    // through the same sender.
    m_calibrate->send(token, false);
}

void CMachineControllerMGR::doPostCalibrate(SYMI::CStepTokenPtr token)
{
    m_calibrate->send(token, true);
}

void CMachineControllerMGR::onEnterRunMode(SYMI::ERunModes runMode, SYMI::ESYMISubModes,
                                           SYMI::CStepTokenPtr)
{
    m_observer->setRunMode(runMode);
}

void CMachineControllerMGR::doStart()
{
    // An investigator that is still busy, or waits for the UI calibration, is kept; a later
    // doStart or release then deletes it.
    if (m_investigator != nullptr && !m_investigator->isUICalibrationPending() &&
        m_investigator->isDone())
        deleteInvestigator();
    m_watchDog->check();
}

void CMachineControllerMGR::doPrepareTerminate(SYMI::CStepTokenPtr token)
{
    // Comes before the early return below, so a running script is stopped even when no parts
    // exist.
    CMACAutorunner::discardRunningScript();
    // Termination may come before every statechart was started (a signal during boot): only
    // the started ones have anything to wind down.
    if (m_modeController == nullptr)
        return;
    if (m_investigator != nullptr && m_investigator->isBehaviorStarted() &&
        !m_investigator->isDone())
        m_investigator->prepareTerminate(token);
    // Needs no null test: the observer and the bus client are created and released together with
    // the mode controller, which was tested above.
    if (m_observer->isBehaviorStarted())
        m_observer->prepareTerminate(token);
    m_busClient->prepareTerminate();
    // The controller leaves for Terminate, which releases its start lock; its copy of the
    // token goes at once.
    if (m_modeController->isBehaviorStarted())
        m_modeController->prepareTerminate(token);
}

void CMachineControllerMGR::doTerminate()
{
    release();
}

MACI::IMachineController* CMachineControllerMGR::getMachineController()
{
    return m_modeController;
}

void CMachineControllerMGR::deleteInvestigator()
{
    // Both users drop their pointer before the object is deleted, so neither can reach it
    // afterwards.
    m_busClient->setInvestigator(nullptr);
    m_changeRunModeCB->setInvestigator(nullptr);
    delete m_investigator;
    m_investigator = nullptr;
}

// Runs from doTerminate and again from the destructor; the pointers are set to null so that the
// second run does nothing. The bus client and the callback hold the mode controller's pointer and
// are therefore deleted before it.
void CMachineControllerMGR::release()
{
    delete m_observer;
    m_observer = nullptr;
    delete m_changeRunModeCB;
    m_changeRunModeCB = nullptr;
    delete m_busClient;
    m_busClient = nullptr;
    delete m_modeController;
    m_modeController = nullptr;
    delete m_watchDog;
    m_watchDog = nullptr;
    if (m_investigator != nullptr)
    {
        delete m_investigator;
        m_investigator = nullptr;
    }
    m_calibrate.reset();
    m_parameters.reset();
}

} // namespace MAC

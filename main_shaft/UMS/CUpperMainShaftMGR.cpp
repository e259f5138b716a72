#include "main_shaft/UMS/CUpperMainShaftMGR.h"

#include "main_shaft/UMS/CCurrentObserver.h"
#include "main_shaft/UMS/CDrive.h"
#include "main_shaft/UMS/CMinTimeManager.h"
#include "main_shaft/UMS/CPositionController.h"
#include "main_shaft/UMS/CSpeedMsgHandler.h"
#include "main_shaft/UMS/CSpeedSensorKR.h"
#include "main_shaft/UMS/CWindowEncoderManager.h"
#include "runtime/SYM/CSystemMGR.h"
#include "serialisation/EXMI/IExmMGR.h"
#include "serialisation/TCSI/assertionFailed.h"

#include <atomic>

namespace UMS
{

namespace
{
std::atomic<CUpperMainShaftMGR*> s_manager{nullptr};
}

void CUpperMainShaftMGR::create()
{
    auto* manager = new CUpperMainShaftMGR();
    SYMI::registerThreadOwner(manager);
    setInstance(manager);
}

void CUpperMainShaftMGR::setInstance(CUpperMainShaftMGR* manager)
{
    TCSI_ASSERT(manager != nullptr);
    CUpperMainShaftMGR* none = nullptr;
    TCSI_ASSERT(s_manager.compare_exchange_strong(none, manager));
    if (SYM::CSystemMGR::hasInstance())
        SYM::CSystemMGR::getInstance()->registerSubSystem(manager);
}

CUpperMainShaftMGR* CUpperMainShaftMGR::getInstance()
{
    return s_manager.load();
}

CUpperMainShaftMGR::CUpperMainShaftMGR() = default;

CUpperMainShaftMGR::~CUpperMainShaftMGR()
{
    release();
    CUpperMainShaftMGR* self = this;
    s_manager.compare_exchange_strong(self, nullptr);
}

void CUpperMainShaftMGR::doCreateSubSystem()
{
    OMThread* thread = getThread();
    m_windowEncoder = std::make_unique<CWindowEncoderManager>(thread);
    m_positionController = std::make_unique<CPositionController>(thread);
    m_drive = std::make_unique<CDrive>(thread);
    m_minTime = std::make_unique<CMinTimeManager>(thread);
    m_speedSensor = std::make_unique<CSpeedSensorKR>(thread);
    m_speedMsgHandler = std::make_unique<CSpeedMsgHandler>(thread);
    // The current observer reads the drive's low-speed state.
    m_currentObserver = std::make_unique<CCurrentObserver>(thread, m_drive.get());
}

bool CUpperMainShaftMGR::doResolveRelations()
{
    m_speedSensor->resolveRelations();
    m_positionController->setManager(m_windowEncoder.get());
    m_positionController->setDrive(m_drive.get());
    m_positionController->setMinTimeManager(m_minTime.get());
    m_drive->setPositionController(m_positionController.get());
    m_minTime->setPositionController(m_positionController.get());
    m_windowEncoder->setMinTimeCB(m_minTime.get());
    m_drive->resolveRelations();
    m_currentObserver->createPowerEvaluator();
    // Declares the dependency on the exception manager.
    static_cast<void>(EXMI::IExmMGR::getInstance());
    return true;
}

bool CUpperMainShaftMGR::doReadConfiguration()
{
    // A configuration that cannot be read is traced by its component, which keeps its defaults.
    static_cast<void>(m_drive->readConfiguration());
    static_cast<void>(m_windowEncoder->readConfiguration());
    static_cast<void>(m_currentObserver->readConfiguration());
    static_cast<void>(m_positionController->readConfiguration());
    return true;
}

void CUpperMainShaftMGR::doInitialize(SYMI::CStepTokenPtr token)
{
    // Each component holds its own copy of the token; the step completes when the last goes. A
    // component that cannot bind a mandatory point fails the step.
    m_speedSensor->initialize(token);
    m_drive->initialize(token);
    m_windowEncoder->doInitialize(token);
    m_positionController->doInitialize(token);
    m_currentObserver->initialize(token);
    // A failed step is a fatal boot error: nothing starts on a window table or points that are
    // not there (the speed measuring needs its window).
    if (token.get() != nullptr && token.get()->isFailed())
        return;
    m_speedSensor->start();
    // A statechart that cannot start stops the program.
    const bool driveStarted = m_drive->startBehavior();
    TCSI_ASSERT(driveStarted);
    const bool controllerStarted = m_positionController->startBehavior();
    TCSI_ASSERT(controllerStarted);
    const bool minTimeStarted = m_minTime->startBehavior();
    TCSI_ASSERT(minTimeStarted);
    m_speedMsgHandler->start();
}

void CUpperMainShaftMGR::doTerminate()
{
    release();
}

void CUpperMainShaftMGR::onFatalError()
{
    if (m_positionController)
        m_positionController->onFatalError();
}

void CUpperMainShaftMGR::release()
{
    // The windows still report to the minimum-time manager while the others go: it must not
    // call the controller deleted first.
    if (m_minTime)
        m_minTime->setPositionController(nullptr);
    m_positionController.reset();
    m_drive.reset();
    m_speedMsgHandler.reset();
    m_currentObserver.reset();
    m_minTime.reset();
    m_speedSensor.reset();
    m_windowEncoder.reset();
}

} // namespace UMS

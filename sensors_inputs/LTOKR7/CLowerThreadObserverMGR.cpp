/*
 * Owns the lower thread observer and hands it each boot phase and run-mode entry, passing the step
 * token along so that the observer decides when the step is complete. doCreateSubSystem must run
 * first, because the later phases and mode entries call through the stored pointer without a
 * check; only doPrepareTerminate copes with there being no observer. The pointer is atomic since
 * other threads fetch it through getLowerThreadObserver while the phases run on the manager's own
 * thread.
 */
#include "sensors_inputs/LTOKR7/CLowerThreadObserverMGR.h"

#include "parameters/PARI/CPublicParamSetPacker.h"
#include "persistence/PLAI/IPersistenceMGR.h"
#include "sensors_inputs/LTOKR7/CLowerThreadObserver.h"

namespace LTOKR7
{

void CLowerThreadObserverMGR::create()
{
    auto* manager = new CLowerThreadObserverMGR();
    SYMI::registerThreadOwner(manager);
    LTOI::ILowerThreadObserverMGR::setInstance(manager);
}

CLowerThreadObserverMGR::CLowerThreadObserverMGR() = default;

CLowerThreadObserverMGR::~CLowerThreadObserverMGR()
{
    // The exchange empties the pointer before the delete, so after doTerminate this deletes null
    // and does nothing.
    delete m_observer.exchange(nullptr);
}

void CLowerThreadObserverMGR::doCreateSubSystem()
{
    // The thread must be set by now, as the observer's constructor treats a null thread as a
    // broken invariant and ties its receivers to this one.
    m_observer.store(new CLowerThreadObserver(getThread()));
    m_parameterSet = std::make_unique<PARI::CPublicParamSetPacker>(getName());
}

bool CLowerThreadObserverMGR::doResolveRelations()
{
    static_cast<void>(PLAI::IPersistenceMGR::getInstance());
    return m_observer.load()->resolveRelations();
}

bool CLowerThreadObserverMGR::doReadConfiguration()
{
    // A set that cannot be loaded is said by the persistence manager; the post-calibration then
    // finds TAV_LOWER_THREAD_BOBBIN_DETECTED without a value and takes the bobbin as recognised.
    static_cast<void>(m_parameterSet->initialize());
    if (PLAI::IPersistenceMGR* persistence = PLAI::IPersistenceMGR::getInstance())
        static_cast<void>(persistence->loadObject(m_observer.load()));
    return true;
}

void CLowerThreadObserverMGR::doInitialize(SYMI::CStepTokenPtr token)
{
    m_observer.load()->initialize(token);
}

void CLowerThreadObserverMGR::doPostCalibrate(SYMI::CStepTokenPtr token)
{
    m_observer.load()->postCalibrate(token);
}

void CLowerThreadObserverMGR::doStart()
{
    m_observer.load()->start();
}

void CLowerThreadObserverMGR::doPrepareTerminate(SYMI::CStepTokenPtr token)
{
    // Without an observer there is no statechart to leave; the token is then let go unused, and
    // nothing is posted.
    if (CLowerThreadObserver* observer = m_observer.load())
        observer->deInitialize(token);
}

void CLowerThreadObserverMGR::doTerminate()
{
    m_parameterSet.reset();
    delete m_observer.exchange(nullptr);
}

void CLowerThreadObserverMGR::doEnterSewingMode(SYMI::CStepTokenPtr token)
{
    m_observer.load()->enterSewingMode(token);
}

void CLowerThreadObserverMGR::doEnterEmbroideryMode(SYMI::CStepTokenPtr token)
{
    m_observer.load()->enterEmbroideryMode(token);
}

void CLowerThreadObserverMGR::doEnterStitchRegulatorMode(SYMI::CStepTokenPtr token)
{
    m_observer.load()->enterZltMode(token);
}

void CLowerThreadObserverMGR::doEnterServiceOrSetupMode(SYMI::ERunModes runMode,
                                                        SYMI::ESYMISubModes subMode,
                                                        SYMI::CStepTokenPtr token)
{
    CLowerThreadObserver* observer = m_observer.load();
    // The run mode matters for UserSewing alone: in Setup it sews, in Service and ProductionTest
    // it locks. UserEmbroidery watches the thread in whichever of these run modes it is entered.
    switch (subMode)
    {
    case SYMI::SensorLowerBobbin:
        observer->enterServiceMode(token);
        break;
    case SYMI::UserSewing:
        if (runMode == SYMI::Service || runMode == SYMI::ProductionTest)
            observer->enterLockedMode(token);
        else
            observer->enterSewingMode(token);
        break;
    case SYMI::UserEmbroidery:
        observer->enterEmbroideryMode(token);
        break;
    default:
        observer->enterLockedMode(token);
        break;
    }
}

void CLowerThreadObserverMGR::onEnterRunMode(SYMI::ERunModes /*runMode*/,
                                             SYMI::ESYMISubModes /*subMode*/,
                                             SYMI::CStepTokenPtr token)
{
    m_observer.load()->enterLockedMode(token);
}

LTOI::ILowerThreadObserver* CLowerThreadObserverMGR::getLowerThreadObserver()
{
    // Null before doCreateSubSystem and again after doTerminate. Holding the pointer does not keep
    // the observer alive, so a caller must not use it past termination.
    return m_observer.load();
}

} // namespace LTOKR7

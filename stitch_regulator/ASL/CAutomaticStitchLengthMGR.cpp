/*
 * Drives the foot-mode statechart and the controller through the subsystem's life, from creation
 * to termination. The phases depend on their order: doCreateSubSystem makes the parts, and the
 * later phases use them without a null check. Step tokens are passed on to both parts, which share
 * the same step. A run-mode entry is translated into flags on the controller first and only then
 * into mode entries on the controller and the statechart.
 */
#include "stitch_regulator/ASL/CAutomaticStitchLengthMGR.h"

#include "parameters/PARI/CPublicParamSetPacker.h"
#include "runtime/SYMI/TManagerInstance.h"
#include "serialisation/TCSI/assertionFailed.h"
#include "stitch_regulator/ASL/CASL.h"
#include "stitch_regulator/ASL/CMode.h"

namespace ASL
{

namespace
{

SYMI::TManagerInstance<CAutomaticStitchLengthMGR> s_instance;

} // namespace

void CAutomaticStitchLengthMGR::create()
{
    auto* manager = new CAutomaticStitchLengthMGR();
    // The manager gets its thread before setInstance makes it known.
    SYMI::registerThreadOwner(manager);
    setInstance(manager);
}

void CAutomaticStitchLengthMGR::setInstance(CAutomaticStitchLengthMGR* manager)
{
    s_instance.set(manager);
}

CAutomaticStitchLengthMGR* CAutomaticStitchLengthMGR::getInstance()
{
    return s_instance.get();
}

CAutomaticStitchLengthMGR::CAutomaticStitchLengthMGR() = default;

CAutomaticStitchLengthMGR::~CAutomaticStitchLengthMGR()
{
    // After doTerminate these pointers are already empty and the resets do nothing; the instance
    // is forgotten only once the parts are gone.
    m_parameterSet.reset();
    m_controller.reset();
    m_mode.reset();
    s_instance.forget(this);
}

void CAutomaticStitchLengthMGR::doCreateSubSystem()
{
    // The statechart has to exist first, since the controller is constructed with a plain pointer
    // to it.
    m_mode = std::make_unique<CMode>(getThread());
    m_controller = std::make_unique<CASL>(m_mode.get(), getThread());
    TCSI_ASSERT_TEXT(m_controller != nullptr, "the stitch-regulator controller was not made");
    m_parameterSet = std::make_unique<PARI::CPublicParamSetPacker>(NAME);
}

bool CAutomaticStitchLengthMGR::doResolveRelations()
{
    return m_controller->resolveRelations();
}

bool CAutomaticStitchLengthMGR::doReadConfiguration()
{
    // A set that cannot be loaded is said by the persistence manager; the set still answers
    // and publishes what it holds.
    static_cast<void>(m_parameterSet->initialize());
    return m_controller->readConfiguration();
}

void CAutomaticStitchLengthMGR::doInitialize(SYMI::CStepTokenPtr token)
{
    m_mode->initialize(token);
    m_controller->initialize(token);
}

void CAutomaticStitchLengthMGR::doStart()
{
    m_controller->start();
}

void CAutomaticStitchLengthMGR::doPrepareModeChange(SYMI::CStepTokenPtr token)
{
    m_controller->prepareModeChange(token);
    m_mode->prepareModeChange(token);
}

void CAutomaticStitchLengthMGR::doPrepareTerminate(SYMI::CStepTokenPtr token)
{
    m_controller->prepareTerminate(token);
    // The statechart is told to leave its current mode before it is told to terminate, so both
    // requests reach it in that order.
    m_mode->prepareModeChange(token);
    m_mode->prepareTerminate(token);
}

void CAutomaticStitchLengthMGR::doTerminate()
{
    m_parameterSet.reset();
    m_mode.reset();
    m_controller.reset();
}

void CAutomaticStitchLengthMGR::doEnterProductionTestMode(SYMI::ESYMISubModes /*subMode*/,
                                                          SYMI::CStepTokenPtr /*token*/)
{
    // The controller keeps the run mode and the flags of the previous entry.
    m_controller->stopTimer();
}

void CAutomaticStitchLengthMGR::onEnterRunMode(SYMI::ERunModes runMode, SYMI::ESYMISubModes subMode,
                                               SYMI::CStepTokenPtr token)
{
    // Both flags are cleared on each entry, so nothing carries over from the previous mode; a
    // sub-mode that does not concern the foot leaves them false and enters neither part.
    m_controller->setRunMode(runMode);
    m_controller->setServiceModeActive(false);
    m_controller->setRegulatorModeActive(false);
    if (subMode == SYMI::SensorZLT)
    {
        m_controller->setServiceModeActive(true);
        m_controller->enterTestZltSensorMode(token);
        m_mode->enterTestZltSensorMode(token);
    }
    else if (subMode == SYMI::StitchRegulatorZLTSewing || subMode == SYMI::StitchRegulatorFreeHand)
    {
        // Stitch regulation in the Service run mode sets both flags, in another run mode only the
        // regulator flag. The flags are set before the controller enters the mode.
        if (runMode == SYMI::Service)
            m_controller->setServiceModeActive(true);
        m_controller->setRegulatorModeActive(true);
        m_controller->enterStitchRegulatorMode(token);
        m_mode->enterStitchRegulatorMode(token);
    }
    // This runs for each sub-mode, so entering a different one also switches the automatic update
    // off again.
    m_controller->setAutoUpdateSubMode(subMode == SYMI::ZLTFirmwareAutoUpdate);
}

} // namespace ASL

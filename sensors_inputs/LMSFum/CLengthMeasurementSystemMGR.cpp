#include "sensors_inputs/LMSFum/CLengthMeasurementSystemMGR.h"

#include "runtime/SYMI/CStepToken.h"
#include "sensors_inputs/LMSFum/CButtonHoleCalibration.h"
#include "sensors_inputs/LMSFum/CLMSFumConfiguration.h"
#include "sensors_inputs/LMSFum/CLengthMeasurementSystem.h"
#include "sensors_inputs/LMSFum/CSensitivityAdjust.h"

namespace LMSFum
{

void CLengthMeasurementSystemMGR::create()
{
    auto* manager = new CLengthMeasurementSystemMGR();
    SYMI::registerThreadOwner(manager);
    LMSI::ILengthMeasurementSystemMGR::setInstance(manager);
}

CLengthMeasurementSystemMGR::CLengthMeasurementSystemMGR() = default;

CLengthMeasurementSystemMGR::~CLengthMeasurementSystemMGR()
{
    delete m_system.exchange(nullptr);
}

void CLengthMeasurementSystemMGR::doCreateSubSystem()
{
    auto* system = new CLengthMeasurementSystem(getThread());
    m_configuration = std::make_unique<CLMSFumConfiguration>();
    m_adjust = std::make_unique<CSensitivityAdjust>();
    system->setManager(this);
    system->setSensitivityAdjust(m_adjust.get());
    system->setConfiguration(m_configuration.get());
    m_system.store(system);
}

bool CLengthMeasurementSystemMGR::doResolveRelations()
{
    static_cast<void>(m_system.load()->resolveRelations());
    static_cast<void>(m_adjust->resolveRelations());
    return true;
}

bool CLengthMeasurementSystemMGR::doReadConfiguration()
{
    static_cast<void>(m_configuration->readConfiguration());
    m_system.load()->setResolution(m_configuration.get());
    m_adjust->readConfiguration(m_configuration.get());
    // A calibration lost with its parameter set (traced by the configuration) leaves the
    // channels at 0 but does not stop the machine, which must start to be calibrated again;
    // a resolution of 0 does.
    return m_configuration->checkAttributes().empty();
}

void CLengthMeasurementSystemMGR::doInitialize(SYMI::CStepTokenPtr token)
{
    m_configuration->initialize(token);
    m_adjust->initialize(token);
    m_system.load()->doInitialize(token);
}

void CLengthMeasurementSystemMGR::onEnterRunMode(SYMI::ERunModes /*runMode*/,
                                                 SYMI::ESYMISubModes subMode,
                                                 SYMI::CStepTokenPtr token)
{
    // The calibration made at the last entry lives until a mode change is prepared.
    if (subMode != SYMI::CalibrationButtonhole || m_calibration != nullptr)
        return;
    m_calibration = new CButtonHoleCalibration(getThread());
    m_calibration->setConfiguration(m_configuration.get());
    m_calibration->setSensitivityAdjust(m_adjust.get());
    m_calibration->initialize(token);
}

void CLengthMeasurementSystemMGR::doPrepareModeChange(SYMI::CStepTokenPtr token)
{
    if (m_calibration == nullptr)
        return;
    m_calibration->terminate(token);
    m_calibration = nullptr;
}

void CLengthMeasurementSystemMGR::doTerminate()
{
    // Termination without a mode change first: the bus has already gone, so the calibration
    // cannot leave it and end itself.
    delete m_calibration;
    m_calibration = nullptr;
    delete m_system.exchange(nullptr);
}

LMSI::ILengthMeasurementSystem* CLengthMeasurementSystemMGR::getLengthMeasurementSystem()
{
    return m_system.load();
}

} // namespace LMSFum

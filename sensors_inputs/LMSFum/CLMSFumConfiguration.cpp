#include "sensors_inputs/LMSFum/CLMSFumConfiguration.h"

#include "parameters/PARI/CPublicParamSetPacker.h"
#include "parameters/PARI/CVariant.h"
#include "parameters/PARI/EParameterId.h"
#include "persistence/PLAI/IPersistenceMGR.h"
#include "runtime/SYMI/CStepToken.h"
#include "sensors_inputs/LMSFum/LMSFumTraceZone.h"
#include "serialisation/SERI/Declare.h"

namespace LMSFum
{

CLMSFumConfiguration::CLMSFumConfiguration()
    : m_parameterSet(std::make_unique<PARI::CPublicParamSetPacker>(PARAMETER_SET_NAME))
{
    // A calibration is kept as soon as the set has taken it.
    m_parameterSet->setAutoSave(true);
}

CLMSFumConfiguration::~CLMSFumConfiguration() = default;

void CLMSFumConfiguration::serializeAttributes(SERI::ISerContext& context)
{
    SERI::declare(context, "lengthMeasurementSystemResolution", m_resolution);
    SERI::declare(context, "SignalAdjustDelay", m_signalAdjustDelay);
    SERI::declare(context, "FilterCircuitEnable", m_filterCircuitEnable);
    SERI::declare(context, "CalibrateStepperSinglePeriod", m_calibrateStepperSinglePeriod);
    SERI::declare(context, "CalibrateStepperMoveRepeater", m_calibrateStepperMoveRepeater);
    SERI::declare(context, "CalibratePreDetectMinCount", m_calibratePreDetectMinCount);
    SERI::declare(context, "CalibrateFineDetectMinCount", m_calibrateFineDetectMinCount);
    SERI::declare(context, "CalibrationCorrection", m_calibrationCorrection);
    SERI::declare(context, "Offset9mmCorrection", m_offset9mmCorrection);
}

bool CLMSFumConfiguration::readConfiguration()
{
    // A missing stored object leaves the defaults, which the check then judges.
    if (PLAI::IPersistenceMGR* persistence = PLAI::IPersistenceMGR::getInstance())
        static_cast<void>(persistence->loadObject(this));
    static_cast<void>(m_parameterSet->initialize());
    const std::string refused = checkConfiguration();
    if (refused.empty())
        return true;
    trace(TCSI::eError, refused);
    return false;
}

void CLMSFumConfiguration::initialize(SYMI::CStepTokenPtr /*token*/) {}

std::string CLMSFumConfiguration::checkConfiguration() const
{
    const std::string refused = checkAttributes();
    return refused.empty() ? checkCalibration() : refused;
}

std::string CLMSFumConfiguration::checkAttributes() const
{
    if (m_resolution == 0)
        return std::string(className) + ": lengthMeasurementSystemResolution 0 is below 1";
    return {};
}

std::string CLMSFumConfiguration::checkCalibration() const
{
    int32_t value = 0;
    if (!calibrated(PARI::SRC_CALIBRATION_LMS_SENSITIVITY_A, value))
        return std::string(PARAMETER_SET_NAME) + ": SRC_CALIBRATION_LMS_SENSITIVITY_A has no value";
    if (!calibrated(PARI::SRC_CALIBRATION_LMS_SENSITIVITY_B, value))
        return std::string(PARAMETER_SET_NAME) + ": SRC_CALIBRATION_LMS_SENSITIVITY_B has no value";
    return {};
}

bool CLMSFumConfiguration::calibrated(int id, int32_t& value) const
{
    PARI::CParameterPtr parameter;
    m_parameterSet->getParameter(parameter, static_cast<int16_t>(id));
    if (!PARI::CParameter::hasValue(parameter, PARI::TEMP, true))
        return false;
    value = parameter->getValue(PARI::TEMP, true)->getLong();
    return true;
}

int32_t CLMSFumConfiguration::getCalibratedSensitivityA() const
{
    int32_t value = 0;
    static_cast<void>(calibrated(PARI::SRC_CALIBRATION_LMS_SENSITIVITY_A, value));
    return value;
}

int32_t CLMSFumConfiguration::getCalibratedSensitivityB() const
{
    int32_t value = 0;
    static_cast<void>(calibrated(PARI::SRC_CALIBRATION_LMS_SENSITIVITY_B, value));
    return value;
}

void CLMSFumConfiguration::setCalibrationDone(bool done)
{
    static_cast<void>(sendBool(PARI::SRC_CALIBRATION_LMS_DONE, done));
}

void CLMSFumConfiguration::setCalibratedSensitivityA(int32_t sensitivity)
{
    static_cast<void>(sendLong(PARI::SRC_CALIBRATION_LMS_SENSITIVITY_A, sensitivity));
}

void CLMSFumConfiguration::setCalibratedSensitivityB(int32_t sensitivity)
{
    static_cast<void>(sendLong(PARI::SRC_CALIBRATION_LMS_SENSITIVITY_B, sensitivity));
}

} // namespace LMSFum

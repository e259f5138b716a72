/*
 * Holds the length measurement's settings and the stored result of its sensitivity calibration,
 * which live in two places: plain members filled by the persistence manager, and a parameter set
 * that is read and changed by parameter id. The constructor only describes the set;
 * readConfiguration fills both and decides whether they can be used, so it has to run before the
 * getters mean anything. Later calibration results travel as change requests to the set, and
 * storeCalibration reads them back before it reports success.
 */
#include "sensors_inputs/LMSFum/CLMSFumConfiguration.h"

#include "parameters/PARI/CParameterKeyTable.h"
#include "parameters/PARI/CPublicParamSetPacker.h"
#include "parameters/PARI/CVariant.h"
#include "parameters/PARI/EParameterId.h"
#include "persistence/PLAI/IPersistenceMGR.h"
#include "runtime/SYMI/CStepToken.h"
#include "sensors_inputs/LMSFum/LMSFumTraceZone.h"
#include "serialisation/SERI/Declare.h"

namespace LMSFum
{

// The variant types fixed here match the readers: the done flag is read with getBool, the
// sensitivities with getLong.
CLMSFumConfiguration::CLMSFumConfiguration()
    : m_parameterSet(std::make_unique<PARI::CPublicParamSetPacker>(PARAMETER_SET_NAME))
{
    // A calibration is kept as soon as the set has taken it.
    m_parameterSet->setAutoSave(true);
    // A calibration lost from the set comes back not done, its channel at 0, so that the
    // machine starts and the next calibration has a place to go.
    m_parameterSet->setDefinition(
        {PARI::CParameterPtr(
             new PARI::CParameter(PARI::SRC_CALIBRATION_LMS_DONE, new PARI::CVariant(false))),
         PARI::CParameterPtr(new PARI::CParameter(PARI::SRC_CALIBRATION_LMS_SENSITIVITY_A,
                                                  new PARI::CVariant(int32_t{0}))),
         PARI::CParameterPtr(new PARI::CParameter(PARI::SRC_CALIBRATION_LMS_SENSITIVITY_B,
                                                  new PARI::CVariant(int32_t{0})))});
}

// Defined here because the header only forward-declares CPublicParamSetPacker, and unique_ptr
// needs the complete type to delete it.
CLMSFumConfiguration::~CLMSFumConfiguration() = default;

// The strings are the names handed to the serialiser and differ from the member names, so renaming
// a member must leave its string alone. The calibration results are not declared here, since they
// belong to the parameter set.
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
    // Must come before the loop and the check, which both query the set. The result is dropped
    // because those two judge the outcome.
    static_cast<void>(m_parameterSet->initialize());
    bool whole = true;
    // The loop does not stop at the first hit, so each lost parameter gets its own trace. If only
    // sensitivity A was lost, it is back as 0 and checkConfiguration finds a value, yet the
    // function still returns false through whole.
    for (int16_t id : m_parameterSet->getTakenFromDefinition())
    {
        trace(TCSI::eError, std::string(PARAMETER_SET_NAME) + ": " +
                                PARI::CParameterKeyTable::getNameById(id) +
                                " has no value; it is taken back from the set's definition");
        whole = false;
    }
    const std::string refused = checkConfiguration();
    if (refused.empty())
        return whole;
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
    // The member starts at 0, so a configuration that was never loaded is refused here as well.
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

// Leaves value untouched when it returns false; the getters rely on this to return their initial
// 0. The value is fetched with the same TEMP and true arguments that hasValue was asked with.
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

// Nothing is reported back from the request; storeCalibration finds out by reading the set again.
void CLMSFumConfiguration::setCalibrationDone(bool done)
{
    m_parameterSet->requestChange(PARI::CParameterPtr(
        new PARI::CParameter(PARI::SRC_CALIBRATION_LMS_DONE, new PARI::CVariant(done))));
}

void CLMSFumConfiguration::setCalibratedSensitivityA(int32_t sensitivity)
{
    m_parameterSet->requestChange(PARI::CParameterPtr(new PARI::CParameter(
        PARI::SRC_CALIBRATION_LMS_SENSITIVITY_A, new PARI::CVariant(sensitivity))));
}

void CLMSFumConfiguration::setCalibratedSensitivityB(int32_t sensitivity)
{
    m_parameterSet->requestChange(PARI::CParameterPtr(new PARI::CParameter(
        PARI::SRC_CALIBRATION_LMS_SENSITIVITY_B, new PARI::CVariant(sensitivity))));
}

// Succeeds only if all three values read back as requested. With 120 and 95 requested and the set
// still holding 0 for channel B, b is 0, held is false and save is not called.
bool CLMSFumConfiguration::storeCalibration(int32_t sensitivityA, int32_t sensitivityB)
{
    setCalibrationDone(true);
    setCalibratedSensitivityA(sensitivityA);
    setCalibratedSensitivityB(sensitivityB);
    PARI::CParameterPtr done;
    m_parameterSet->getParameter(done, PARI::SRC_CALIBRATION_LMS_DONE);
    int32_t a = 0;
    int32_t b = 0;
    const bool held = PARI::CParameter::hasValue(done, PARI::TEMP, true) &&
                      done->getValue(PARI::TEMP, true)->getBool() &&
                      calibrated(PARI::SRC_CALIBRATION_LMS_SENSITIVITY_A, a) && a == sensitivityA &&
                      calibrated(PARI::SRC_CALIBRATION_LMS_SENSITIVITY_B, b) && b == sensitivityB;
    // A store that failed is tried once more here: the set is still modified then.
    return held && m_parameterSet->save();
}

} // namespace LMSFum

/*
 * Maps the stored settings to their attribute names and refuses values the foot's parts cannot
 * work with. The parts must be set before serializeAttributes runs, because it declares them in
 * place as nested objects. checkConfiguration belongs after the read and stops at the first
 * problem, leaving its reason in error.
 */
#include "stitch_regulator/ASL/CAslConfigurations.h"

#include "serialisation/SERI/Declare.h"
#include "serialisation/TCSI/assertionFailed.h"
#include "stitch_regulator/ASL/ASLDeclare.h"
#include "stitch_regulator/ASL/CGetResolution.h"
#include "stitch_regulator/ASL/CGetSensorData.h"
#include "stitch_regulator/ASL/CSewWithZlt.h"
#include "stitch_regulator/ASL/CTestZltSensor.h"

namespace ASL
{

void CAslConfigurations::serializeAttributes(SERI::ISerContext& context)
{
    TCSI_ASSERT_TEXT(m_sensorData != nullptr && m_sewWithZlt != nullptr && m_sensorTest != nullptr,
                     "the stitch-regulator configuration is declared before its parts exist");
    SERI::declare(context, "ZLT_RESOLUTION_RETRY_MAX", m_resolutionRetryMax);
    // The value goes to the commands straight after its declaration, so a read hands on the number
    // just loaded; a command that was not set is skipped.
    if (m_resolutionX != nullptr)
        m_resolutionX->setRequiredMatches(m_resolutionRetryMax);
    if (m_resolutionY != nullptr)
        m_resolutionY->setRequiredMatches(m_resolutionRetryMax);
    declareKept(context, "ON_STREAM_ERROR_RETRY_COUNTER_MAX", m_streamErrorRetryMax);
    SERI::declare(context, "ZLT_Stitch_Length_Min", m_stitchLengthMin);
    SERI::declare(context, "ZLT_Stitch_Length_Max", m_stitchLengthMax);
    SERI::declare(context, "ZLT_FOOT_STITCH_WITH", m_footStitchWidth);
    declareKept(context, "MsgCheckZltFoot", m_msgCheckZltFoot);
    declareKept(context, "MsgZltFootUpdateFailed", m_msgZltFootUpdateFailed);
    declareKept(context, "MsgRemoveFoot", m_msgRemoveFoot);
    SERI::declare(context, "ZLTCalculationConfiguration", *m_sensorData);
    SERI::declare(context, "SEW_WITH_ZLT", *m_sewWithZlt);
    SERI::declare(context, "ZLTSensorTest", *m_sensorTest);
}

bool CAslConfigurations::checkConfiguration(bool read, std::string& error)
{
    const std::string name = std::string(CLASS_NAME) + ": ";
    // After a failed read the members may be only partly filled, so none of them is examined.
    if (!read)
    {
        error = name + "the stored object cannot be read (an attribute without default is "
                       "missing or malformed)";
        return false;
    }
    if (m_resolutionRetryMax < 1)
    {
        error = name + "ZLT_RESOLUTION_RETRY_MAX is 0, expected at least 1 (no resolution would "
                       "ever be accepted)";
        return false;
    }
    if (m_stitchLengthMin < 1)
    {
        error = name + "ZLT_Stitch_Length_Min is 0, expected at least 1";
        return false;
    }
    // The minimum is already known to be at least 1, so passing this test also rules out a maximum
    // of 0. Equal limits are accepted; a minimum of 500 with a maximum of 400 is refused.
    if (m_stitchLengthMin > m_stitchLengthMax)
    {
        error = name + "ZLT_Stitch_Length_Min is " + std::to_string(m_stitchLengthMin) +
                ", above ZLT_Stitch_Length_Max " + std::to_string(m_stitchLengthMax);
        return false;
    }
    if (m_sensorData != nullptr && !m_sensorData->checkConfiguration(true, error))
        return false;
    if (m_sewWithZlt != nullptr && !m_sewWithZlt->checkConfiguration(error))
        return false;
    // The range is handed over last, so a refused configuration never reaches the sensor data
    // through this call.
    if (m_sensorData != nullptr)
        m_sensorData->setStitchLengthLimits(m_stitchLengthMin, m_stitchLengthMax);
    return true;
}

} // namespace ASL

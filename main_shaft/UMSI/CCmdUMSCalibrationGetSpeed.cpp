/*
 * Samples the measured speed and the present calibration, works out the output value for the
 * reference speed, and leaves all three values in the session for CCmdUMSCalibrationCalculate.
 */
#include "main_shaft/UMSI/CCmdUMSCalibrationGetSpeed.h"

#include "main_shaft/UMSI/UMSICmdParameters.h"
#include "parameters/PARI/EParameterId.h"
#include "scripts/CMDI/CCmdSession.h"
#include "serialisation/SERI/Declare.h"

namespace UMSI
{

void CCmdUMSCalibrationGetSpeed::serializeAttributes(SERI::ISerContext& context)
{
    SERI::declare(context, "Name", m_name);
    SERI::declare(context, "RefSpeed", m_refSpeed);
}

void CCmdUMSCalibrationGetSpeed::doExecute()
{
    int32_t current = 0;
    int32_t factor = 0;
    int32_t divisor = 0;
    int32_t offset = 0;
    int32_t dac = 0;
    // The product is formed in 64 bits and divided last. RefSpeed 300 with factor 5000, offset
    // 500000 and divisor 1000 gives (200 * 5000 + 500000) / 1000 = 1500.
    if (!readLongParameter(PARI::TAV_CURRENT_SPEED, current) ||
        !readLongParameter(PARI::SRC_CALIBRATION_SPEED_FACTOR, factor) ||
        !readLongParameter(PARI::SRC_CALIBRATION_SPEED_DIVISOR, divisor) ||
        !readLongParameter(PARI::SRC_CALIBRATION_SPEED_OFFSET, offset) || divisor == 0 ||
        !fitsLong(((static_cast<int64_t>(m_refSpeed) - 100) * factor + offset) / divisor, dac))
    {
        notifyFailed();
        return;
    }
    // Variables are written only after every check has passed, so a failed run leaves an earlier
    // point of this name untouched.
    CMDI::CCmdSession::CVariableContext* variables = getSession()->getVariableContext(true);
    variables->setVariable(m_name + "_refspeed", m_refSpeed);
    variables->setVariable(m_name + "_realspeed", current);
    variables->setVariable(m_name + "_dac", dac);
    notifySuccessful();
}

} // namespace UMSI

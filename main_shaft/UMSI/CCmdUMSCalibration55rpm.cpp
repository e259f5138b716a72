/*
 * Reads, adds and sends in one && chain, so a failed read or an unfit sum sends no request.
 */
#include "main_shaft/UMSI/CCmdUMSCalibration55rpm.h"

#include "main_shaft/UMSI/UMSICmdParameters.h"
#include "parameters/PARI/EParameterId.h"
#include "serialisation/SERI/Declare.h"

namespace UMSI
{

void CCmdUMSCalibration55rpm::serializeAttributes(SERI::ISerContext& context)
{
    SERI::declare(context, "Increment", m_increment);
}

void CCmdUMSCalibration55rpm::doExecute()
{
    int32_t value = 0;
    int32_t next = 0;
    // Added in 64 bits: 2147483647 + 1 reaches fitsLong as 2147483648 instead of overflowing
    // int32_t.
    if (readLongParameter(PARI::SRC_CALIBRATION_SPEED_55RPM_VALUE, value) &&
        fitsLong(static_cast<int64_t>(value) + m_increment, next) &&
        sendLong(PARI::SRC_CALIBRATION_SPEED_55RPM_VALUE, next))
        notifySuccessful();
    else
        notifyFailed();
}

} // namespace UMSI

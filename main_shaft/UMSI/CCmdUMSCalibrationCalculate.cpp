/*
 * Derives a new linear speed characteristic from two recorded points and publishes it as a factor
 * and an offset. The points come from the session variables that CCmdUMSCalibrationGetSpeed
 * writes, found through the same name suffixes. Input checks come first, then ordering, arithmetic
 * and sending.
 */
#include "main_shaft/UMSI/CCmdUMSCalibrationCalculate.h"

#include "main_shaft/UMSI/UMSICmdParameters.h"
#include "parameters/PARI/EParameterId.h"
#include "scripts/CMDI/CCmdSession.h"
#include "serialisation/SERI/Declare.h"

#include <utility>

namespace UMSI
{

void CCmdUMSCalibrationCalculate::serializeAttributes(SERI::ISerContext& context)
{
    SERI::declare(context, "Name1", m_name1);
    SERI::declare(context, "Name2", m_name2);
}

void CCmdUMSCalibrationCalculate::doExecute()
{
    int32_t divisor = 0;
    const CMDI::CCmdSession::CVariableContext* variables = getSession()->getVariableContext(false);
    int32_t dac1 = 0;
    int32_t dac2 = 0;
    int32_t real1 = 0;
    int32_t real2 = 0;
    if (!readLongParameter(PARI::SRC_CALIBRATION_SPEED_DIVISOR, divisor) || variables == nullptr ||
        !variables->getVariable(m_name1 + "_dac", dac1) ||
        !variables->getVariable(m_name2 + "_dac", dac2) ||
        !variables->getVariable(m_name1 + "_realspeed", real1) ||
        !variables->getVariable(m_name2 + "_realspeed", real2) || dac1 == dac2 || real1 == real2 ||
        divisor == 0)
    {
        notifyFailed();
        return;
    }
    // Each output value moves with its speed; swapping only the speeds would flip the sign of the
    // slope.
    if (real1 > real2)
    {
        std::swap(real1, real2);
        std::swap(dac1, dac2);
    }
    int32_t factor = 0;
    int32_t offset = 0;
    // With divisor 1000 and points 100 -> 500 and 300 -> 1500, factor is 1000 * 1000 / 200 = 5000
    // and offset is 1500000 - 200 * 5000 = 500000. The offset uses the already truncated factor,
    // so the faster point is met exactly.
    if (!fitsLong((static_cast<int64_t>(dac2) - dac1) * divisor /
                      (static_cast<int64_t>(real2) - real1),
                  factor) ||
        !fitsLong(static_cast<int64_t>(dac2) * divisor -
                      (static_cast<int64_t>(real2) - 100) * factor,
                  offset) ||
        !sendLong(PARI::SRC_CALIBRATION_SPEED_FACTOR, factor) ||
        !sendLong(PARI::SRC_CALIBRATION_SPEED_OFFSET, offset))
    {
        notifyFailed();
        return;
    }
    notifySuccessful();
}

} // namespace UMSI

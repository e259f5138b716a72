// Script command: computes the drive's speed characteristic from two points that
// CCmdUMSCalibrationGetSpeed recorded under Name1 and Name2 (measured speed, output value), so
// that the new characteristic passes through both, and requests the new
// SRC_CALIBRATION_SPEED_FACTOR and SRC_CALIBRATION_SPEED_OFFSET. Fails when a point is missing,
// when the points share a speed or an output value, when the divisor was never published or is
// 0 (a characteristic with factor 0 would stop the drive at every speed), when a result does
// not fit a long, or when nobody takes a request. Ends at once.
#pragma once

#include "parameters/PARI/CMsgPARChangeParameter.h"
#include "scripts/CMDI/ICmd.h"
#include "scripts/CMDI/ICmdFactory.h"

#include <string>

namespace UMSI
{

class CCmdUMSCalibrationCalculate
    : public CMDI::ICmd,
      public PARI::CMsgPARChangeParameter::CMsgPARChangeParameterSender
{
    CMDI_COMMAND(CCmdUMSCalibrationCalculate)

public:
    void serializeAttributes(SERI::ISerContext& context) override;

protected:
    void doExecute() override;

private:
    std::string m_name1;
    std::string m_name2;
};

} // namespace UMSI

// Script command: records one point of the drive's speed characteristic. With the drive
// turning at RefSpeed it stores, in the session variables Name_refspeed, Name_realspeed and
// Name_dac, the reference speed, the measured speed and the output value the present
// characteristic ((speed - 100) * factor + offset) / divisor gives for RefSpeed. Fails when a
// calibration parameter or the measured speed was never published, when the divisor is 0 or
// when the output value does not fit a long. Ends at once.
#pragma once

#include "scripts/CMDI/ICmd.h"
#include "scripts/CMDI/ICmdFactory.h"

#include <cstdint>
#include <string>

namespace UMSI
{

class CCmdUMSCalibrationGetSpeed : public CMDI::ICmd
{
    CMDI_COMMAND(CCmdUMSCalibrationGetSpeed)

public:
    void serializeAttributes(SERI::ISerContext& context) override;

protected:
    void doExecute() override;

private:
    std::string m_name;
    int32_t m_refSpeed = 0;
};

} // namespace UMSI

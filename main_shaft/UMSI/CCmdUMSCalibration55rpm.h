// Script command: shifts the drive's slow-speed output value SRC_CALIBRATION_SPEED_55RPM_VALUE
// by Increment with a change request. Fails when the value was never published, when the sum
// does not fit a long, or when nobody takes the request. Ends at once.
#pragma once

#include "parameters/PARI/CMsgPARChangeParameter.h"
#include "scripts/CMDI/ICmd.h"
#include "scripts/CMDI/ICmdFactory.h"

#include <cstdint>

namespace UMSI
{

class CCmdUMSCalibration55rpm : public CMDI::ICmd,
                                public PARI::CMsgPARChangeParameter::CMsgPARChangeParameterSender
{
    CMDI_COMMAND(CCmdUMSCalibration55rpm)

public:
    void serializeAttributes(SERI::ISerContext& context) override;

protected:
    void doExecute() override;

private:
    int32_t m_increment = 0;
};

} // namespace UMSI

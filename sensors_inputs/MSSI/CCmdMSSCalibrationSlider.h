// Script command: calibrates one end of the start/stop slider from where the slider stands now.
// From the last published values (effective value, limits) of the two slider corrections and
// of the slider position in percent it asks the parameters' owner for a new lower correction
// (Upper clear) or upper correction (Upper set), and succeeds at once without waiting for the
// change. An empty slider range (upper end not above the lower end) fails and asks nothing; so
// does a parameter that was never published, which the trace names. Runs on the session's
// thread.
#pragma once

#include "parameters/PARI/CMsgPARChangeParameter.h"
#include "scripts/CMDI/ICmd.h"
#include "scripts/CMDI/ICmdFactory.h"

namespace MSSI
{

class CCmdMSSCalibrationSlider : public CMDI::ICmd,
                                 public PARI::CMsgPARChangeParameter::CMsgPARChangeParameterSender
{
    CMDI_COMMAND(CCmdMSSCalibrationSlider)

public:
    void serializeAttributes(SERI::ISerContext& context) override;

protected:
    void doExecute() override;

private:
    bool m_upper = false;
};

} // namespace MSSI

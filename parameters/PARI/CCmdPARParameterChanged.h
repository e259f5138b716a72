// Script command publishing a parameter: sends a change notification of "ParamName" with
// "ParamValue", "ParamMinValue" and "ParamMaxValue" (absent ones undefined), which also fills
// the last-published cache. Nobody needs to receive it.
#pragma once

#include "parameters/PARI/ACmdPARParameter.h"
#include "parameters/PARI/CMsgPARParameterChanged.h"
#include "scripts/CMDI/ICmdFactory.h"

namespace PARI
{

class CCmdPARParameterChanged : public ACmdPARKeyCommand,
                                public CMsgPARParameterChanged::CMsgPARParameterChangedSender
{
    CMDI_COMMAND(CCmdPARParameterChanged)

public:
    void serializeAttributes(SERI::ISerContext& context) override;

protected:
    void doExecute() override;

private:
    CVariantPtr m_value;
    CVariantPtr m_min;
    CVariantPtr m_max;
};

} // namespace PARI

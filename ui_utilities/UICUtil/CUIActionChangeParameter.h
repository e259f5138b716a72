// A button that asks for one value of a parameter (see CUIActionAlterParameter). Window thread.
#pragma once

#include "parameters/PARI/CMsgPARChangeParameter.h"
#include "ui_utilities/UICUtil/CUIActionAlterParameter.h"

namespace UICUtil
{

class CUIActionChangeParameter : public CUIActionAlterParameter,
                                 public PARI::CMsgPARChangeParameter::CMsgPARChangeParameterSender
{
public:
    using CUIActionAlterParameter::CUIActionAlterParameter;
    // While active: the value in the key's type as a change request.
    void doExecute(int argument) override;
};

} // namespace UICUtil

// A button that steps a float parameter from its last published value, held to the parameter's
// limits (see CUIActionAlterParameter); nothing before the parameter was published. Window
// thread.
#pragma once

#include "parameters/PARI/CMsgPARChangeParameter.h"
#include "ui_utilities/UICUtil/CUIActionAlterParameter.h"

namespace UICUtil
{

class CUIActionIncrementParameter
    : public CUIActionAlterParameter,
      public PARI::CMsgPARChangeParameter::CMsgPARChangeParameterSender
{
public:
    using CUIActionAlterParameter::CUIActionAlterParameter;
    // While active: the float increment by the step.
    void doExecute(int argument) override;
};

} // namespace UICUtil

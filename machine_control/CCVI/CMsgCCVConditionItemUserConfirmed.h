// The user confirmed the condition item.
#pragma once

#include "machine_control/CCVI/TConditionItemMessage.h"

namespace CCVI
{

class CMsgCCVConditionItemUserConfirmed
    : public TConditionItemMessage<CMsgCCVConditionItemUserConfirmed>
{
    MSGI_MESSAGE(CMsgCCVConditionItemUserConfirmed, 32)

public:
    using TConditionItemMessage::TConditionItemMessage;
};

} // namespace CCVI

// The user cancelled the action that waited for the condition item.
#pragma once

#include "machine_control/CCVI/TConditionItemMessage.h"

namespace CCVI
{

class CMsgCCVConditionItemUserCancelled
    : public TConditionItemMessage<CMsgCCVConditionItemUserCancelled>
{
    MSGI_MESSAGE(CMsgCCVConditionItemUserCancelled, 32)

public:
    using TConditionItemMessage::TConditionItemMessage;
};

} // namespace CCVI

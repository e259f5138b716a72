// A condition item that an active condition set needs does not hold. Delivered only while the
// item's violation report count allows (see CMsgCCVConditionItemStateChanged); a violation of
// "UNDEFINED" is dropped with an error trace naming the text. Lock order: this channel, then
// the state-change channel.
#pragma once

#include "machine_control/CCVI/TConditionItemMessage.h"

namespace CCVI
{

class CMsgCCVConditionItemViolated : public TConditionItemMessage<CMsgCCVConditionItemViolated>
{
    MSGI_MESSAGE(CMsgCCVConditionItemViolated, 64)

public:
    using TConditionItemMessage::TConditionItemMessage;

    bool deliverToReceivers(MSGI::IMsgReceiverList& receivers, MSGI::IMsgReceiver* target) override;
};

} // namespace CCVI

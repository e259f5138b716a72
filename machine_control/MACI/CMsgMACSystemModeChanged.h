// The system is now in this mode. Its delivery also keeps the process-wide last system mode,
// which any thread reads with getLastSystemMode: (LAST_RUNMODE, LAST_SUBMODE) until the first
// delivery, then the mode of the latest one, replaced before the message reaches its receivers.
// The pair is guarded by the channel's mutex, which the channel holds during delivery.
#pragma once

#include "machine_control/MACI/TModeMessage.h"

namespace MACI
{

class CMsgMACSystemModeChanged : public TModeMessage<CMsgMACSystemModeChanged>
{
    MSGI_MESSAGE(CMsgMACSystemModeChanged, 8)

public:
    // A state whose last value is kept: never dropped for a full queue.
    bool keepsState() const override { return true; }
    using TModeMessage::TModeMessage;

    static void getLastSystemMode(int32_t& runMode, int32_t& subMode);
    // Back to no mode: a machine's end forgets its mode, and so do tests that start afresh.
    static void resetLastSystemMode();

    bool deliverToReceivers(MSGI::IMsgReceiverList& receivers, MSGI::IMsgReceiver* target) override;
};

} // namespace MACI

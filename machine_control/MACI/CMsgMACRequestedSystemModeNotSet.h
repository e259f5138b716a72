// A requested change was refused. It carries the refused target, or (LAST_RUNMODE,
// LAST_SUBMODE) when a change to the previous mode was refused; requesters recognise their own
// refusal by the mode.
#pragma once

#include "machine_control/MACI/TModeMessage.h"

namespace MACI
{

class CMsgMACRequestedSystemModeNotSet : public TModeMessage<CMsgMACRequestedSystemModeNotSet>
{
    MSGI_MESSAGE(CMsgMACRequestedSystemModeNotSet, 8)

public:
    using TModeMessage::TModeMessage;
};

} // namespace MACI

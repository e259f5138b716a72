// A request to change to the given system mode (RunMode, SubMode). The mode controller takes it;
// the requester learns the outcome from CMsgMACSystemModeChanged or
// CMsgMACRequestedSystemModeNotSet carrying the same mode.
#pragma once

#include "machine_control/MACI/TModeMessage.h"

namespace MACI
{

class CMsgMACChangeSystemMode : public TModeMessage<CMsgMACChangeSystemMode>
{
    MSGI_MESSAGE(CMsgMACChangeSystemMode, 32)

public:
    using TModeMessage::TModeMessage;
};

} // namespace MACI

// Protocol data to send on a numbered channel of the serial protocol.
#pragma once

#include "io/SPDS/TMsgSPD.h"

namespace SPDS
{

class CMsgSPDSend : public TMsgSPD<CMsgSPDSend>
{
    MSGI_MESSAGE_BASE(CMsgSPDSend, 8)

public:
    using TMsgSPD::TMsgSPD;
    using CMsgSPDSendSender = Sender;
    using CMsgSPDSendReceiver = MSGI::TMsgReceiver<CMsgSPDSend>;
};

} // namespace SPDS

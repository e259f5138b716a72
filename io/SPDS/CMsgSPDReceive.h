// Protocol data received on a numbered channel of the serial protocol.
#pragma once

#include "io/SPDS/TMsgSPD.h"

namespace SPDS
{

class CMsgSPDReceive : public TMsgSPD<CMsgSPDReceive>
{
    MSGI_MESSAGE_BASE(CMsgSPDReceive, 8)

public:
    using TMsgSPD::TMsgSPD;
    using CMsgSPDReceiveSender = Sender;
    using CMsgSPDReceiveReceiver = MSGI::TMsgReceiver<CMsgSPDReceive>;
};

} // namespace SPDS

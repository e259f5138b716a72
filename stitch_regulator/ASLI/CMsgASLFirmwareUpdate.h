// Asks the stitch-regulator foot controller to replace the foot's application firmware now, with
// the image its update table names for the attached foot (a newer application when the table
// has one, else the one that fits the foot's bootloader and hardware). The controller answers
// every request with one CMsgASLFirmwareUpdateResult carrying the request's serial number, which
// its sender got back from its send. Sent by the service program's firmware update command.
#pragma once

#include "runtime/MSGI/TMessage.h"

namespace ASLI
{

class CMsgASLFirmwareUpdate : public MSGI::TMessage<CMsgASLFirmwareUpdate>
{
    MSGI_MESSAGE(CMsgASLFirmwareUpdate, 4)

public:
    CMsgASLFirmwareUpdate() = default;

    void serializeAttributes(SERI::ISerContext& /*context*/) override {}
};

} // namespace ASLI

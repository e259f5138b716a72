// Every active receiver of the start handshake has acknowledged: the drive may start.
#pragma once

#include "runtime/MSGI/TMessage.h"

#include <cstdint>
#include <string>

namespace UMSI
{

class CMsgUMSImmediatelyBeforeStartOk : public MSGI::TMessage<CMsgUMSImmediatelyBeforeStartOk>
{
    MSGI_MESSAGE(CMsgUMSImmediatelyBeforeStartOk, 8)

public:
    CMsgUMSImmediatelyBeforeStartOk() = default;
};

} // namespace UMSI

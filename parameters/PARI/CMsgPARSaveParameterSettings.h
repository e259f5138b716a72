// Asks the public parameter set handlers to store their sets. Every receiver of the class gets
// every message.
#pragma once

#include "runtime/MSGI/TMessage.h"

namespace PARI
{

class CMsgPARSaveParameterSettings : public MSGI::TMessage<CMsgPARSaveParameterSettings>
{
    MSGI_MESSAGE(CMsgPARSaveParameterSettings, 8)

public:
    CMsgPARSaveParameterSettings() = default;
};

} // namespace PARI

// A request to the embroidery controller: park the embroidery module.
#pragma once

#include "runtime/MSGI/TMessage.h"

namespace EMCI
{

class CMsgEMCParkEmbroideryModule : public MSGI::TMessage<CMsgEMCParkEmbroideryModule>
{
    MSGI_MESSAGE(CMsgEMCParkEmbroideryModule, 8)

public:
    CMsgEMCParkEmbroideryModule() = default;
};

} // namespace EMCI

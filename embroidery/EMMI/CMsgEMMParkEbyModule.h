// A request to the embroidery module: park the carriage.
#pragma once

#include "runtime/MSGI/TMessage.h"

namespace EMMI
{

class CMsgEMMParkEbyModule : public MSGI::TMessage<CMsgEMMParkEbyModule>
{
    MSGI_MESSAGE(CMsgEMMParkEbyModule, 8)

public:
    CMsgEMMParkEbyModule() = default;
};

} // namespace EMMI

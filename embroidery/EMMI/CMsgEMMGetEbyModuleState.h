// A request to the embroidery module: report its state (answered by CMsgEMMEbyModuleState).
#pragma once

#include "runtime/MSGI/TMessage.h"

namespace EMMI
{

class CMsgEMMGetEbyModuleState : public MSGI::TMessage<CMsgEMMGetEbyModuleState>
{
    MSGI_MESSAGE(CMsgEMMGetEbyModuleState, 8)

public:
    CMsgEMMGetEbyModuleState() = default;
};

} // namespace EMMI

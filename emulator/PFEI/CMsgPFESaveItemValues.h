// The panel's request that every value kept over a restart be written to the registry now. No
// attributes; delivered to every receiver of the class.
#pragma once

#include "runtime/MSGI/TMessage.h"

namespace PFEI
{

class CMsgPFESaveItemValues : public MSGI::TMessage<CMsgPFESaveItemValues>
{
    MSGI_MESSAGE(CMsgPFESaveItemValues, 8)

public:
    CMsgPFESaveItemValues() = default;
};

} // namespace PFEI

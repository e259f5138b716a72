// Asks the machine controller to terminate the system.
#pragma once

#include "runtime/MSBI/CMsg.h"

namespace MSBI
{

class CMsgTerminateSystem : public CMsg
{
    MSBI_BUS_MESSAGE(CMsgTerminateSystem, 31)

public:
    CMsgTerminateSystem() = default;
};

} // namespace MSBI

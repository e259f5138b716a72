// Asks the machine controller for the run mode the machine starts in.
#pragma once

#include "runtime/MSBI/CMsg.h"

namespace MSBI
{

class CMsgEnterInitialMode : public CMsg
{
    MSBI_BUS_MESSAGE(CMsgEnterInitialMode, 22)

public:
    CMsgEnterInitialMode() = default;
};

} // namespace MSBI

// Asks the machine controller to go back to the previous mode.
#pragma once

#include "runtime/MSBI/CMsg.h"

namespace MSBI
{

class CMsgEnterPreviousMode : public CMsg
{
    MSBI_BUS_MESSAGE(CMsgEnterPreviousMode, 28)

public:
    CMsgEnterPreviousMode() = default;
};

} // namespace MSBI

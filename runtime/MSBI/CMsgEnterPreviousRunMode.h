// Asks the machine controller to go back to the previous run mode.
#pragma once

#include "runtime/MSBI/CMsg.h"

namespace MSBI
{

class CMsgEnterPreviousRunMode : public CMsg
{
    MSBI_BUS_MESSAGE(CMsgEnterPreviousRunMode, 29)

public:
    CMsgEnterPreviousRunMode() = default;
};

} // namespace MSBI

// Asks the machine controller for the sewing run mode.
#pragma once

#include "runtime/MSBI/CMsg.h"

namespace MSBI
{

class CMsgEnterSewingMode : public CMsg
{
    MSBI_BUS_MESSAGE(CMsgEnterSewingMode, 23)

public:
    CMsgEnterSewingMode() = default;
};

} // namespace MSBI

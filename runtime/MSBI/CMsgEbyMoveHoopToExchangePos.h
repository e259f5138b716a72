// Asks the embroidery module to move the hoop to its exchange position.
#pragma once

#include "runtime/MSBI/CMsg.h"

namespace MSBI
{

class CMsgEbyMoveHoopToExchangePos : public CMsg
{
    MSBI_BUS_MESSAGE(CMsgEbyMoveHoopToExchangePos, 9)

public:
    CMsgEbyMoveHoopToExchangePos() = default;
};

} // namespace MSBI

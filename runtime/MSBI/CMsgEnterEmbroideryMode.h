// Asks the machine controller for the embroidery run mode.
#pragma once

#include "runtime/MSBI/CMsg.h"

namespace MSBI
{

class CMsgEnterEmbroideryMode : public CMsg
{
    MSBI_BUS_MESSAGE(CMsgEnterEmbroideryMode, 24)

public:
    CMsgEnterEmbroideryMode() = default;
};

} // namespace MSBI

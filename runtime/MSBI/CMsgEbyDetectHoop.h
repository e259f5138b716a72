// Asks the embroidery module to detect the attached hoop.
#pragma once

#include "runtime/MSBI/CMsg.h"

namespace MSBI
{

class CMsgEbyDetectHoop : public CMsg
{
    MSBI_BUS_MESSAGE(CMsgEbyDetectHoop, 5)

public:
    CMsgEbyDetectHoop() = default;
};

} // namespace MSBI

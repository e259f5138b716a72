// Asks the embroidery module to calibrate.
#pragma once

#include "runtime/MSBI/CMsg.h"

namespace MSBI
{

class CMsgEbyCalibrate : public CMsg
{
    MSBI_BUS_MESSAGE(CMsgEbyCalibrate, 2)

public:
    CMsgEbyCalibrate() = default;
};

} // namespace MSBI

// Asks the sewing controller to save the stitch settings.
#pragma once

#include "runtime/MSBI/CMsg.h"

namespace MSBI
{

class CMsgSewSaveStitchSettings : public CMsg
{
    MSBI_BUS_MESSAGE(CMsgSewSaveStitchSettings, 40)

public:
    CMsgSewSaveStitchSettings() = default;
};

} // namespace MSBI

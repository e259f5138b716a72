// The embroidery controller started stitching.
#pragma once

#include "runtime/MSGI/TMessage.h"

namespace EMCI
{

class CMsgEMCEbyStitchingStarted : public MSGI::TMessage<CMsgEMCEbyStitchingStarted>
{
    MSGI_MESSAGE(CMsgEMCEbyStitchingStarted, 8)

public:
    CMsgEMCEbyStitchingStarted() = default;
};

} // namespace EMCI

// A request to the embroidery module for its stitch data.
#pragma once

#include "runtime/MSGI/TMessage.h"

namespace EMMI
{

class CMsgEMMGetStitchData : public MSGI::TMessage<CMsgEMMGetStitchData>
{
    MSGI_MESSAGE(CMsgEMMGetStitchData, 8)

public:
    CMsgEMMGetStitchData() = default;
};

} // namespace EMMI

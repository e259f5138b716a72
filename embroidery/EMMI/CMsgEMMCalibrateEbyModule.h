// A request to the embroidery module: calibrate its axes.
#pragma once

#include "runtime/MSGI/TMessage.h"

namespace EMMI
{

class CMsgEMMCalibrateEbyModule : public MSGI::TMessage<CMsgEMMCalibrateEbyModule>
{
    MSGI_MESSAGE(CMsgEMMCalibrateEbyModule, 8)

public:
    CMsgEMMCalibrateEbyModule() = default;
};

} // namespace EMMI

// The pattern message without fields.
#pragma once

#include "runtime/MSGI/TMessage.h"

namespace MSGI
{

class CMsgXXXYYY_ : public TMessage<CMsgXXXYYY_>
{
    MSGI_MESSAGE(CMsgXXXYYY_, 8)

public:
    CMsgXXXYYY_() = default;
};

} // namespace MSGI

// The foot control's request to toggle the needle stop position between top and bottom (the
// kickback button held long); the upper shaft control receives it.
#pragma once

#include "runtime/MSGI/TMessage.h"

namespace MSSI
{

class CMsgMSSToggleStopPosition : public MSGI::TMessage<CMsgMSSToggleStopPosition>
{
    MSGI_MESSAGE(CMsgMSSToggleStopPosition, 8)

public:
    CMsgMSSToggleStopPosition() = default;
};

} // namespace MSSI

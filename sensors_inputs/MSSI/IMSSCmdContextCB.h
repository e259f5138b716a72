// What a waiting command hears from its session's foot control context: the State and Value of
// each set message, on the session's thread.
#pragma once

#include <cstdint>

namespace MSSI
{

class IMSSCmdContextCB
{
public:
    virtual ~IMSSCmdContextCB() = default;
    virtual void onStateChanged(int32_t state, int32_t value) = 0;
};

} // namespace MSSI

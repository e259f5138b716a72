// The command that waits for the results of its session's last move.
#pragma once

#include <cstdint>

namespace UMSI
{

class IUMSCmdContextCB
{
public:
    virtual ~IUMSCmdContextCB() = default;
    virtual void onResult(int32_t state, int32_t reason) = 0;
};

} // namespace UMSI

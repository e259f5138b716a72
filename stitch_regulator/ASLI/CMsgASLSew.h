// A sewing request to the stitch-regulator foot controller. Command: 0 stop sewing, 1 start
// sewing, 2 start sewing with switch-off (the seam stops by itself once the fabric stands
// still), 3 stop sewing with the presser foot up. The controller keeps the request's serial
// number and answers with CMsgASLSewResult carrying it.
#pragma once

#include "runtime/MSGI/TMessage.h"

#include <cstdint>

namespace ASLI
{

class CMsgASLSew : public MSGI::TMessage<CMsgASLSew>
{
    MSGI_MESSAGE(CMsgASLSew, 8)

public:
    enum ECommand : int32_t
    {
        eStopSewing = 0,
        eStartSewing = 1,
        eStartSewingWithSwitchOff = 2,
        eStopSewingWithPresserFootUp = 3
    };

    CMsgASLSew() = default;
    explicit CMsgASLSew(int32_t command) : m_command(command) {}

    int32_t getCommand() const { return m_command; }

    void serializeAttributes(SERI::ISerContext& context) override
    {
        SERI::declare(context, "Command", m_command);
    }

private:
    int32_t m_command = eStopSewing;
};

} // namespace ASLI

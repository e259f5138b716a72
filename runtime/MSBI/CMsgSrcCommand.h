// A service test command on the bus: start, step or stop the running test. The bridge copies
// it to and from the typed test-command channel.
#pragma once

#include "runtime/MSBI/CMsg.h"

#include <cstdint>

namespace MSBI
{

class CMsgSrcCommand : public CMsg
{
    MSBI_BUS_MESSAGE(CMsgSrcCommand, 16)

public:
    enum ECommand : int32_t
    {
        eStart = 0,
        eStep = 1,
        eStop = 2,
    };

    explicit CMsgSrcCommand(int32_t command) : m_command(command) {}

    int32_t getCommand() const { return m_command; }

    // The command's name, or "invalid command".
    BTI::ITypedWriter& describe(BTI::ITypedWriter& out) const override;

private:
    int32_t m_command;
};

} // namespace MSBI

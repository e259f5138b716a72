// The service test command on its typed channel: start, step or stop the running test. Sent by
// command scripts and the service user interface; the bus bridge copies it to and from its bus
// counterpart, so bus handlers and channel receivers see the same commands.
#pragma once

#include "runtime/MSGI/TMessage.h"

#include <cstdint>

namespace SRCI
{

enum ESRCTestCommand : int32_t
{
    eSRCTestCommandStart = 0,
    eSRCTestCommandStep = 1,
    eSRCTestCommandStop = 2,
};

class CMsgSRCTestCommand : public MSGI::TMessage<CMsgSRCTestCommand>
{
    MSGI_MESSAGE(CMsgSRCTestCommand, 8)

public:
    CMsgSRCTestCommand() = default;
    explicit CMsgSRCTestCommand(int32_t command) : m_command(command) {}

    int32_t getCommand() const { return m_command; }

    void serializeAttributes(SERI::ISerContext& context) override
    {
        SERI::declare(context, "Command", m_command);
    }

    // "Start", "Step" or "Stop"; another value is a broken invariant.
    static const char* getValueText(int32_t command);

    // The send header, then the text of the value.
    void traceSend() override;

private:
    int32_t m_command = eSRCTestCommandStart;
};

} // namespace SRCI

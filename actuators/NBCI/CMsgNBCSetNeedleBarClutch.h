// Asks the needle bar clutch to couple the needle bar to the main shaft again (DoClutch) or to
// uncouple it (DoDeclutch) at the shaft's next clutch or declutch window. The command travels
// as a signed 32-bit integer; a script may send any value, which the clutch checks.
//
// The sewing controller counts the clutch as present while this channel has a receiver.
#pragma once

#include "runtime/MSGI/TMessage.h"

#include <cstdint>

namespace NBCI
{

class CMsgNBCSetNeedleBarClutch : public MSGI::TMessage<CMsgNBCSetNeedleBarClutch>
{
    MSGI_MESSAGE(CMsgNBCSetNeedleBarClutch, 8)

public:
    enum ECommand : int32_t
    {
        eCommand_DoClutch = 0,
        eCommand_DoDeclutch = 1
    };

    CMsgNBCSetNeedleBarClutch() = default;
    explicit CMsgNBCSetNeedleBarClutch(ECommand command) : m_command(command) {}

    ECommand getCommand() const { return static_cast<ECommand>(m_command); }
    // The value as sent, also when it names no command.
    int32_t getCommandValue() const { return m_command; }

    void serializeAttributes(SERI::ISerContext& context) override
    {
        SERI::declare(context, "Command", m_command);
    }

private:
    int32_t m_command = eCommand_DoClutch;
};

} // namespace NBCI

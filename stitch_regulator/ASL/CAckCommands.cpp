/*
 * Sends a command's request bytes and judges the single reply byte: execute opens the exchange,
 * and checkReply, reached through onStreamRead, ends it as success or rejection.
 */
#include "stitch_regulator/ASL/CAckCommands.h"

#include "stitch_regulator/ASL/CZLTReader.h"

namespace ASL
{

char CSetAddress::s_request[3] = {0x40, 0, 0};
char CSetLed::s_request[2] = {'l', 0};
char CCommand::s_request = CCommand::CHIP_ERASE;

void CAckCommand::execute(IZLTFootCB* callback, IZltCommandExecutor* executor)
{
    begin(callback, executor);
    if (m_resetFirst)
        getReader().resetUartDevice();
    exchange(request(), requestLength(), m_reply, 1, m_timeoutMs);
}

void CAckCommand::checkReply()
{
    if (m_reply[0] != ACK)
    {
        // The cast reports bytes from 0x80 up as positive numbers.
        rejectReply(m_name, static_cast<unsigned char>(m_reply[0]), "0x06 (ACK)");
        return;
    }
    succeed();
}

void CSetAddress::setAddress(uint16_t wordAddress)
{
    // High byte first: 0x1234 gives 0x40, 0x12, 0x34.
    s_request[1] = static_cast<char>(wordAddress >> 8);
    s_request[2] = static_cast<char>(wordAddress & 0xFFu);
}

void CSetLed::setLed(bool on)
{
    s_request[1] = on ? 1 : 0;
}

void CCommand::setCommandByte(char command)
{
    s_request = command;
}

} // namespace ASL

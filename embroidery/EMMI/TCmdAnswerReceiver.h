// The pieces the embroidery commands share: a receiver of one answer class that hands each
// answer to its command, and the request a command waits on.
//
// A command makes its receivers at its first execution, on its session's thread, so the answers
// arrive there; a script read on another thread (a test's, a reader's) makes none. The module's
// answers carry the serial number of the request they answer in "MsgId" (0: an unnumbered
// answer, which any waiting command takes); an answer to another request is not for the command.
#pragma once

#include "runtime/MSGI/TMessage.h"

#include <cstdint>

namespace EMMI
{

template <class Msg, class Command> class TCmdAnswerReceiver : public MSGI::TMsgReceiver<Msg>
{
public:
    explicit TCmdAnswerReceiver(Command& command) : m_command(command) {}

    using MSGI::TMsgReceiver<Msg>::receive;
    void receive(const Msg& answer) override { m_command.onAnswer(answer); }

private:
    Command& m_command;
};

class CPendingRequest
{
public:
    // The serial number that send returned for the request.
    void start(uint32_t serialNumber) { m_serialNumber = serialNumber; }
    bool isAnsweredBy(int32_t msgId) const
    {
        return msgId == 0 || static_cast<uint32_t>(msgId) == m_serialNumber;
    }

private:
    uint32_t m_serialNumber = 0;
};

} // namespace EMMI

// The wait of an embroidery command for the module's answers of one class: a listener of the
// class (see CMDI::TCmdMsgListener) and the request waited on. The module's answers carry the
// serial number of the request they answer in "MsgId" (0: an unnumbered answer, which any
// waiting command takes); an answer to another request is not for the command.
#pragma once

#include "scripts/CMDI/TCmdMsgListener.h"

#include <cstdint>

namespace EMMI
{

// How long a module command waits for the module's answer to its request before it fails: a
// module that lost the request, or never got it, must not hold its script for ever.
constexpr int32_t MODULE_ANSWER_TIMEOUT_MS = 10000;

// Listen before the request goes out, expect the request's serial number, and let accept decide
// whether an arriving answer ends the command.
template <class Msg, class Command> class TCmdAnswerWait
{
public:
    // Registers the receiver (made the first time, on the calling thread).
    void listen(Command& command) { m_listener.listen(command); }
    // The serial number that send returned for the request.
    void expect(uint32_t serialNumber) { m_serialNumber = serialNumber; }
    bool isAnsweredBy(int32_t msgId) const
    {
        return msgId == 0 || static_cast<uint32_t>(msgId) == m_serialNumber;
    }
    // True when the answer ends the waiting command: it executes and the answer is to its
    // request. The receiver is unregistered then, and for an answer to a command that no longer
    // waits.
    bool accept(const Msg& answer, bool executing)
    {
        if (executing && !isAnsweredBy(answer.getMsgId()))
            return false;
        stop();
        return executing;
    }
    void stop() { m_listener.stop(); }

private:
    CMDI::TCmdMsgListener<Msg, Command> m_listener;
    uint32_t m_serialNumber = 0;
};

} // namespace EMMI

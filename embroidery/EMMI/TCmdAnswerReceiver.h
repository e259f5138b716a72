// What the embroidery commands share to wait for the module's answers: a receiver of one answer
// class that hands each answer to its command, and the wait built on it.
//
// A command makes its receivers at its first execution, on its session's thread, so the answers
// arrive there; a script read on another thread (a test's, a reader's) makes none. The module's
// answers carry the serial number of the request they answer in "MsgId" (0: an unnumbered
// answer, which any waiting command takes); an answer to another request is not for the command.
#pragma once

#include "runtime/MSGI/TMessage.h"

#include <cstdint>
#include <memory>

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

// One command's wait for answers of one class: listen before the request goes out, expect the
// request's serial number, and let accept decide whether an arriving answer ends the command.
template <class Msg, class Command> class TCmdAnswerWait
{
public:
    // Registers the receiver (made the first time, on the calling thread).
    void listen(Command& command)
    {
        if (m_receiver == nullptr)
            m_receiver = std::make_unique<TCmdAnswerReceiver<Msg, Command>>(command);
        else
            m_receiver->registerAtChannel();
    }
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
    void stop()
    {
        if (m_receiver != nullptr)
            m_receiver->unregisterFromChannel();
    }

private:
    std::unique_ptr<TCmdAnswerReceiver<Msg, Command>> m_receiver;
    uint32_t m_serialNumber = 0;
};

} // namespace EMMI

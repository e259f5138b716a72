// Base of the script commands that wait until the last value a main-shaft message carried is
// the one expected: the cached value decides at once when it matches; otherwise TimeoutMs 0
// fails at once, a positive TimeoutMs limits the wait and a negative one waits without limit.
// A message delivered before the listener stood is found in the cache right after listening.
// Command supplies cached() (the message's last value) and valueOf(message). Runs on the
// session's thread.
#pragma once

#include "scripts/CMDI/ICmd.h"
#include "scripts/CMDI/TCmdMsgListener.h"

#include <cstdint>

namespace UMSI
{

template <class Msg, class Value, class Command> class TUMSCachedCheckCmd : public CMDI::ICmd
{
public:
    void onMessage(const Msg& message)
    {
        if (!isExecuting() || Command::valueOf(message) != m_expected)
            return;
        m_listener.stop();
        notifySuccessful();
    }

protected:
    void doExecute() override
    {
        if (Command::cached() == m_expected)
        {
            notifySuccessful();
            return;
        }
        if (m_timeoutMs == 0)
        {
            notifyFailed();
            return;
        }
        m_listener.listen(static_cast<Command&>(*this));
        if (Command::cached() == m_expected)
        {
            m_listener.stop();
            notifySuccessful();
            return;
        }
        if (m_timeoutMs > 0)
            startTimeout(m_timeoutMs);
    }
    void doStop() override { m_listener.stop(); }
    void onTimeout() override
    {
        m_listener.stop();
        if (isExecuting())
            notifyFailed();
    }

    int32_t m_timeoutMs = 0;
    Value m_expected{};

private:
    CMDI::TCmdMsgListener<Msg, Command> m_listener;
};

} // namespace UMSI

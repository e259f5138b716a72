// Base of the script commands that wait on a session context of the main shaft (the move
// channel or the window context): it keeps the context it follows, takes the command off the
// context's callback when the command finishes, stops, times out or goes, and ends it.
// The derived command asks for its context in doExecute, registers with follow() when it must
// wait, and answers through finish(). Runs on the session's thread.
#pragma once

#include "scripts/CMDI/ICmd.h"

#include <cstdint>

namespace UMSI
{

template <class Context, class Callback> class TUMSContextCmd : public CMDI::ICmd, public Callback
{
public:
    ~TUMSContextCmd() override { detach(); }

protected:
    // The session's context, kept for detach; the command is not yet called back.
    Context& context()
    {
        m_context = &Context::get(*getSession());
        return *m_context;
    }
    // Calls the command back from now on.
    void follow() { m_context->setCallback(this); }

    void finish(bool successful)
    {
        detach();
        if (successful)
            notifySuccessful();
        else
            notifyFailed();
    }

    void doStop() override { detach(); }
    void onTimeout() override
    {
        if (isExecuting())
            finish(false);
    }

    int32_t m_timeoutMs = 0;

private:
    void detach()
    {
        if (m_context != nullptr)
            m_context->clearCallback(this);
    }

    Context* m_context = nullptr;
};

} // namespace UMSI

// The shape of the parameter commands that wait for a message of their key: with "TimeoutMs"
// and "ParamName" read (the key resolved then), an execution subscribes the command's receiver
// to the key and, for a positive time, arms the timeout. The first message that satisfies the
// command while it executes unsubscribes and succeeds it; the timeout unsubscribes and fails
// it. Messages that arrive when the command no longer executes are ignored. Session thread.
#pragma once

#include "parameters/PARI/ACmdPARParameter.h"
#include "parameters/PARI/CMsgPARParameterChanged.h"
#include "parameters/PARI/TCmdPARParamReceiver.h"

#include <cstdint>
#include <memory>

namespace PARI
{

template <class ReceiverBase, class Msg> class TCmdPARWaitingCommand : public ACmdPARKeyCommand
{
public:
    using CParamReceiver = TCmdPARParamReceiver<ReceiverBase, Msg, TCmdPARWaitingCommand>;

    void parameterReceived(const CParameterPtr& parameter)
    {
        if (!isExecuting() || !isSatisfiedBy(parameter))
            return;
        m_receiver->subscribe(m_id, false);
        notifySuccessful();
    }

protected:
    virtual bool isSatisfiedBy(const CParameterPtr& parameter) = 0;

    // The commands that wait for a state test the last published parameter first: true
    // succeeds, false fails at once with no time, or waits.
    void testPublishedThenWait()
    {
        if (!isResolved())
            notifyFailed();
        else if (isSatisfiedBy(CMsgPARParameterChanged::getLastParameter(m_id)))
            notifySuccessful();
        else if (m_timeoutMs == 0)
            notifyFailed();
        else
            startWaiting();
    }

    void startWaiting()
    {
        if (m_receiver == nullptr)
            m_receiver = std::make_unique<CParamReceiver>(this);
        m_receiver->subscribe(m_id, true);
        if (m_timeoutMs > 0)
            startTimeout(m_timeoutMs);
    }

    void onTimeout() override
    {
        if (m_receiver != nullptr)
            m_receiver->subscribe(m_id, false);
        notifyFailed();
    }

    int32_t m_timeoutMs = 0;
    std::unique_ptr<CParamReceiver> m_receiver;
};

} // namespace PARI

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
    // succeeds, false fails at once with no time, or waits. A command that may wait subscribes
    // before it looks: a delivery fills the last-parameter cache under the channel's lock, which
    // the subscription takes too, so a publication is either in the cache or on its way to the
    // receiver, never lost between the look and the subscription.
    void testPublishedThenWait()
    {
        if (!isResolved())
        {
            notifyFailed();
            return;
        }
        if (m_timeoutMs != 0)
            setSubscribed(true);
        if (isSatisfiedBy(CMsgPARParameterChanged::getLastParameter(m_id)))
        {
            if (m_timeoutMs != 0)
                setSubscribed(false);
            notifySuccessful();
        }
        else if (m_timeoutMs == 0)
            notifyFailed();
        else if (m_timeoutMs > 0)
            startTimeout(m_timeoutMs);
    }

    void startWaiting()
    {
        setSubscribed(true);
        if (m_timeoutMs > 0)
            startTimeout(m_timeoutMs);
    }

    void setSubscribed(bool on)
    {
        if (m_receiver == nullptr)
            m_receiver = std::make_unique<CParamReceiver>(this);
        m_receiver->subscribe(m_id, on);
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

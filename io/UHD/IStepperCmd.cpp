/*
 * Passes itself to its trigger and executor both as the command and as the callback, and forwards
 * their reports to its own callback, dropping them when none is set. A trigger is optional, but
 * prepare and execute need an executor.
 */
#include "io/UHD/IStepperCmd.h"

#include "serialisation/TCSI/assertionFailed.h"

namespace UHD
{

IStepperCmd::~IStepperCmd()
{
    if (m_executor != nullptr)
        m_executor->detach(this);
}

void IStepperCmd::triggered()
{
    if (m_callback != nullptr)
        m_callback->cmdTriggered();
}

void IStepperCmd::execute()
{
    TCSI_ASSERT_TEXT(m_executor != nullptr, "stepper command without executor");
    m_executor->execute(this, this);
}

void IStepperCmd::finished()
{
    if (m_trigger != nullptr)
        m_trigger->commandFinished(this);
}

int32_t IStepperCmd::getTriggerValue()
{
    return m_trigger != nullptr ? m_trigger->getWindowValue() : 0;
}

void IStepperCmd::prepare()
{
    TCSI_ASSERT_TEXT(m_executor != nullptr, "stepper command without executor");
    m_executor->prepare(this, this);
}

void IStepperCmd::prepared(bool arm)
{
    if (arm)
    {
        // The trigger may call triggered() before arm returns. Without a trigger the same report
        // is made directly, so the callback has to cope with an immediate one in both cases.
        if (m_trigger != nullptr)
            m_trigger->arm(this, this);
        else if (m_callback != nullptr)
            m_callback->cmdTriggered();
    }
    else if (m_trigger != nullptr)
    {
        m_trigger->reset();
    }
}

void IStepperCmd::executorDone()
{
    if (m_callback != nullptr)
        m_callback->cmdDone();
}

void IStepperCmd::executorFailed()
{
    if (m_callback != nullptr)
        m_callback->cmdFailed();
}

void IStepperCmd::executorPrepared()
{
    if (m_callback != nullptr)
        m_callback->cmdPrepared();
}

} // namespace UHD

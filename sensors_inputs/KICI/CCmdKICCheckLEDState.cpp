/*
 * Compares the recorded LED state with the wanted one and, if that settles nothing, takes LED
 * messages until one matches or the time runs out. The receiver is not tied to one LED, so
 * onActivateLED does the selection, and m_listening pairs its registration with the removal in
 * stopListening.
 */
#include "sensors_inputs/KICI/CCmdKICCheckLEDState.h"

#include "serialisation/SERI/Declare.h"
#include "serialisation/TCSI/assertionFailed.h"

namespace KICI
{

void CCmdKICCheckLEDState::CLEDStateReceiver::receive(const CMsgKICActivateLED& message)
{
    TCSI_ASSERT_TEXT(m_command != nullptr, "LED state receiver without its command");
    m_command->onActivateLED(message);
}

CCmdKICCheckLEDState::~CCmdKICCheckLEDState()
{
    stopListening();
}

void CCmdKICCheckLEDState::serializeAttributes(SERI::ISerContext& context)
{
    SERI::declare(context, "TimeoutMs", m_timeoutMs);
    SERI::declare(context, "LEDID", m_ledId);
    SERI::declare(context, "Activated", m_activated);
}

bool CCmdKICCheckLEDState::isReached() const
{
    bool activated = false;
    return m_ledId != ANY_LED && CMsgKICActivateLED::getLEDState(m_ledId, activated) &&
           activated == m_activated;
}

void CCmdKICCheckLEDState::doExecute()
{
    if (m_ledId != ANY_LED)
    {
        bool activated = false;
        // An LED without a recorded state fails even with a positive TimeoutMs; for a single LED
        // only a recorded but different state goes on to the wait.
        if (!CMsgKICActivateLED::getLEDState(m_ledId, activated))
        {
            notifyFailed();
            return;
        }
        if (activated == m_activated)
        {
            notifySuccessful();
            return;
        }
    }
    if (m_timeoutMs == 0)
    {
        notifyFailed();
        return;
    }
    // A receiver kept from an earlier run was taken off the channel by stopListening, so it has to
    // register again; a new one gets no such call here.
    if (m_receiver == nullptr)
        m_receiver = std::make_unique<CLEDStateReceiver>(this);
    else
        m_receiver->registerAtChannel();
    m_listening = true;
    // An LED message delivered before the receiver stood is in the table by now.
    if (isReached())
    {
        stopListening();
        notifySuccessful();
        return;
    }
    if (m_timeoutMs > 0)
        startTimeout(m_timeoutMs);
}

void CCmdKICCheckLEDState::onActivateLED(const CMsgKICActivateLED& message)
{
    if (!m_listening || !isExecuting())
        return;
    // With ANY_LED the state is not compared either: a switch-off message completes the command
    // even when Activated is true.
    if (m_ledId != ANY_LED &&
        (message.getLEDID() != m_ledId || message.getActivate() != m_activated))
        return;
    stopListening();
    notifySuccessful();
}

void CCmdKICCheckLEDState::onTimeout()
{
    stopListening();
    if (isExecuting())
        notifyFailed();
}

void CCmdKICCheckLEDState::stopListening()
{
    if (!m_listening)
        return;
    m_listening = false;
    m_receiver->unregisterFromChannel();
}

} // namespace KICI

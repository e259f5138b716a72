/*
 * Settles a key check from the key state table when possible, and otherwise waits for a key
 * message or the timeout. m_listening says whether the receiver is subscribed, and each way out of
 * the wait goes through stopListening, so that a subscription and its withdrawal come in pairs.
 */
#include "sensors_inputs/KICI/CCmdKICCheckKeyState.h"

#include "serialisation/SERI/Declare.h"
#include "serialisation/TCSI/assertionFailed.h"

namespace KICI
{

void CCmdKICCheckKeyState::CKeyStateReceiver::receive(const CMsgKICKeyStateChanged& message)
{
    TCSI_ASSERT_TEXT(m_command != nullptr, "key state receiver without its command");
    m_command->onKeyStateChanged(message);
}

CCmdKICCheckKeyState::~CCmdKICCheckKeyState()
{
    stopListening();
}

void CCmdKICCheckKeyState::serializeAttributes(SERI::ISerContext& context)
{
    SERI::declare(context, "TimeoutMs", m_timeoutMs);
    SERI::declare(context, "KeyCode", m_keyCode);
    SERI::declare(context, "KeyPressed", m_keyPressed);
}

void CCmdKICCheckKeyState::doExecute()
{
    // A key never reported reads as released, so with KeyPressed false the command succeeds here
    // at once.
    if (CMsgKICKeyStateChanged::getKeyState(m_keyCode) == m_keyPressed)
    {
        notifySuccessful();
        return;
    }
    if (m_timeoutMs == 0)
    {
        notifyFailed();
        return;
    }
    if (m_receiver == nullptr)
        m_receiver = std::make_unique<CKeyStateReceiver>(this);
    // The extra notification for a held key stays off, since the second look at the table below
    // covers both states.
    m_receiver->registerKey(m_keyCode, true, false);
    m_listening = true;
    // A key message delivered before the subscription stood is in the table by now.
    if (CMsgKICKeyStateChanged::getKeyState(m_keyCode) == m_keyPressed)
    {
        stopListening();
        notifySuccessful();
        return;
    }
    if (m_timeoutMs > 0)
        startTimeout(m_timeoutMs);
}

void CCmdKICCheckKeyState::onKeyStateChanged(const CMsgKICKeyStateChanged& message)
{
    // A wait for the release (KeyPressed false) passes over a press message, and isExecuting keeps
    // a late message from reporting another result.
    if (!m_listening || !isExecuting() || message.getKeyCode() != m_keyCode ||
        message.getKeyPressed() != m_keyPressed)
        return;
    stopListening();
    notifySuccessful();
}

void CCmdKICCheckKeyState::onTimeout()
{
    stopListening();
    if (isExecuting())
        notifyFailed();
}

void CCmdKICCheckKeyState::stopListening()
{
    if (!m_listening)
        return;
    m_listening = false;
    m_receiver->registerKey(m_keyCode, false, false);
}

} // namespace KICI

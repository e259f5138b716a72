#include "sensors_inputs/KICI/CMsgKICKeyStateChanged.h"

#include "runtime/MSGI/LastStates.h"
#include <map>

namespace KICI
{

namespace
{

// Guarded by the class channel's mutex; kept to the end of the process, as the channel is.
std::map<int32_t, bool>& keyStates()
{
    static auto* states = new std::map<int32_t, bool>();
    return *states;
}

CMutex& channelMutex()
{
    return CMsgKICKeyStateChanged::getStaticChannel().getMutex();
}

} // namespace

bool CMsgKICKeyStateChanged::deliverToReceivers(MSGI::IMsgReceiverList&, MSGI::IMsgReceiver* target)
{
    keyStates()[m_keyCode] = m_keyPressed;
    return deliverToCode(m_keyCode, target);
}

bool CMsgKICKeyStateChanged::getKeyState(int32_t keyCode)
{
    CMutexGuard guard(channelMutex());
    const auto found = keyStates().find(keyCode);
    return found != keyStates().end() && found->second;
}

void CMsgKICKeyStateChanged::subscribe(int32_t keyCode, bool subscribe,
                                       MSGI::IMsgReceiver* receiver, bool notifyIfPressed)
{
    CMutexGuard guard(channelMutex());
    subscribeCode(keyCode, subscribe, receiver);
    if (!subscribe || !notifyIfPressed || !getKeyState(keyCode))
        return;
    // The held key is a state, not new input: never dropped, so it goes from the heap when the
    // pool keeps no reserve.
    CMsgKICKeyStateChangedSender sender;
    CMsgKICKeyStateChanged* message =
        hasSpareBlocks() ? new CMsgKICKeyStateChanged(keyCode, true) : makeOnHeap(keyCode, true);
    sender.MSGI::IMsgSender::send(message, receiver);
}

void CMsgKICKeyStateChanged::forgetKeyStates()
{
    CMutexGuard guard(channelMutex());
    keyStates().clear();
}

bool CMsgKICKeyStateChanged::CMsgKICKeyStateChangedSender::send(int32_t keyCode, bool pressed,
                                                                MSGI::IMsgReceiver* target)
{
    CMsgKICKeyStateChanged* message = nullptr;
    if (hasSpareBlocks())
        message = new CMsgKICKeyStateChanged(keyCode, pressed);
    else if (!pressed)
        message = makeOnHeap(keyCode, false);
    if (message == nullptr)
    {
        traceDropped(keyCode);
        return false;
    }
    MSGI::IMsgSender::send(message, target);
    return true;
}

// A machine's end forgets it, as every store of what messages told last.
const bool g_keyStatesForgotten = MSGI::registerLastState(&CMsgKICKeyStateChanged::forgetKeyStates);

} // namespace KICI

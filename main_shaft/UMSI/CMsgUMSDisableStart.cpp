/*
 * Decides during delivery whether a start lock or release goes on to the receivers, by keeping a
 * list of the senders that hold a lock. That list and the last Set form one state, changed in
 * deliverToReceivers and reset by forgetLastDisableStart. The sender class remembers its last
 * request, so that its destructor can release a lock still held.
 */
#include "main_shaft/UMSI/CMsgUMSDisableStart.h"

#include "main_shaft/UMSI/UMSILastMessages.h"
#include "runtime/MSGI/LastStates.h"

#include <algorithm>
#include <vector>

namespace UMSI
{

namespace
{

// Guarded by the class channel's mutex. The identities are only compared.
struct CLockState
{
    std::vector<const MSGI::IMsgSender*> holders;
    bool lastSet = false;
};

CLockState& lockState()
{
    static CLockState state;
    return state;
}

} // namespace

bool CMsgUMSDisableStart::getLastSet()
{
    CMutexGuard guard(getStaticChannel().getMutex());
    return lockState().lastSet;
}

int CMsgUMSDisableStart::getHolderCount()
{
    CMutexGuard guard(getStaticChannel().getMutex());
    return static_cast<int>(lockState().holders.size());
}

// Takes no guard itself, so the caller must hold the channel's mutex. With A and B both locking,
// A's release leaves one holder and stops here; B's release empties the list and goes on.
bool CMsgUMSDisableStart::deliverToReceivers(MSGI::IMsgReceiverList& receivers,
                                             MSGI::IMsgReceiver* target)
{
    CLockState& state = lockState();
    const MSGI::IMsgSender* identity = getSender();
    const auto found = std::find(state.holders.begin(), state.holders.end(), identity);
    bool deliver = false;
    if (m_set)
    {
        // A repeated lock adds no second entry but is still delivered, so one release is enough.
        if (found == state.holders.end())
        {
            state.holders.push_back(identity);
        }
        deliver = true;
    }
    else if (found != state.holders.end())
    {
        state.holders.erase(found);
        deliver = state.holders.empty();
    }
    if (!deliver)
    {
        return true;
    }
    const bool taken = TMessage::deliverToReceivers(receivers, target);
    // Not reached by a swallowed release, so getLastSet stays true while another sender still
    // holds.
    state.lastSet = m_set;
    return taken;
}

CMsgUMSDisableStart::CMsgUMSDisableStartSender::~CMsgUMSDisableStartSender()
{
    if (m_locking)
    {
        send(false);
    }
}

uint32_t CMsgUMSDisableStart::CMsgUMSDisableStartSender::send(bool set)
{
    m_locking = set;
    return TMsgSender::send(set);
}

// Tells no receiver; a former holder's later release finds no entry and is swallowed.
void forgetLastDisableStart()
{
    CMutexGuard guard(CMsgUMSDisableStart::getStaticChannel().getMutex());
    lockState() = CLockState();
}

// A machine's end forgets it, as every store of what messages told last.
const bool g_lastDisableStartForgotten = MSGI::registerLastState(&forgetLastDisableStart);

} // namespace UMSI

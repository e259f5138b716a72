// The receivers of one message channel, in delivery order.
//
// The list is kept sorted when a receiver registers, never on send: ascending by the receiver's
// thread priority compared as an unsigned 32-bit number (so the operating-system priorities
// 0, 1, 2 come first, then the negative ones from -15 up to -1), equal priorities in the order
// of registration. Guarded by the owning channel's mutex; the list itself has no lock.
#pragma once

#include <cstddef>
#include <vector>

namespace MSGI
{

class IMessage;
class IMsgReceiver;

class IMsgReceiverList
{
public:
    IMsgReceiverList() = default;
    virtual ~IMsgReceiverList() = default;
    IMsgReceiverList(const IMsgReceiverList&) = delete;
    IMsgReceiverList& operator=(const IMsgReceiverList&) = delete;

    // A null receiver is a broken invariant; a receiver already in the list is not added again.
    void insert(IMsgReceiver* receiver);
    // Removes the receiver when present.
    void remove(IMsgReceiver* receiver);
    std::size_t size() const { return m_receivers.size(); }
    bool contains(const IMsgReceiver* receiver) const;

    // Offers the message to every receiver in list order, or, with a target, only to the
    // target (when it is in the list). True when any receiver took it.
    bool deliver(IMessage& message, IMsgReceiver* target) const;

    // Delivery order, for diagnostics and tests.
    const std::vector<IMsgReceiver*>& getReceivers() const { return m_receivers; }

private:
    std::vector<IMsgReceiver*> m_receivers;
};

} // namespace MSGI

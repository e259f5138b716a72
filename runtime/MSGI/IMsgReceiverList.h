// The receivers of one message channel (or of one key of a channel), in delivery order.
//
// The list is kept sorted when a receiver registers, never on send: ascending by the receiver's
// thread priority compared as an unsigned 32-bit number (so the operating-system priorities
// 0, 1, 2 come first, then the negative ones from -15 up to -1), equal priorities in the order
// of registration. Guarded by the owning channel's mutex; the list itself has no lock.
//
// A synchronous handler runs inside the walk, on the same thread, and may register or
// unregister receivers of the same channel. Changes made during a walk never move the walked
// vector: a receiver that leaves is blanked (and not offered the message if not yet reached),
// one that joins waits beside it, and both are settled when the outermost walk ends.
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
    std::size_t size() const { return m_size; }
    bool contains(const IMsgReceiver* receiver) const;

    // Offers the message to every receiver in list order, or, with a target, only to the
    // target (when it is in the list). True when any receiver took it.
    bool deliver(IMessage& message, IMsgReceiver* target);

    // Delivery order, for diagnostics and tests (outside a walk).
    const std::vector<IMsgReceiver*>& getReceivers() const { return m_receivers; }

private:
    void insertSorted(IMsgReceiver* receiver);
    void settle();

    std::vector<IMsgReceiver*> m_receivers;
    // Registered during a walk; sorted in when it ends.
    std::vector<IMsgReceiver*> m_joining;
    std::size_t m_size = 0;
    int m_walking = 0;
    bool m_blanked = false;
};

} // namespace MSGI

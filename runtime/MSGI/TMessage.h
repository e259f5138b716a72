// The shape every message class follows, written once.
//
// A message class derives from TMessage<itself> and names itself with MSGI_MESSAGE; that gives
// it its pool (named after the class, block size its own size), its static channel (same name),
// class-level new and delete on the pool, the creator and its registration with the message
// factory, the receiver and sender counts, getName, getChannel, the typed dispatch and the
// nested sender and receiver types CMsg...Sender and CMsg...Receiver. The class itself adds only
// its fields, its constructors, its getters and the declaration of its attributes:
//
//     class CMsgKICKeyStateChanged : public MSGI::TMessage<CMsgKICKeyStateChanged>
//     {
//         MSGI_MESSAGE(CMsgKICKeyStateChanged, 16)
//     public:
//         CMsgKICKeyStateChanged() = default;
//         CMsgKICKeyStateChanged(int32_t key, bool down) : m_key(key), m_down(down) {}
//         int32_t getKey() const { return m_key; }
//         bool isDown() const { return m_down; }
//         void serializeAttributes(SERI::ISerContext& context) override
//         {
//             SERI::declare(context, "Key", m_key);
//             SERI::declare(context, "Down", m_down);
//         }
//     private:
//         int32_t m_key = 0;
//         bool m_down = false;
//     };
//
//     CMsgKICKeyStateChanged::CMsgKICKeyStateChangedSender sender;   // on the owner's thread
//     sender.send(4, true);                                          // pooled, to all receivers
//
//     class CKeyWatcher : public CMsgKICKeyStateChanged::CMsgKICKeyStateChangedReceiver
//     {
//         void receive(const CMsgKICKeyStateChanged& message) override;  // on the own thread
//     };
//
// The package's registration function calls CMsgKICKeyStateChanged::registerCreator() so the
// factory knows the class by name.
//
// A class whose last message must stay readable (a state) passes KeepsLast = true and gets
// getLastMessage. A class declared with 0 blocks has no pool: its messages come from the heap.
// A class whose receivers need more than the plain receiver (per-key subscription, say) uses
// MSGI_MESSAGE_BASE and declares its own nested classes derived from TMsgSender and
// TMsgReceiver; MSGI::TCodeRoutedMessage is that shape for messages delivered per code.
#pragma once

#include "ExternalSource/PrecompiledHeader/CMemoryPool.h"
#include "ExternalSource/PrecompiledHeader/CMutex.h"
#include "runtime/MSGI/CMsgPtr.h"
#include "runtime/MSGI/IMessage.h"
#include "runtime/MSGI/IMsgChannel.h"
#include "runtime/MSGI/IMsgFactory.h"
#include "runtime/MSGI/IMsgReceiver.h"
#include "runtime/MSGI/IMsgSender.h"
#include "serialisation/SERI/Declare.h"
#include "serialisation/TCSI/assertionFailed.h"

#include <cstddef>
#include <cstdint>
#include <utility>

namespace MSGI
{

// The receiving end of a message class: the component derives from it and overrides the typed
// receive, which runs on the receiver's thread (or the sender's, when synchronous).
template <class Msg> class TMsgReceiver : public IMsgReceiver
{
public:
    using IMsgReceiver::receive;
    virtual void receive(const Msg& message) = 0;

protected:
    TMsgReceiver() : IMsgReceiver(&Msg::getStaticChannel(), &Msg::getStaticChannel()) {}
};

// The sending end of a message class, bound to the constructing thread.
template <class Msg> class TMsgSender : public IMsgSender
{
public:
    TMsgSender() : IMsgSender(&Msg::getStaticChannel()) {}

    // Builds a pooled message from the arguments (any constructor of the class) and sends it to
    // every receiver; returns its serial number. Before messaging starts the message is parked.
    template <class... Args> uint32_t send(Args&&... args)
    {
        return IMsgSender::send(new Msg(std::forward<Args>(args)...));
    }

    // Sends a message built by the caller (no reference of the caller's is taken over).
    uint32_t send(Msg* message) { return IMsgSender::send(message); }

    // As send, but tells whether any receiver took the message.
    template <class... Args> [[nodiscard]] bool trySend(Args&&... args)
    {
        bool delivered = false;
        IMsgSender::send(new Msg(std::forward<Args>(args)...), nullptr, &delivered);
        return delivered;
    }

    // Sends only to target (IMsgReceiver::getAddress); false when it is not registered at the
    // channel or did not take the message.
    template <class... Args> [[nodiscard]] bool trySendTo(IMsgReceiver* target, Args&&... args)
    {
        bool delivered = false;
        IMsgSender::send(new Msg(std::forward<Args>(args)...), target, &delivered);
        return delivered;
    }
};

template <class Derived, bool KeepsLast = false> class TMessage : public IMessage
{
public:
    static IMsgChannel& getStaticChannel()
    {
        static IMsgChannel channel(Derived::className);
        return channel;
    }

    // Never destroyed: a message that a static destructor lets go still finds its pool.
    // (Checked in the body, not in a constraint: the class is incomplete where the base is
    // instantiated.)
    static CMemoryPool& getMemoryPool()
    {
        static_assert(Derived::poolBlocks > 0, "a message class without a pool has none to give");
        static CMemoryPool* pool =
            new CMemoryPool(Derived::poolBlocks, sizeof(Derived), Derived::className);
        return *pool;
    }

    static void* operator new(std::size_t size)
    {
        // A class derived from a message class would need a pool of its own.
        TCSI_ASSERT(size == sizeof(Derived));
        if constexpr (Derived::poolBlocks == 0)
            return ::operator new(size);
        else
            return getMemoryPool().allocate();
    }

    static void operator delete(void* block)
    {
        if constexpr (Derived::poolBlocks == 0)
            ::operator delete(block);
        else
            getMemoryPool().deallocate(block);
    }

    // The factory's creator: a default message from the pool, or from the general heap.
    static IMessage* create(bool pooled)
    {
        if (pooled)
        {
            return new Derived();
        }
        Derived* message = ::new Derived();
        message->setPooled(false);
        return message;
    }

    // Enters the class with the message factory; also makes its channel and pool, so both exist
    // before the first thread runs.
    static void registerCreator()
    {
        getStaticChannel();
        if constexpr (Derived::poolBlocks > 0)
            getMemoryPool();
        IMsgFactory::registerMsgCreator(Derived::className, &create);
    }

    static int getReceiverCount() { return getStaticChannel().getReceiverCount(); }
    static int getSenderCount() { return getStaticChannel().getSenderCount(); }

    // The last message delivered on the channel (classes with KeepsLast only); empty before.
    static void getLastMessage(CMsgPtr<Derived>& out) requires KeepsLast
    {
        CMutexGuard guard(getStaticChannel().getMutex());
        out = lastMessage().get();
    }
    // Back to no last message (classes with KeepsLast only): for the sender whose state it told
    // when it goes, and for tests that start afresh in one process.
    static void resetLastMessage() requires KeepsLast
    {
        CMsgPtr<Derived> dropped;
        CMutexGuard guard(getStaticChannel().getMutex());
        dropped = lastMessage();
        lastMessage() = nullptr;
    }

    const char* getName() const override { return Derived::className; }
    bool keepsState() const override { return KeepsLast; }
    IMsgChannel* getChannel() override { return &getStaticChannel(); }

    void dispatchTo(IMsgReceiver& receiver) const override
    {
        // The typed receiver of this class says so itself (the common case, without a search of
        // the receiver's class); any other must be one all the same. A plain receiver on this
        // channel must take messages in its own generic receive.
        if (receiver.getTypedFor() == &getStaticChannel())
        {
            static_cast<TMsgReceiver<Derived>&>(receiver).receive(
                static_cast<const Derived&>(*this));
            return;
        }
        auto* typed = dynamic_cast<TMsgReceiver<Derived>*>(&receiver);
        TCSI_ASSERT_TEXT(typed != nullptr, "message dispatched to a receiver of another class");
        typed->receive(static_cast<const Derived&>(*this));
    }

    bool deliverToReceivers(IMsgReceiverList& receivers, IMsgReceiver* target) override
    {
        if constexpr (KeepsLast)
        {
            lastMessage() = static_cast<Derived*>(this);
        }
        return IMessage::deliverToReceivers(receivers, target);
    }

    // A class without fields declares nothing; the others override it with one SERI::declare
    // line per field, in stream order.
    void serializeAttributes(SERI::ISerContext&) override {}

private:
    static CMsgPtr<Derived>& lastMessage()
    {
        static CMsgPtr<Derived> last;
        return last;
    }
};

} // namespace MSGI

// In the body of a message class: names the class and its pool size, and declares the nested
// sender and receiver types. Leaves the class in its private part.
#define MSGI_MESSAGE(Class, blocks)                                                                \
    MSGI_MESSAGE_BASE(Class, blocks)                                                               \
public:                                                                                            \
    using Class##Sender = ::MSGI::TMsgSender<Class>;                                               \
    using Class##Receiver = ::MSGI::TMsgReceiver<Class>;                                           \
                                                                                                   \
private:

// The same without the nested sender and receiver, for classes that declare their own.
#define MSGI_MESSAGE_BASE(Class, blocks)                                                           \
public:                                                                                            \
    static constexpr const char* className = #Class;                                               \
    static constexpr uint16_t poolBlocks = blocks;                                                 \
                                                                                                   \
private:

// The shape of messages delivered per code (a key code, an encoder code) instead of to every
// receiver of their class, and sent from a pool that keeps a reserve.
//
// Each class keeps one subscription table, a map from code to a receiver list, shared by all its
// receivers and guarded by the class channel's mutex (the channel holds it while it delivers).
// A receiver gets nothing until it subscribes a code, and may subscribe several. The list of a
// code is made at its first subscription and removed when an unsubscription leaves it empty;
// a receiver that goes takes itself out of every list (unsubscribeAll), which leaves emptied
// lists in place. A message whose code has no list reaches nobody.
//
// Input senders (keys, encoders) keep SPARE_BLOCKS blocks of the pool free for what must not be
// lost: hasSpareBlocks tells whether a message that may be dropped is still sent, and
// traceDropped reports one that is not, by the pool's name, its free blocks and the limit, at
// the first drop of a run and then at its 10th, 100th, 1000th ... drop. makeOnHeap makes a
// message that the pool does not serve.
//
//     class CMsgMIEEncoderValueChanged
//         : public MSGI::TCodeRoutedMessage<CMsgMIEEncoderValueChanged>
//     {
//         MSGI_MESSAGE_BASE(CMsgMIEEncoderValueChanged, 16)
//     public:
//         bool deliverToReceivers(MSGI::IMsgReceiverList&, MSGI::IMsgReceiver* target) override
//         {
//             return deliverToCode(m_encoderCode, target);
//         }
//         ...
//     };
#pragma once

#include "ExternalSource/PrecompiledHeader/CMutex.h"
#include "runtime/MSGI/IMsgChannel.h"
#include "runtime/MSGI/IMsgReceiverList.h"
#include "runtime/MSGI/TMessage.h"
#include "serialisation/TCSI/CTraceZone.h"

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <utility>

namespace MSGI
{

template <class Derived> class TCodeRoutedMessage : public TMessage<Derived>
{
public:
    using Base = TMessage<Derived>;

    // Free pool blocks that droppable input leaves to the rest.
    static constexpr int SPARE_BLOCKS = 2;

    // Adds (on) or removes the receiver under the code; a removal that empties the code's list
    // removes the list. A receiver already subscribed is not added twice.
    static void subscribeCode(int32_t code, bool on, IMsgReceiver* receiver)
    {
        CMutexGuard guard(Base::getStaticChannel().getMutex());
        auto found = table().find(code);
        if (on)
        {
            if (found == table().end())
                found = table().emplace(code, std::make_unique<IMsgReceiverList>()).first;
            found->second->insert(receiver);
        }
        else if (found != table().end())
        {
            found->second->remove(receiver);
            if (found->second->size() == 0)
                table().erase(found);
        }
    }

    // Takes the receiver out of every code's list; emptied lists stay.
    static void unsubscribeAll(IMsgReceiver* receiver)
    {
        CMutexGuard guard(Base::getStaticChannel().getMutex());
        for (auto& [code, list] : table())
            list->remove(receiver);
    }

    // Whether the code has a list, and how many receivers are in it.
    static bool hasSubscriptionEntry(int32_t code)
    {
        CMutexGuard guard(Base::getStaticChannel().getMutex());
        return table().find(code) != table().end();
    }
    static int getSubscriberCount(int32_t code)
    {
        CMutexGuard guard(Base::getStaticChannel().getMutex());
        const auto found = table().find(code);
        return found == table().end() ? 0 : static_cast<int>(found->second->size());
    }

    // True while the pool has more than SPARE_BLOCKS free blocks; a run of drops ends there.
    static bool hasSpareBlocks()
    {
        if (Base::getMemoryPool().getFreeCount() <= SPARE_BLOCKS)
            return false;
        dropRun().store(0, std::memory_order_relaxed);
        return true;
    }

    // Reports a message not sent for lack of free blocks, in the channel's zone: the first drop
    // of a run and then the 10th, 100th ...
    static void traceDropped(int32_t code)
    {
        const uint32_t count = dropRun().fetch_add(1, std::memory_order_relaxed) + 1;
        uint32_t power = 1;
        while (power < count && power <= UINT32_MAX / 10)
            power *= 10;
        TCSI::CTraceZone& zone = Base::getStaticChannel().getZone();
        if (power != count || !zone.isEnabled(TCSI::eWarning))
            return;
        RcPtr<BTI::ITypedWriter> writer;
        zone.getWriter(writer, TCSI::eWarning, TCSI::eDefault);
        writer->write(Derived::className)
            .write(" for code ")
            .write(code)
            .write(" dropped: pool \"")
            .write(Base::getMemoryPool().getName())
            .write("\" has ")
            .write(static_cast<int32_t>(Base::getMemoryPool().getFreeCount()))
            .write(" free blocks, limit ")
            .write(static_cast<int32_t>(SPARE_BLOCKS))
            .write(" (")
            .write(count)
            .write(" dropped in a row)");
    }

    // A message from the general heap, outside the pool.
    template <class... Args> static Derived* makeOnHeap(Args&&... args)
    {
        Derived* message = ::new Derived(std::forward<Args>(args)...);
        message->setPooled(false);
        return message;
    }

    // A receiver that takes itself out of every code before it goes.
    class CCodeReceiver : public TMsgReceiver<Derived>
    {
    public:
        ~CCodeReceiver() override { unsubscribeAll(this); }
    };

protected:
    // Delivery to the code's list (only to target, when given); under the channel's mutex.
    bool deliverToCode(int32_t code, IMsgReceiver* target)
    {
        const auto found = table().find(code);
        return found != table().end() && found->second->deliver(*this, target);
    }

private:
    // Drops since the last message that found its spare blocks.
    static std::atomic<uint32_t>& dropRun()
    {
        static std::atomic<uint32_t> run{0};
        return run;
    }

    // Made by the first use and kept to the end of the process, as the channel is.
    static std::map<int32_t, std::unique_ptr<IMsgReceiverList>>& table()
    {
        static auto* lists = new std::map<int32_t, std::unique_ptr<IMsgReceiverList>>();
        return *lists;
    }
};

} // namespace MSGI

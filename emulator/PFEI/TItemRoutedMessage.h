// The shape of the two item value messages, which are routed by item id instead of going to
// every receiver of their class.
//
// Each class keeps one registry, a map from item id to a receiver list, shared by all its
// receivers and guarded by the class channel's mutex (the channel holds it while it delivers).
// A receiver gets nothing until it subscribes an item id, and may subscribe several; the list
// of an id is made on its first subscription (or getRoute) and then kept, so delivery only looks
// the id up.
// A message whose id has no list reaches nobody. Destroying a receiver takes it out of every
// list before its members go. A sender of many changes of one id (an output item) takes the id's
// list once (getRoute) and makes its messages with it, so that neither the check for a
// listener nor the delivery looks the id up again.
#pragma once

#include "ExternalSource/PrecompiledHeader/CMutex.h"
#include "runtime/MSGI/CPendingMessages.h"
#include "runtime/MSGI/IMsgChannel.h"
#include "runtime/MSGI/IMsgReceiverList.h"
#include "runtime/MSGI/TMessage.h"
#include "serialisation/TCSI/CTraceZone.h"

#include <map>
#include <memory>
#include <string>

namespace PFEI
{

template <class Derived> class TItemRoutedMessage : public MSGI::TMessage<Derived>
{
public:
    using Base = MSGI::TMessage<Derived>;

    TItemRoutedMessage() = default;
    TItemRoutedMessage(std::string itemId, double value)
        : m_itemId(std::move(itemId)), m_value(value)
    {
    }
    // route: the item id's list, as getRoute gave it.
    TItemRoutedMessage(std::string itemId, double value, MSGI::IMsgReceiverList* route)
        : m_itemId(std::move(itemId)), m_value(value), m_route(route)
    {
    }

    const std::string& getItemId() const { return m_itemId; }
    double getValue() const { return m_value; }

    void serializeAttributes(SERI::ISerContext& context) override
    {
        SERI::declare(context, "itemId", m_itemId);
        SERI::declare(context, "value", m_value);
    }

    bool deliverToReceivers(MSGI::IMsgReceiverList&, MSGI::IMsgReceiver* target) override
    {
        if (m_route != nullptr)
            return m_route->deliver(*this, target);
        const auto found = registry().find(m_itemId);
        return found != registry().end() && found->second->deliver(*this, target);
    }

    // False when a message of this id made now would reach no receiver and no trace, so that a
    // sender of many changes (an emulated motor's every step) need not make it. Before messaging
    // starts a message waits for receivers yet to come: true then.
    static bool isHeard(const std::string& itemId)
    {
        return heard([&] {
            const auto found = registry().find(itemId);
            return found != registry().end() && found->second->size() > 0;
        });
    }

    // The list of receivers subscribed under the item id, made empty when it has none yet; kept
    // as long as the registry is.
    static MSGI::IMsgReceiverList& getRoute(const std::string& itemId)
    {
        CMutexGuard guard(Base::getStaticChannel().getMutex());
        std::unique_ptr<MSGI::IMsgReceiverList>& list = registry()[itemId];
        if (!list)
            list = std::make_unique<MSGI::IMsgReceiverList>();
        return *list;
    }

    // As isHeard(itemId), for the id's list as getRoute gave it.
    static bool isHeard(const MSGI::IMsgReceiverList& route)
    {
        return heard([&] { return route.size() > 0; });
    }

    using Base::getReceiverCount;
    // Receivers subscribed under one item id.
    static int getReceiverCount(const std::string& itemId)
    {
        CMutexGuard guard(Base::getStaticChannel().getMutex());
        const auto found = registry().find(itemId);
        return found == registry().end() ? 0 : static_cast<int>(found->second->size());
    }

    class Receiver : public MSGI::TMsgReceiver<Derived>
    {
    public:
        ~Receiver() override
        {
            CMutexGuard guard(Base::getStaticChannel().getMutex());
            for (auto& [itemId, list] : registry())
            {
                list->remove(this);
            }
        }

        // Adds (true) or removes (false) this receiver under the item id.
        void subscribe(const std::string& itemId, bool on)
        {
            CMutexGuard guard(Base::getStaticChannel().getMutex());
            auto found = registry().find(itemId);
            if (on)
            {
                if (found == registry().end())
                {
                    found = registry()
                                .emplace(itemId, std::make_unique<MSGI::IMsgReceiverList>())
                                .first;
                }
                found->second->insert(this);
            }
            else if (found != registry().end())
            {
                found->second->remove(this);
            }
        }
    };

private:
    // isHeard's rule: heard before messaging starts and while the trace takes the channel's
    // messages; else as listed says, asked under the channel's mutex.
    template <class TListed> static bool heard(TListed&& listed)
    {
        if (!MSGI::CPendingMessages::isMessagingStarted())
            return true;
        MSGI::IMsgChannel& channel = Base::getStaticChannel();
        if (channel.getZone().isEnabled(TCSI::eInfo))
            return true;
        CMutexGuard guard(channel.getMutex());
        return listed();
    }

    // Made before the first thread runs (by the first subscription or delivery) and kept to the
    // end of the process, as the channel is.
    static std::map<std::string, std::unique_ptr<MSGI::IMsgReceiverList>>& registry()
    {
        static auto* lists = new std::map<std::string, std::unique_ptr<MSGI::IMsgReceiverList>>();
        return *lists;
    }

    std::string m_itemId;
    double m_value = 0.0;
    // Not serialised: a message read back finds its list by the id.
    MSGI::IMsgReceiverList* m_route = nullptr;
};

} // namespace PFEI

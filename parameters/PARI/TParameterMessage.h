// The shape of the two messages that carry a parameter: the change request and the change
// notification. Each holds a private clone of the parameter it was made from, and is delivered
// per key: a receiver subscribes to the ids it wants and is offered only messages whose
// parameter has one of them. The per-id receiver lists are guarded by the channel's mutex,
// which the channel holds during delivery, so a subscription takes effect between deliveries.
#pragma once

#include "ExternalSource/PrecompiledHeader/CMutex.h"
#include "ExternalSource/PrecompiledHeader/RcPtrImpl.h"
#include "parameters/PARI/CParameter.h"
#include "parameters/PARI/CRwParamSet.h"
#include "parameters/PARI/EParameterId.h"
#include "parameters/PARI/IParameterSet.h"
#include "parameters/PARI/PARIAssert.h"
#include "runtime/MSGI/IMsgChannel.h"
#include "runtime/MSGI/IMsgReceiverList.h"
#include "runtime/MSGI/TMessage.h"
#include "serialisation/BTI/ITypedWriter.h"
#include "serialisation/SERI/CComplexAttribute.h"
#include "serialisation/SERI/ISerContext.h"
#include "serialisation/TCSI/CTraceZone.h"

#include <string>

namespace PARI
{

template <class Derived> class TParameterMessage : public MSGI::TMessage<Derived>
{
public:
    using Base = MSGI::TMessage<Derived>;

    // The factory's messages start empty and get their parameter by reading.
    TParameterMessage() = default;
    // Holds a clone: the sender's own object is never shared with the message.
    explicit TParameterMessage(const CParameterPtr& parameter)
    {
        PARI_ASSERT(!parameter.isNull());
        m_parameter = CParameter::clone(parameter.get());
    }

    CParameterPtr getParameter() const { return m_parameter; }

    void serializeAttributes(SERI::ISerContext& context) override
    {
        CParameter* slot = m_parameter.get();
        CParameter::CStreamer streamer(slot);
        SERI::CComplexAttribute attribute("Parameter", &streamer);
        context.serialize(attribute);
        if (slot != m_parameter.get())
        {
            // Read: the slot's reference becomes the message's.
            m_parameter = slot;
            slot->release();
        }
    }

    bool deliverToReceivers(MSGI::IMsgReceiverList&, MSGI::IMsgReceiver* target) override
    {
        PARI_ASSERT(!m_parameter.isNull());
        static_cast<Derived*>(this)->beforeDelivery(m_parameter);
        const int id = m_parameter->getId();
        if (id < 0 || id >= PARAMETER_ID_COUNT)
        {
            return false;
        }
        return idReceivers()[id].deliver(*this, target);
    }

    using Base::getReceiverCount;
    // Receivers subscribed to one id.
    static int getReceiverCount(int id)
    {
        PARI_ASSERT(id >= 0 && id < PARAMETER_ID_COUNT);
        CMutexGuard guard(Base::getStaticChannel().getMutex());
        return static_cast<int>(idReceivers()[id].size());
    }

    // The trace line of a send: serial number, sender, key and effective value.
    std::string formatTraceLine() const
    {
        std::string line = std::to_string(this->getSerialNumber()) + " >>> ";
        MSGI::IMsgChannel* channel = this->getSentChannel();
        line += channel ? channel->getSenderName(this->getSender()) : std::string("?");
        line += ": ";
        if (m_parameter.isNull())
        {
            return line + "NULL";
        }
        line += m_parameter->getName();
        line += "=";
        appendText(line, m_parameter->getValue(TEMP, true));
        static_cast<const Derived*>(this)->appendTraceDetails(line, m_parameter);
        return line;
    }

    void traceSend() override
    {
        MSGI::IMsgChannel* channel = this->getSentChannel();
        if (channel == nullptr)
        {
            return;
        }
        RcPtr<BTI::ITypedWriter> writer;
        channel->getZone().getWriter(writer, TCSI::eInfo, TCSI::eOut);
        writer->write(formatTraceLine());
    }

    // A receiver gets nothing until it subscribes to ids; destroying it unsubscribes it.
    class Receiver : public MSGI::TMsgReceiver<Derived>
    {
    public:
        ~Receiver() override { subscribeAll(false); }

        void subscribe(int id, bool on)
        {
            PARI_ASSERT(id >= 0 && id < PARAMETER_ID_COUNT);
            if (on)
            {
                Derived::noteSubscribed(id);
            }
            CMutexGuard guard(Base::getStaticChannel().getMutex());
            subscribeId(id, on);
        }

        // Every id, as a recorder or a relay does: no id counts as one the receiver asks for.
        void subscribeAll(bool on)
        {
            CMutexGuard guard(Base::getStaticChannel().getMutex());
            for (int id = 0; id < PARAMETER_ID_COUNT; ++id)
            {
                subscribeId(id, on);
            }
        }

    private:
        void subscribeId(int id, bool on)
        {
            if (on)
            {
                idReceivers()[id].insert(this);
            }
            else
            {
                idReceivers()[id].remove(this);
            }
        }
    };

    class Sender : public MSGI::TMsgSender<Derived>
    {
    public:
        // One pooled message holding a clone; true when a subscriber of the id took it.
        bool send(const CParameterPtr& parameter)
        {
            bool delivered = false;
            MSGI::IMsgSender::send(new Derived(parameter), nullptr, &delivered);
            return delivered;
        }

        // One message per parameter, in ascending id; true when every send was taken.
        bool sendSet(const IParameterSet& set)
        {
            bool all = true;
            IParameterSet::Iterator it;
            set.begin(it);
            CParameterPtr parameter;
            for (set.getIterated(parameter, it); !parameter.isNull();
                 set.getIterated(parameter, it))
            {
                all = send(parameter) && all;
            }
            return all;
        }

        bool sendRwSet(CRwParamSet& set)
        {
            bool all = true;
            IParameterSet::Iterator it;
            set.begin(it);
            for (CParameterHandle parameter = set.getNextParameter(it); !parameter.isNull();
                 parameter = set.getNextParameter(it))
            {
                all = send(CParameterPtr(parameter)) && all;
            }
            return all;
        }
    };

protected:
    static void appendText(std::string& line, const CVariant* value)
    {
        if (value == nullptr)
        {
            line += "NULL";
        }
        else
        {
            value->toText(line);
        }
    }

    // Hooks of the deriving class.
    static void noteSubscribed(int) {}
    void beforeDelivery(const CParameterPtr&) {}
    void appendTraceDetails(std::string&, const CParameterPtr&) const {}

private:
    static MSGI::IMsgReceiverList* idReceivers()
    {
        static MSGI::IMsgReceiverList lists[PARAMETER_ID_COUNT];
        return lists;
    }

    CParameterPtr m_parameter;
};

} // namespace PARI

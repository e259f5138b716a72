// The shape of the two protocol-data messages, written once: a protocol channel number and a
// variant payload held with a counted reference. The nested sender copies the caller's variant
// into a new one for each message, so the caller keeps its own.
//
//     class CMsgSPDSend : public TMsgSPD<CMsgSPDSend>
//     {
//         MSGI_MESSAGE_BASE(CMsgSPDSend, 8)
//     public:
//         using TMsgSPD::TMsgSPD;
//         using CMsgSPDSendSender = Sender;
//         using CMsgSPDSendReceiver = MSGI::TMsgReceiver<CMsgSPDSend>;
//     };
#pragma once

#include "parameters/PARI/CVariant.h"
#include "runtime/MSGI/TMessage.h"
#include "serialisation/SERI/CComplexAttribute.h"

#include <cstdint>

namespace SPDS
{

template <class Derived> class TMsgSPD : public MSGI::TMessage<Derived>
{
public:
    TMsgSPD() = default;
    // Holds a reference to message (which may be null).
    TMsgSPD(int32_t channel, PARI::CVariant* message) : m_channel(channel), m_message(message) {}

    // The protocol channel number (getChannel is the message channel).
    int32_t getChannelNumber() const { return m_channel; }
    const PARI::CVariantPtr& getMessage() const { return m_message; }

    void serializeAttributes(SERI::ISerContext& context) override
    {
        SERI::declare(context, "Channel", m_channel);
        PARI::CVariant* slot = m_message.get();
        PARI::CVariant::CStreamer streamer(slot);
        SERI::CComplexAttribute attribute("Message", &streamer);
        context.serialize(attribute);
        if (slot != m_message.get())
            m_message = slot;
    }

    class Sender : public MSGI::TMsgSender<Derived>
    {
    public:
        // A new pooled message with a copy of message.
        uint32_t send(int32_t channel, const PARI::CVariant& message)
        {
            return MSGI::TMsgSender<Derived>::send(channel, new PARI::CVariant(message));
        }
    };

private:
    int32_t m_channel = 0;
    PARI::CVariantPtr m_message;
};

} // namespace SPDS

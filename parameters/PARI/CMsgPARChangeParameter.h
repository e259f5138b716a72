// The change request: asks the owner of a parameter to change it. Delivered per key to the
// subscribed receivers; the sender learns whether any of them took it.
#pragma once

#include "parameters/PARI/TParameterMessage.h"

namespace PARI
{

class CMsgPARChangeParameter : public TParameterMessage<CMsgPARChangeParameter>
{
    MSGI_MESSAGE_BASE(CMsgPARChangeParameter, 256)

public:
    using TParameterMessage::TParameterMessage;

    class CMsgPARChangeParameterReceiver : public Receiver
    {
    };

    class CMsgPARChangeParameterSender : public Sender
    {
    public:
        // A new parameter of the id whose DEFAULT is the value; the key must be of that type.
        bool sendBool(int id, bool value);
        bool sendLong(int id, int32_t value);
        bool sendFloat(int id, float value);
        // Requests the last published effective value plus delta, clamped into the limits.
        // Nothing is sent when the id was never published or its value is not numeric.
        void increment(int id, int32_t delta);
        void increment(int id, float delta);
    };
};

} // namespace PARI

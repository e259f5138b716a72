// A manual increment encoder was turned: by Delta increments (the sign gives the direction) of
// TicksPerRotation per full turn. The encoder sends one per reported turn; the message reaches
// only the receivers subscribed to its encoder code (TCodeRoutedMessage), and a turn that finds
// the pool without its reserve is dropped and traced.
#pragma once

#include "runtime/MSGI/TCodeRoutedMessage.h"

#include <cstdint>

namespace MIEI
{

class CMsgMIEEncoderValueChanged : public MSGI::TCodeRoutedMessage<CMsgMIEEncoderValueChanged>
{
    MSGI_MESSAGE_BASE(CMsgMIEEncoderValueChanged, 16)

public:
    CMsgMIEEncoderValueChanged() = default;
    CMsgMIEEncoderValueChanged(int32_t encoderCode, int32_t delta, int32_t ticksPerRotation)
        : m_encoderCode(encoderCode), m_delta(delta), m_ticksPerRotation(ticksPerRotation)
    {
    }

    int32_t getEncoderCode() const { return m_encoderCode; }
    int32_t getDelta() const { return m_delta; }
    int32_t getTicksPerRotation() const { return m_ticksPerRotation; }

    void serializeAttributes(SERI::ISerContext& context) override
    {
        SERI::declare(context, "EncoderCode", m_encoderCode);
        SERI::declare(context, "Delta", m_delta);
        SERI::declare(context, "TicksPerRotation", m_ticksPerRotation);
    }

    bool deliverToReceivers(MSGI::IMsgReceiverList&, MSGI::IMsgReceiver* target) override
    {
        return deliverToCode(m_encoderCode, target);
    }

    // Subscribes (or unsubscribes) the receiver to the encoder code.
    static void subscribe(int32_t encoderCode, bool subscribe, MSGI::IMsgReceiver* receiver)
    {
        subscribeCode(encoderCode, subscribe, receiver);
    }

    class CMsgMIEEncoderValueChangedSender : public MSGI::TMsgSender<CMsgMIEEncoderValueChanged>
    {
    public:
        // False when the turn was dropped because the pool had no more than SPARE_BLOCKS free
        // blocks.
        [[nodiscard]] bool send(int32_t encoderCode, int32_t delta, int32_t ticksPerRotation);
    };

    class CMsgMIEEncoderValueChangedReceiver : public CCodeReceiver
    {
    public:
        void registerCode(int32_t encoderCode, bool subscribe)
        {
            CMsgMIEEncoderValueChanged::subscribe(encoderCode, subscribe, this);
        }
    };

private:
    int32_t m_encoderCode = 0;
    int32_t m_delta = 0;
    int32_t m_ticksPerRotation = 0;
};

} // namespace MIEI

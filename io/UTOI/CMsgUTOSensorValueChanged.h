// A new value of the UTO sensor. Every delivery stores the value as the class's last delivered
// value, which the sensor-change script command checks before it waits.
#pragma once

#include "runtime/MSGI/TMessage.h"

#include <cstdint>

namespace UTOI
{

class CMsgUTOSensorValueChanged : public MSGI::TMessage<CMsgUTOSensorValueChanged>
{
    MSGI_MESSAGE(CMsgUTOSensorValueChanged, 8)

public:
    CMsgUTOSensorValueChanged() = default;
    explicit CMsgUTOSensorValueChanged(uint32_t newValue) : m_newValue(newValue) {}

    uint32_t getNewValue() const { return m_newValue; }

    // The value of the last delivered message; 0 before any.
    static uint32_t getLastNewValue();
    // Tests: back to the value at program start.
    static void resetLastNewValue();

    void serializeAttributes(SERI::ISerContext& context) override
    {
        SERI::declare(context, "NewValue", m_newValue);
    }
    bool deliverToReceivers(MSGI::IMsgReceiverList& receivers, MSGI::IMsgReceiver* target) override;

private:
    uint32_t m_newValue = 0;
};

} // namespace UTOI

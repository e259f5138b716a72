// One LED of the machine's keys on the panel: highlighted while the machine software has the
// LED on, so that its widget shows the lit picture. Every switch message for its LED id tells
// the observers, also one that repeats the state; messages for other LEDs are ignored. The LED
// is off until the first message. Made on the window thread, where its messages arrive.
#pragma once

#include "sensors_inputs/KICI/CMsgKICActivateLED.h"
#include "ui_framework/UIF/CUIFPresentationModel.h"

#include <cstdint>

namespace UICSim
{

class CUISimModelKeyLED : public UIF::CUIFPresentationModel,
                          public KICI::CMsgKICActivateLED::CMsgKICActivateLEDReceiver
{
public:
    explicit CUISimModelKeyLED(int32_t ledId) : m_ledId(ledId) {}

    bool isHighlighted() override { return m_state; }

    using KICI::CMsgKICActivateLED::CMsgKICActivateLEDReceiver::receive;
    void receive(const KICI::CMsgKICActivateLED& message) override;

    int32_t getLEDId() const { return m_ledId; }

private:
    int32_t m_ledId;
    bool m_state = false;
};

} // namespace UICSim

// An encoder button of the machine panel: each run turns the knob of the encoder id by the
// increment, as the simulated encoder's bus message, which the manual increment encoder of
// that id applies like a real turn. The panel's buttons auto-repeat, so holding one turns the
// knob on. Without a message bus it sends nothing and traces an error. Window thread.
#pragma once

#include "ui_framework/UIF/IUIFActionCB.h"

#include <cstdint>

namespace UICSim
{

class CUISimActionEncoder : public UIF::IUIFActionCB
{
public:
    CUISimActionEncoder(int16_t encoderId, int32_t increment)
        : m_encoderId(encoderId), m_increment(increment)
    {
    }

    void execute(UIF::CUIFWidget* source) override;

    int16_t getEncoderId() const { return m_encoderId; }
    int32_t getIncrement() const { return m_increment; }

private:
    int16_t m_encoderId;
    int32_t m_increment;
};

} // namespace UICSim

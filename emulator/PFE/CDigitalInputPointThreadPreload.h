// The point "DigitalInputPointThreadPreload": a digital input that remembers what happened
// between two reads. A read gives the level in bit 0 and, since the previous read, 2 was high,
// 4 was low, 8 rising edge, 16 falling edge; the flags then restart from the current level (4
// low, 2 high). The set-up's calculation counts as a change from 0, so a source high at set-up
// reads 11 first. Flags change inside the propagation and are read and cleared under the same
// mutex, so no update falls between the read and the clear. Changes call the interrupt
// callback as the plain digital input does.
#pragma once

#include "emulator/PFE/COutputExpression.h"
#include "emulator/PFE/TNumericPoint.h"
#include "io/IOPI/IDigitalInput.h"

#include <atomic>

namespace PFE
{

class CDigitalInputPointThreadPreload : public TNumericPoint<COutputExpression, IOPI::IDigitalInput>
{
public:
    enum EFlag : uint32_t
    {
        eLevel = 1,
        eWasHigh = 2,
        eWasLow = 4,
        eRisingEdge = 8,
        eFallingEdge = 16
    };

    const char* getName() const override { return "DigitalInputPointThreadPreload"; }

    double calculate() override;
    bool read(int& value) override;
    bool setInterruptCB(IOPI::IInterruptCB* callback) override;
    void onValueChanged(double value) override;

private:
    uint32_t m_flags = 0;
    std::atomic<IOPI::IInterruptCB*> m_interruptCB{nullptr};
};

} // namespace PFE

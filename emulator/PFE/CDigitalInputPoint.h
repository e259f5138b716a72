// The point "DigitalInputPoint": a digital input of the machine software whose value the graph
// computes from the nested node "Value". A read gives that value truncated toward zero (0.7
// reads 0, -1 reads -1); the interrupt callback is called once per change of the value, in the
// thread of the propagation that changed it, under the propagation mutex.
#pragma once

#include "emulator/PFE/COutputExpression.h"
#include "emulator/PFE/TNumericPoint.h"
#include "io/IOPI/IDigitalInput.h"

#include <atomic>

namespace PFE
{

class CDigitalInputPoint : public TNumericPoint<COutputExpression, IOPI::IDigitalInput>
{
public:
    const char* getName() const override { return "DigitalInputPoint"; }

    bool read(int& value) override;
    bool setInterruptCB(IOPI::IInterruptCB* callback) override;
    void onValueChanged(double value) override;

protected:
    std::atomic<IOPI::IInterruptCB*> m_interruptCB{nullptr};
};

// The point "DigitalInputPointWithAutoDelete": the bits of AutoDeleteMask are latched on every
// change that has them set and read once; the other bits read the current value. Latching and
// the read that clears the latch hold the propagation mutex, so no change falls between them.
// Changes call no interrupt callback.
class CDigitalInputPointWithAutoDelete : public CDigitalInputPoint
{
public:
    const char* getName() const override { return "DigitalInputPointWithAutoDelete"; }

    void resolveOperands() override;
    bool read(int& value) override;
    void onValueChanged(double value) override;

private:
    uint32_t m_autoDeleteMask = 0;
    uint32_t m_latched = 0;
};

} // namespace PFE

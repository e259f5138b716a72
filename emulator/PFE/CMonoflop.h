// The operator "Monoflop": a retriggerable pulse of "Time" whole seconds. A falling edge of
// InputNotA, a rising edge of InputB or a rising edge of InputNotReset (with the other inputs
// allowing a trigger) starts or restarts it; InputNotReset 0 holds it at 0. The pulse's end is
// tested on every emulator tick, which the node takes synchronously in the ticker's send; time
// is counted in those ticks (10 ms each), the emulated machine's own time, so a host that pauses
// between two ticks does not end a pulse the emulated machine has not lived through.
#pragma once

#include "emulator/PFE/CMsgPFETick.h"
#include "emulator/PFE/TOperandExpression.h"

namespace PFE
{

class CMonoflop : public TOperandExpression<3>, public CMsgPFETick::CMsgPFETickReceiver
{
public:
    CMonoflop();
    const char* getName() const override { return "Monoflop"; }

    void resolveOperands() override;
    double calculate() override;
    void receive(const CMsgPFETick&) override;
    using CMsgPFETick::CMsgPFETickReceiver::receive;

private:
    static constexpr const char* s_roles[3] = {"InputB", "InputNotA", "InputNotReset"};

    static constexpr uint32_t kTicksPerSecond = 100;

    bool m_running = false;
    // Ticks taken, and the tick the running pulse started in; both guarded by the propagation
    // mutex, under which the ticker's send and the inputs' changes both calculate.
    uint32_t m_ticks = 0;
    uint32_t m_start = 0;
    double m_previousB = 0.0;
    double m_previousNotA = 0.0;
    double m_previousNotReset = 0.0;
    uint32_t m_time = 0;
};

} // namespace PFE

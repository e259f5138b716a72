// The operator "Monoflop": a retriggerable pulse of "Time" whole seconds. A falling edge of
// InputNotA, a rising edge of InputB or a rising edge of InputNotReset (with the other inputs
// allowing a trigger) starts or restarts it; InputNotReset 0 holds it at 0. The pulse's end is
// tested on every emulator tick, which the node takes synchronously in the ticker's send; time
// is the operating-system services' time stamp.
#pragma once

#include "emulator/PFE/CMsgPFETick.h"
#include "emulator/PFE/TOperandExpression.h"
#include "runtime/OSSI/IOSServiceMGR.h"

namespace PFE
{

class CMonoflop : public TOperandExpression<3>, public CMsgPFETick::CMsgPFETickReceiver
{
public:
    CMonoflop();
    const char* getName() const override { return "Monoflop"; }

    void resolveOperands() override;
    double calculate() override;
    void receive(const CMsgPFETick&) override { propagateChange(); }
    using CMsgPFETick::CMsgPFETickReceiver::receive;

private:
    static constexpr const char* s_roles[3] = {"InputB", "InputNotA", "InputNotReset"};

    bool m_running = false;
    OSSI::TimeStamp m_start = 0;
    double m_previousB = 0.0;
    double m_previousNotA = 0.0;
    double m_previousNotReset = 0.0;
    uint32_t m_time = 0;
};

} // namespace PFE

// The operator "Derivation": the change of its Input (revolutions) at each change, a step of
// more than half a revolution counting as a wrap-around, falling back to 0 when the input has
// not changed for TimeOut seconds, counted in emulator ticks (TimeOut x 100, truncated). Ticks
// arrive as events on the emulator's thread; the tick count changes under the propagation mutex,
// since a propagation from another thread may calculate the node at the same time.
#pragma once

#include "emulator/PFE/CMsgPFETick.h"
#include "emulator/PFE/TOperandExpression.h"

namespace PFE
{

class CDerivation : public TOperandExpression<1>, public CMsgPFETick::CMsgPFETickReceiver
{
public:
    CDerivation() : TOperandExpression(s_roles) {}
    const char* getName() const override { return "Derivation"; }

    void resolveOperands() override;
    double calculate() override;
    void receive(const CMsgPFETick&) override;
    using CMsgPFETick::CMsgPFETickReceiver::receive;

private:
    static constexpr const char* s_roles[1] = {"Input"};

    bool m_first = true;
    double m_output = 0.0;
    double m_lastInput = 0.0;
    double m_timeOut = 0.0;
    int32_t m_tickCount = 0;
};

} // namespace PFE

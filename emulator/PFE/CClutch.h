// The operator "Clutch": follows the movement of a rotating position (InputValue, revolutions)
// while engaged (InputDeclutch 0) and holds its value while declutched, so re-engaging never
// jumps. A step of more than half a revolution counts as a wrap-around. Limited to
// MinValue..MaxValue when the two differ, then brought back into [0, 1) by one revolution at
// most. Its value is kept over a restart: "InitialValue", replaced by a saved one, and saved on
// the panel's request like an input's.
#pragma once

#include "emulator/PFE/TOperandExpression.h"
#include "emulator/PFEI/CMsgPFESaveItemValues.h"

namespace PFE
{

class CClutch : public TOperandExpression<2>,
                public PFEI::CMsgPFESaveItemValues::CMsgPFESaveItemValuesReceiver
{
public:
    CClutch() : TOperandExpression(s_roles) {}
    const char* getName() const override { return "Clutch"; }

    void resolveOperands() override;
    double calculate() override;
    void receive(const PFEI::CMsgPFESaveItemValues&) override { saveValue(); }
    using PFEI::CMsgPFESaveItemValues::CMsgPFESaveItemValuesReceiver::receive;

private:
    static constexpr const char* s_roles[2] = {"InputDeclutch", "InputValue"};

    double m_lastInput = 0.0;
    double m_output = 0.0;
    bool m_first = true;
    double m_initialValue = 1.0;
    double m_maximum = 0.0;
    double m_minimum = 0.0;
};

} // namespace PFE

// The operator "Rotor": a position in revolutions, [0, 1), turning at Input revolutions per
// second. Every emulator tick after the first adds Input x 0.01 (the tick's 10 ms, taken as a
// constant) and passes the change on; the tick is taken synchronously in the ticker's send and
// changes the value under the propagation mutex. The value is kept over a restart like an
// input's: "InitialValue", replaced by a saved one, saved on the panel's request.
#pragma once

#include "emulator/PFE/CMsgPFETick.h"
#include "emulator/PFE/TOperandExpression.h"
#include "emulator/PFEI/CMsgPFESaveItemValues.h"

namespace PFE
{

class CRotor : public TOperandExpression<1>,
               public CMsgPFETick::CMsgPFETickReceiver,
               public PFEI::CMsgPFESaveItemValues::CMsgPFESaveItemValuesReceiver
{
public:
    // The tick period in seconds.
    static constexpr double kTickSeconds = 0.01;

    CRotor();
    const char* getName() const override { return "Rotor"; }

    void resolveOperands() override;
    double calculate() override { return m_value; }
    void receive(const CMsgPFETick&) override;
    void receive(const PFEI::CMsgPFESaveItemValues&) override { saveValue(); }
    using CMsgPFETick::CMsgPFETickReceiver::receive;

private:
    static constexpr const char* s_roles[1] = {"Input"};

    double m_value = 0.0;
    bool m_firstTick = true;
};

} // namespace PFE

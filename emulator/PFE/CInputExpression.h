// A node whose value is set from outside the graph: the base of the simulated points the
// machine software writes and of the input items a panel sets. No type name of its own.
//
// At set-up its value is the attribute "InitialValue" (Type "Float"), replaced by the value
// saved under the node's registry key when there is one; on the save request it writes its
// value there. A subclass sets the value when its source delivers one and then calls
// propagateChange. The save request is taken on the thread that made the node, the emulator's.
#pragma once

#include "emulator/PFE/CExpression.h"
#include "emulator/PFEI/CMsgPFESaveItemValues.h"

namespace PFE
{

class CInputExpression : public CExpression,
                         public PFEI::CMsgPFESaveItemValues::CMsgPFESaveItemValuesReceiver
{
public:
    using CExpression::getName;

    void resolveOperands() override;
    double calculate() override { return m_value; }
    bool isInput() const override { return true; }

    void receive(const PFEI::CMsgPFESaveItemValues& message) override;
    using PFEI::CMsgPFESaveItemValues::CMsgPFESaveItemValuesReceiver::receive;

protected:
    CInputExpression() = default;

    // Sets the value from outside the graph and passes the change on, in the caller's thread
    // under the propagation mutex; an equal value passes nothing on.
    void changeValue(double value);

    // The node's own value; a subclass sets it, then propagates.
    double m_value = 0.0;
};

} // namespace PFE

// A fixed value: the leaf of expressions that patterns and segments build, stored as "Value".
#pragma once

#include "pattern_model/USP/IOperand.h"

namespace USP
{

// Carries a number that answers evaluate without asking other operands, which is why it takes none
// and is valid from construction on. The default value is 0.0, and setValue changes what the next
// evaluate returns. A clone gets the value alone, so later changes to either object leave the
// other as it was.
class CConstantOperation : public IOperand
{
public:
    CConstantOperation() = default;
    explicit CConstantOperation(double value) : m_value(value) {}

    const char* getName() const override { return "ConstantOperation"; }
    void serializeAttributes(SERI::ISerContext& context) override;
    bool acceptsOperandType(int) const override { return false; }
    int getRequiredOperandCount() const override { return 0; }
    const std::string& getDescription() override;
    int getOperationType() const override { return OT_CONSTANT; }
    bool evaluate(double* value) override;
    bool isValid() override { return true; }
    IOperandPtr clone() const override { return new CConstantOperation(m_value); }

    double getValue() const { return m_value; }
    void setValue(double value) { m_value = value; }

private:
    double m_value = 0.0;
};

} // namespace USP

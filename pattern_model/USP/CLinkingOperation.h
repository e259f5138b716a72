// An operand that forwards to one other operand, which it shares (operand 0 of its list).
// Elements use it where a value of theirs must follow an operand owned by another element. It
// is not a control link: it carries no parameter and has no observers, and like the links it
// is never part of a stored tree.
#pragma once

#include "pattern_model/USP/IOperand.h"

namespace USP
{

class CLinkingOperation : public IOperand
{
public:
    explicit CLinkingOperation(const IOperandPtr& linked = IOperandPtr());

    const char* getName() const override { return "LinkingOperation"; }
    void serializeAttributes(SERI::ISerContext&) override {}
    bool acceptsOperandType(int) const override { return false; }
    int getRequiredOperandCount() const override { return 1; }
    const std::string& getDescription() override;
    int getOperationType() const override { return OT_LINKING; }
    bool evaluate(double* value) override;
    bool isValid() override;
    // A new linking operation on the same linked operand.
    IOperandPtr clone() const override;

    // Like setOperand: an empty handle changes nothing.
    void setLinkedOperand(const IOperandPtr& linked);
    IOperandPtr getLinkedOperand() const { return getOperand(0); }
};

} // namespace USP

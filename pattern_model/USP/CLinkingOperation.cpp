#include "pattern_model/USP/CLinkingOperation.h"

namespace USP
{

CLinkingOperation::CLinkingOperation(const IOperandPtr& linked)
{
    setLinkedOperand(linked);
}

const std::string& CLinkingOperation::getDescription()
{
    m_description = "returns the value of another linked operand";
    return m_description;
}

bool CLinkingOperation::evaluate(double* value)
{
    // Read through the list's own handle: a scaler or translator is read several times for
    // every command, and a reading changes no operand list.
    IOperand* linked = m_operands.empty() ? nullptr : m_operands.front().get();
    return linked != nullptr && linked->evaluate(value);
}

bool CLinkingOperation::isValid()
{
    IOperandPtr linked = getLinkedOperand();
    return !linked.isNull() && linked->isValid();
}

IOperandPtr CLinkingOperation::clone() const
{
    return new CLinkingOperation(getLinkedOperand());
}

void CLinkingOperation::setLinkedOperand(const IOperandPtr& linked)
{
    setOperand(0, linked);
}

} // namespace USP

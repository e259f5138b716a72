#include "pattern_model/USP/CArithmeticOperation.h"

#include "serialisation/SERI/Declare.h"

namespace USP
{

void CArithmeticOperation::read(SERI::IInputStreamer& streamer)
{
    m_streamedOperands.clear();
    IOperand::read(streamer);
    m_operands.clear();
    for (IOperand* streamed : m_streamedOperands)
    {
        // A surplus operand is not taken and goes with this handle.
        IOperandPtr operand(streamed);
        addOperand(operand);
    }
    m_streamedOperands.clear();
}

void CArithmeticOperation::write(SERI::IOutputStreamer& streamer)
{
    m_streamedOperands.clear();
    for (const IOperandPtr& operand : m_operands)
    {
        if (!operand.isNull())
        {
            m_streamedOperands.push_back(operand.get());
        }
    }
    IOperand::write(streamer);
    m_streamedOperands.clear();
}

void CArithmeticOperation::serializeAttributes(SERI::ISerContext& context)
{
    SERI::declare(context, "Child", m_streamedOperands, getFactory());
}

bool CArithmeticOperation::acceptsOperandType(int type) const
{
    return type > 0 && type < 26 && type != OT_LINKING && type != OT_REFERENCING;
}

bool CArithmeticOperation::isValid()
{
    if (getOperandCount() != static_cast<unsigned>(getRequiredOperandCount()))
    {
        return false;
    }
    for (const IOperandPtr& operand : m_operands)
    {
        if (operand.isNull() || !operand->isValid())
        {
            return false;
        }
    }
    return true;
}

void CArithmeticOperation::setOperands(std::initializer_list<IOperandPtr> operands)
{
    for (const IOperandPtr& operand : operands)
    {
        if (operand.isNull())
        {
            return;
        }
    }
    for (const IOperandPtr& operand : operands)
    {
        addOperand(operand);
    }
}

} // namespace USP

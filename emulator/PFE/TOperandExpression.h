// The shape of a node that computes from a fixed list of nested operands: the class names the
// roles (keys of its nested "Expressions") once, and resolveOperands looks each up in that
// order, keeps it and appends it to the operands, so initialisation and dependent registration
// follow the same order. A missing role is a set-up fault.
//
//     class CAddition : public TOperandExpression<2>
//     {
//     public:
//         CAddition() : TOperandExpression(s_roles) {}
//         double calculate() override { return operandValue(0) + operandValue(1); }
//     private:
//         static constexpr const char* s_roles[2] = {"SummandA", "SummandB"};
//     };
#pragma once

#include "emulator/PFE/CExpression.h"

#include <array>
#include <cstddef>

namespace PFE
{

template <std::size_t N> class TOperandExpression : public CExpression
{
public:
    void resolveOperands() override
    {
        for (std::size_t i = 0; i < N; ++i)
        {
            m_operands[i] = &getSubExpression(m_roles[i]);
            appendOperand(*m_operands[i]);
        }
    }

protected:
    explicit TOperandExpression(const char* const (&roles)[N]) : m_roles(roles) {}

    // The operand's value, pulled when it is needed: from the node it stands for, without a
    // look at the operand itself (most operands are references to other nodes).
    double operandValue(std::size_t i)
    {
        CExpression* node = m_values[i];
        return node != nullptr ? valueOfValueNode(node) : m_operands[i]->getValue();
    }
    CExpression* getOperand(std::size_t i) const { return m_operands[i]; }

    void onForwardingLinked() override
    {
        for (std::size_t i = 0; i < N; ++i)
        {
            m_values[i] = m_operands[i] != nullptr ? valueNodeOf(m_operands[i]) : nullptr;
        }
    }

private:
    const char* const* m_roles;
    std::array<CExpression*, N> m_operands{};
    // Each operand's value node, once the forwarding is linked.
    std::array<CExpression*, N> m_values{};
};

} // namespace PFE

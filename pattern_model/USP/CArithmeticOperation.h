// The base of the eleven operations that combine operands arithmetically or compare them
// (sum, difference, product, division, negation, the conditional choice, five comparisons).
// Their inputs are the operand list; values are doubles; comparisons give 1.0 or 0.0 so that
// they can feed arithmetic and the conditional. Nothing is cached: every evaluate computes
// anew. A missing operand makes evaluate answer false; an operand that exists but gives no
// value contributes 0.0.
//
// Stored under the kind's name with one attribute, the collection "Child" of its operands in
// order, each created by name through the operand's factory when read. Operands read beyond
// the number the kind takes are dropped (and deleted).
//
// TArithmeticOperation writes the shape of a kind once; a kind names itself and its rule:
//
//     class CSumOperation : public TArithmeticOperation<CSumOperation, 2, OT_SUM>
//     {
//     public:
//         static constexpr const char* NAME = "SumOperation";
//         static constexpr const char* DESCRIPTION = "returns the value of ( OPERAND 1 + OPERAND 2
//         )"; using TArithmeticOperation::TArithmeticOperation; static bool compute(const double*
//         v, double& result) { result = v[0] + v[1]; return true; }
//     };
#pragma once

#include "pattern_model/USP/IOperand.h"

#include <array>
#include <initializer_list>

namespace USP
{

class CArithmeticOperation : public IOperand
{
public:
    void read(SERI::IInputStreamer& streamer) override;
    void write(SERI::IOutputStreamer& streamer) override;
    void serializeAttributes(SERI::ISerContext& context) override;
    // Every kind but linking and referencing operations, codes without a kind included.
    bool acceptsOperandType(int type) const override;
    // Exactly the number of operands the kind takes, each of them valid.
    bool isValid() override;

protected:
    // Appends the operands in order when none is empty; otherwise appends none.
    void setOperands(std::initializer_list<IOperandPtr> operands);
    template <std::size_t N> void setOperands(const std::array<IOperandPtr, N>& operands)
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
};

template <class Derived, int Count, EOperandType Type>
class TArithmeticOperation : public CArithmeticOperation
{
public:
    TArithmeticOperation() = default;
    TArithmeticOperation(const IOperandPtr& a) requires(Count == 1) { setOperands({a}); }
    TArithmeticOperation(const IOperandPtr& a, const IOperandPtr& b) requires(Count == 2)
    {
        setOperands({a, b});
    }
    TArithmeticOperation(const IOperandPtr& a, const IOperandPtr& b,
                         const IOperandPtr& c) requires(Count == 3)
    {
        setOperands({a, b, c});
    }

    const char* getName() const override { return Derived::NAME; }
    int getRequiredOperandCount() const override { return Count; }
    int getOperationType() const override { return Type; }
    const std::string& getDescription() override
    {
        m_description = Derived::DESCRIPTION;
        return m_description;
    }

    bool evaluate(double* value) override
    {
        if (value == nullptr)
        {
            return false;
        }
        double values[Count] = {};
        bool complete = true;
        for (unsigned i = 0; i < static_cast<unsigned>(Count); ++i)
        {
            if (!evaluateOperand(i, values[i]))
            {
                // The conditional looks at all three before it gives up.
                if (Count != 3)
                {
                    return false;
                }
                complete = false;
            }
        }
        double result = 0.0;
        if (!complete || !Derived::compute(values, result))
        {
            return false;
        }
        *value = result;
        return true;
    }

    // Deep: the copy gets clones of the operands; with one missing it gets none.
    IOperandPtr clone() const override
    {
        std::array<IOperandPtr, Count> clones;
        for (int i = Count - 1; i >= 0; --i)
        {
            IOperandPtr operand = getOperand(static_cast<unsigned>(i));
            if (!operand.isNull())
            {
                clones[i] = operand->clone();
            }
        }
        auto* copy = new Derived();
        copy->setOperands(clones);
        return copy;
    }
};

} // namespace USP

// A node whose value is the value of a top-level node, named by its attribute
// "ReferencedExpression" (type name "ExpressionReference"). The name may belong to any top-level
// node but a cloned point, wherever it stands in the file. It forwards that node's value and
// does nothing else, so a linked graph reads through it and propagates past it.
#pragma once

#include "emulator/PFE/CExpression.h"

namespace PFE
{

class CExpressionReference : public CExpression
{
public:
    const char* getName() const override { return "ExpressionReference"; }
    void resolveOperands() override;
    double calculate() override { return m_referenced->getValue(); }
    CExpression* getForwardedNode() const override { return m_referenced; }

    const std::string& getReferencedName() const { return m_referencedName; }

private:
    CExpression* m_referenced = nullptr;
    std::string m_referencedName;
};

} // namespace PFE

// The height of the referenced segment (its y-extent). Only segments measure themselves this way: a
// reference to any other element gives no value.
#pragma once

#include "pattern_model/USP/CReferencingOperation.h"

namespace USP
{

class CHeightOfOperation : public CReferencingOperation
{
public:
    CHeightOfOperation() = default;
    explicit CHeightOfOperation(const CElementPointer& pointer) : CReferencingOperation(pointer) {}

    const char* getName() const override { return "HeightOfOperation"; }
    const std::string& getDescription() override;
    int getOperationType() const override { return OT_HEIGHT_OF; }
    bool evaluate(double* value) override;
    IOperandPtr clone() const override { return new CHeightOfOperation(m_elementPointer); }
};

} // namespace USP

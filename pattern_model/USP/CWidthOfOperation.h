// The width of the referenced segment (its x-range). Only segments measure themselves this way: a
// reference to any other element gives no value.
#pragma once

#include "pattern_model/USP/CReferencingOperation.h"

namespace USP
{

class CWidthOfOperation : public CReferencingOperation
{
public:
    CWidthOfOperation() = default;
    explicit CWidthOfOperation(const CElementPointer& pointer) : CReferencingOperation(pointer) {}

    const char* getName() const override { return "WidthOfOperation"; }
    const std::string& getDescription() override;
    int getOperationType() const override { return OT_WIDTH_OF; }
    bool evaluate(double* value) override;
    IOperandPtr clone() const override { return new CWidthOfOperation(m_elementPointer); }
};

} // namespace USP

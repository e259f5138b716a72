// The value of one property (by parameter id) that the referenced element holds itself, not
// one it inherits. Stored as the reference's "Child" and "ParameterId"; an id that is no
// parameter key makes the stored form bad data.
#pragma once

#include "pattern_model/USP/CReferencingOperation.h"

#include <cstdint>

namespace USP
{

class CPropertyOperation : public CReferencingOperation
{
public:
    CPropertyOperation() = default;
    CPropertyOperation(const CElementPointer& pointer, int parameterId);
    CPropertyOperation(const CPropertyOperation& other);

    // Refuses a "ParameterId" that is no parameter key (the stream's format error).
    void read(SERI::IInputStreamer& streamer) override;
    const char* getName() const override { return "PropertyOperation"; }
    void serializeAttributes(SERI::ISerContext& context) override;
    const std::string& getDescription() override;
    int getOperationType() const override { return OT_PROPERTY; }
    // The referenced element's own property; empty when the reference does not resolve.
    PARI::CParameterHandle getParameter() const override;
    // The effective value (TEMP, else USER, else DEFAULT).
    bool evaluate(double* value) override;
    bool isValid() override { return !getParameter().isNull(); }
    IOperandPtr clone() const override;
    bool resolveReferenceInformation(const CElementPointer& from, const CElementPointer& to,
                                     bool added) override;
    bool resolveReverseReferenceInformation() override;
    void setOwnerElement(AElementPtr owner) override;

    // Whether the id names a key of the parameter key table.
    static bool isParameterKey(int64_t id);

    int32_t getParameterId() const { return m_parameterId; }
    const PARI::CParameterHandle& getHeldParameter() const { return m_heldParameter; }

private:
    int32_t m_parameterId = -1;
    PARI::CParameterHandle m_heldParameter;
};

} // namespace USP

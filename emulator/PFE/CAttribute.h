// A typed attribute of an expression node, as the expression file gives it: a Type ("Float",
// "UnsignedInteger", "String", "Text" or "Reference") and the value as text. The getters read
// the text as their type demands; a getter of another type than the attribute's is a fault,
// reported with the node and attribute it concerns. Made while the file is read and owned by
// its node; read during set-up on the emulator's thread.
#pragma once

#include "serialisation/SERI/IComplexType.h"

#include <cstdint>
#include <string>

namespace PFE
{

class CExpression;

class CAttribute : public SERI::IComplexType
{
public:
    CAttribute() = default;
    CAttribute(std::string type, std::string value)
        : m_type(std::move(type)), m_value(std::move(value))
    {
    }

    const char* getName() const override { return "Attribute"; }
    void serializeAttributes(SERI::ISerContext& context) override;
    uint16_t getObjectId() const override { return m_objectId; }
    void setObjectId(uint16_t id) override { m_objectId = id; }

    // "Float": the value read as a decimal number from its start (leading blanks skipped,
    // reading stops at the first character not part of the number, no number gives 0).
    double getDouble() const;
    // "UnsignedInteger": the value read as a decimal integer the same way.
    uint32_t getUnsigned() const;
    // "String", "Text" or "Reference": the value unchanged.
    const std::string& getString() const;

    const std::string& getType() const { return m_type; }
    const std::string& getValue() const { return m_value; }

    // Where the attribute sits, for the reports of its getters.
    void setOwner(const CExpression* owner, const std::string& key);

private:
    [[noreturn]] void failType(const char* wanted) const;

    std::string m_type;
    std::string m_value;
    uint16_t m_objectId = 1;
    const CExpression* m_owner = nullptr;
    std::string m_key;
};

} // namespace PFE

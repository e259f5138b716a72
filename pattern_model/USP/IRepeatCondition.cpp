/*
 * Carries the reference count that keeps a repeat condition alive and the helpers through which
 * concrete conditions fill their fields and reach the parameters behind their links. A read goes
 * from link to parameter to the effective value, while a write lands in the TEMP layer alone, so
 * the layers beneath keep their values. Setters and readers test for an empty handle before
 * dereferencing it, because dereferencing an empty handle stops the program.
 */
#include "pattern_model/USP/IRepeatCondition.h"

#include "parameters/PARI/EParameterLayer.h"
#include "parameters/PARI/EVariantType.h"
#include "pattern_model/USP/IOperand.h"
#include "serialisation/TCSI/assertionFailed.h"

#include <limits>

namespace USP
{

bool IRepeatCondition::isPending(const double&)
{
    return false;
}

void IRepeatCondition::addRef()
{
    // Tested before counting: past 65535 the count would wrap to 0 while handles still exist.
    TCSI_ASSERT(m_refCount != std::numeric_limits<uint16_t>::max());
    ++m_refCount;
}

void IRepeatCondition::release()
{
    TCSI_ASSERT(m_refCount != 0);
    if (--m_refCount == 0)
    {
        // The object must come from new, and nothing may touch a member after this.
        delete this;
    }
}

void IRepeatCondition::setControlLinkField(IOperandPtr& field, const IOperandPtr& operand)
{
    // A refused operand leaves the field's earlier link in place.
    if (!operand.isNull() && isControlLinkType(operand->getOperationType()))
    {
        field = operand;
    }
}

void IRepeatCondition::setOperandField(IOperandPtr& field, const IOperandPtr& operand)
{
    // An empty handle therefore cannot clear a field.
    if (!operand.isNull())
    {
        field = operand;
    }
}

void IRepeatCondition::setConditionField(IRepeatConditionPtr& field,
                                         const IRepeatConditionPtr& condition)
{
    if (!condition.isNull())
    {
        field = condition;
    }
}

PARI::CParameterHandle IRepeatCondition::parameterOf(const IOperandPtr& link)
{
    return link.isNull() ? PARI::CParameterHandle() : link->getParameter();
}

bool IRepeatCondition::linkLong(const IOperandPtr& link, int32_t& value)
{
    PARI::CParameterHandle parameter = parameterOf(link);
    // On false the caller's value stays as it was.
    if (!PARI::CParameter::hasValue(parameter, PARI::TEMP, true))
    {
        return false;
    }
    value = parameter->getValue(PARI::TEMP, true)->getLong();
    return true;
}

bool IRepeatCondition::linkBool(const IOperandPtr& link, bool& value)
{
    PARI::CParameterHandle parameter = parameterOf(link);
    if (!PARI::CParameter::hasValue(parameter, PARI::TEMP, true))
    {
        return false;
    }
    value = parameter->getValue(PARI::TEMP, true)->getBool();
    return true;
}

namespace
{

// A variant of the parameter's own type: the parameter refuses any other.
PARI::CVariant* variantFor(const PARI::CParameterHandle& parameter, int32_t value)
{
    // A value of 5 becomes true for VT_BOOL and 5.0f for VT_FLOAT.
    switch (parameter->getType())
    {
    case PARI::VT_BOOL:
        return new PARI::CVariant(value != 0);
    case PARI::VT_FLOAT:
        return new PARI::CVariant(static_cast<float>(value));
    default:
        return new PARI::CVariant(value);
    }
}

} // namespace

bool IRepeatCondition::setLinkLong(const IOperandPtr& link, int32_t value)
{
    PARI::CParameterHandle parameter = parameterOf(link);
    if (parameter.isNull())
    {
        return false;
    }
    parameter->setTempValue(variantFor(parameter, value));
    return true;
}

bool IRepeatCondition::setLinkBool(const IOperandPtr& link, bool value)
{
    // For a numeric parameter true is stored as 1.
    return setLinkLong(link, value ? 1 : 0);
}

bool IRepeatCondition::operandValue(const IOperandPtr& operand, double& value)
{
    return !operand.isNull() && operand->evaluate(&value);
}

} // namespace USP

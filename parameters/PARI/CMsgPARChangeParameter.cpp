/*
 * Builds change requests, either from a plain value or from the last published state plus a delta.
 * An increment clones the published parameter, adds the delta, brings the sum to the key's type,
 * clamps it and stores it as the TEMP value of the clone. The request then carries the other
 * layers and the limits along.
 */
#include "parameters/PARI/CMsgPARChangeParameter.h"

#include "parameters/PARI/CMsgPARParameterChanged.h"

namespace PARI
{

bool CMsgPARChangeParameter::CMsgPARChangeParameterSender::sendBool(int id, bool value)
{
    // The C++ type of the argument decides the variant's type; nothing is converted to the key's
    // type here.
    return send(CParameterPtr(new CParameter(id, new CVariant(value))));
}

bool CMsgPARChangeParameter::CMsgPARChangeParameterSender::sendLong(int id, int32_t value)
{
    return send(CParameterPtr(new CParameter(id, new CVariant(value))));
}

bool CMsgPARChangeParameter::CMsgPARChangeParameterSender::sendFloat(int id, float value)
{
    return send(CParameterPtr(new CParameter(id, new CVariant(value))));
}

namespace
{

// The last published parameter of the id as a new parameter, with its effective value if that
// is numeric; empty otherwise.
CParameterPtr changeParameterIncrementBase(int id, CVariant*& value)
{
    // This read also marks the id as asked for, so an increment of a key without an owner shows up
    // among the unpublished wanted ids.
    CParameterPtr last = CMsgPARParameterChanged::getLastParameter(id);
    if (last.isNull())
    {
        return CParameterPtr();
    }
    value = last->getValue(TEMP, true);
    if (value == nullptr || !value->isNumeric())
    {
        return CParameterPtr();
    }
    // The published parameter is shared with the cache and with receivers, so the increment must
    // write to a clone.
    return CParameterPtr(CParameter::clone(last.get()));
}

void changeParameterClamp(const CParameterPtr& parameter, CVariant* value)
{
    const CVariant* min = parameter->getMin();
    const CVariant* max = parameter->getMax();
    // Clamping needs both limits; with only one of them set the value passes unchanged.
    if (min == nullptr || max == nullptr || min->isEmpty() || max->isEmpty())
    {
        return;
    }
    // The value's own type selects the comparison, so callers convert to the key's type first.
    // With limits 0 and 100, 98 plus 5 gives 103 and is cut to 100. Other types, such as bool, are
    // left alone.
    if (value->isLong())
    {
        *value = std::min(std::max(value->getLong(), min->getLong()), max->getLong());
    }
    else if (value->isFloat())
    {
        *value = std::min(std::max(value->getFloat(), min->getFloat()), max->getFloat());
    }
}

} // namespace

void CMsgPARChangeParameter::CMsgPARChangeParameterSender::increment(int id, int32_t delta)
{
    CVariant* current = nullptr;
    CParameterPtr copy = changeParameterIncrementBase(id, current);
    if (copy.isNull())
    {
        return;
    }
    // Added as unsigned because signed overflow is undefined in C++; 2147483647 plus 1 wraps to
    // -2147483648 instead.
    CVariantPtr next(new CVariant(static_cast<int32_t>(static_cast<uint32_t>(current->getLong()) +
                                                       static_cast<uint32_t>(delta))));
    if (copy->getType() == VT_FLOAT)
    {
        // The key's own type decides what TEMP may hold.
        next = new CVariant(static_cast<float>(next->getLong()));
    }
    // Runs after the type change above, so a float key is compared with its limits as floats.
    changeParameterClamp(copy, next.get());
    copy->setTempValue(next.get());
    static_cast<void>(send(copy));
}

void CMsgPARChangeParameter::CMsgPARChangeParameterSender::increment(int id, float delta)
{
    CVariant* current = nullptr;
    CParameterPtr copy = changeParameterIncrementBase(id, current);
    if (copy.isNull())
    {
        return;
    }
    CVariantPtr next(new CVariant(current->getFloat() + delta));
    // A long key gets a long again before the clamp, so the limits are compared as whole numbers.
    if (copy->getType() == VT_LONG)
    {
        next = new CVariant(next->getFloat(), VT_LONG);
    }
    changeParameterClamp(copy, next.get());
    copy->setTempValue(next.get());
    // The increment returns nothing, so a caller cannot learn from it whether a receiver took the
    // request.
    static_cast<void>(send(copy));
}

} // namespace PARI

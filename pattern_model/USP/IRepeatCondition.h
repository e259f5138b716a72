// A repeat condition decides how often a combination, pattern or segment is sewn again: until
// a counter runs out, until a counted or measured amount is reached, until a boolean machine
// parameter is set, or by a switch between two other conditions. The counts live in the TEMP
// layers of the parameters behind the control links a condition holds, so every party that
// reads those parameters sees them; the condition holds no state beyond its operands.
//
// Shared through IRepeatConditionPtr (intrusive 16-bit count, 0 until the first handle).
// Empty fields never stop the program: queries answer false and restart does nothing. Fields
// that must be control links refuse any other operand without a word. One thread at a time.
#pragma once

#include "parameters/PARI/CParameter.h"
#include "pattern_model/USP/USPHandles.h"

#include <cstdint>

namespace USP
{

class IRepeatCondition
{
public:
    explicit IRepeatCondition(const char* label) : m_label(label != nullptr ? label : "") {}
    IRepeatCondition(const IRepeatCondition&) = delete;
    IRepeatCondition& operator=(const IRepeatCondition&) = delete;
    virtual ~IRepeatCondition() = default;

    virtual bool isDone() = 0;
    // Whether one more repetition of the given amount would reach the goal.
    virtual bool isPending(const double& amount);
    virtual void restart() = 0;
    virtual void trace() = 0;
    // One repetition is finished; true when the condition moved on.
    virtual bool update() = 0;

    void addRef();
    // Stops on a count of 0; deletes the condition when the count reaches 0.
    void release();
    uint16_t getRefCount() const { return m_refCount; }
    const char* getLabel() const { return m_label; }

protected:
    // A control-link field takes only a non-empty control link.
    static void setControlLinkField(IOperandPtr& field, const IOperandPtr& operand);
    static void setOperandField(IOperandPtr& field, const IOperandPtr& operand);
    static void setConditionField(IRepeatConditionPtr& field, const IRepeatConditionPtr& condition);
    // The link's parameter, empty for an empty link.
    static PARI::CParameterHandle parameterOf(const IOperandPtr& link);
    // The effective value of the link's parameter; false when there is none.
    static bool linkLong(const IOperandPtr& link, int32_t& value);
    static bool linkBool(const IOperandPtr& link, bool& value);
    // Writes the value into the TEMP layer of the link's parameter, as the key's own type;
    // false when the link has no parameter.
    static bool setLinkLong(const IOperandPtr& link, int32_t value);
    static bool setLinkBool(const IOperandPtr& link, bool value);
    // The operand's value; false for an empty operand or one that gives none.
    static bool operandValue(const IOperandPtr& operand, double& value);

private:
    uint16_t m_refCount = 0;
    const char* m_label;
};

} // namespace USP

// Check the named condition set once; the answer is CMsgCCVConditionSetResult.
#pragma once

#include "runtime/MSGI/TMessage.h"

#include <string>

namespace CCVI
{

// Holds the set's name alone. Unlike the assert message it carries no requester, as a single check
// leaves nothing to withdraw later.
class CMsgCCVCheckConditionSet : public MSGI::TMessage<CMsgCCVCheckConditionSet>
{
    MSGI_MESSAGE(CMsgCCVCheckConditionSet, 8)

public:
    CMsgCCVCheckConditionSet() = default;
    explicit CMsgCCVCheckConditionSet(std::string conditionName)
        : m_conditionName(std::move(conditionName))
    {
    }

    const std::string& getConditionName() const { return m_conditionName; }

    void serializeAttributes(SERI::ISerContext& context) override
    {
        // The stream name is "ConditionName", whereas the script command that sends this message
        // declares its own attribute as "ConditionSetName".
        SERI::declare(context, "ConditionName", m_conditionName);
    }

private:
    std::string m_conditionName;
};

} // namespace CCVI

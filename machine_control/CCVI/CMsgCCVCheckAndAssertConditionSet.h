// Check the named condition set and keep watching it for the sender's thread.
#pragma once

#include "runtime/MSGI/TMessage.h"

#include <string>

namespace CCVI
{

class CMsgCCVCheckAndAssertConditionSet : public MSGI::TMessage<CMsgCCVCheckAndAssertConditionSet>
{
    MSGI_MESSAGE(CMsgCCVCheckAndAssertConditionSet, 8)

public:
    CMsgCCVCheckAndAssertConditionSet() = default;
    explicit CMsgCCVCheckAndAssertConditionSet(std::string conditionName)
        : m_conditionName(std::move(conditionName))
    {
    }

    const std::string& getConditionName() const { return m_conditionName; }

    void serializeAttributes(SERI::ISerContext& context) override
    {
        SERI::declare(context, "ConditionName", m_conditionName);
    }

private:
    std::string m_conditionName;
};

} // namespace CCVI

// Check the named condition set and keep watching it for the requester: the component the
// sender names (getRequester), else the sending thread.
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
    explicit CMsgCCVCheckAndAssertConditionSet(std::string conditionName,
                                               const void* requester = nullptr)
        : m_conditionName(std::move(conditionName)), m_requester(requester)
    {
    }

    const std::string& getConditionName() const { return m_conditionName; }
    // The component that asks, when its sender named it (in memory only, never serialised);
    // null otherwise.
    const void* getRequester() const { return m_requester; }

    void serializeAttributes(SERI::ISerContext& context) override
    {
        SERI::declare(context, "ConditionName", m_conditionName);
    }

private:
    std::string m_conditionName;
    const void* m_requester = nullptr;
};

} // namespace CCVI

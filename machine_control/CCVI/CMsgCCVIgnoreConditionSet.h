// The requester no longer needs the named condition set. A requester is the component its
// sender names (getRequester), else the sending thread; it must name itself the same way when
// it asserts the set.
#pragma once

#include "runtime/MSGI/TMessage.h"

#include <string>

namespace CCVI
{

class CMsgCCVIgnoreConditionSet : public MSGI::TMessage<CMsgCCVIgnoreConditionSet>
{
    MSGI_MESSAGE(CMsgCCVIgnoreConditionSet, 8)

public:
    CMsgCCVIgnoreConditionSet() = default;
    explicit CMsgCCVIgnoreConditionSet(std::string conditionName, const void* requester = nullptr)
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

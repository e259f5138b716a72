// The sender's thread no longer needs the named condition set.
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
    explicit CMsgCCVIgnoreConditionSet(std::string conditionName)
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

// The user cancelled a condition of the named set.
#pragma once

#include "runtime/MSGI/TMessage.h"

#include <string>

namespace CCVI
{

// CCmdCCVCheckAndAssertConditionSet compares the name carried here with its own, so a cancel for
// another set leaves its wait running.
class CMsgCCVConditionSetUserCancelled : public MSGI::TMessage<CMsgCCVConditionSetUserCancelled>
{
    MSGI_MESSAGE(CMsgCCVConditionSetUserCancelled, 8)

public:
    // Leaves the name empty, to be filled through serializeAttributes when the message is read
    // from a stream.
    CMsgCCVConditionSetUserCancelled() = default;
    explicit CMsgCCVConditionSetUserCancelled(std::string conditionName)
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

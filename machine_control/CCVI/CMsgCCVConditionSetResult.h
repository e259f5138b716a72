// The answer to a check: the named condition set is (Ok true) or is not fulfilled.
#pragma once

#include "runtime/MSGI/TMessage.h"

#include <string>

namespace CCVI
{

class CMsgCCVConditionSetResult : public MSGI::TMessage<CMsgCCVConditionSetResult>
{
    MSGI_MESSAGE(CMsgCCVConditionSetResult, 8)

public:
    CMsgCCVConditionSetResult() = default;
    CMsgCCVConditionSetResult(std::string conditionName, bool ok)
        : m_conditionName(std::move(conditionName)), m_ok(ok)
    {
    }

    const std::string& getConditionName() const { return m_conditionName; }
    bool getOk() const { return m_ok; }

    void serializeAttributes(SERI::ISerContext& context) override
    {
        SERI::declare(context, "ConditionName", m_conditionName);
        SERI::declare(context, "Ok", m_ok);
    }

private:
    std::string m_conditionName;
    bool m_ok = false;
};

} // namespace CCVI

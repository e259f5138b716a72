// Script command: asks for the condition set "ConditionSetName" to be checked and watched, and
// waits for a result equal to "Result". Succeeds on such a result; fails on the user's cancel,
// after "TimeoutMs" (above 0), or at once for a time-out of 0; a negative time-out waits
// without limit. Whenever it ends it tells the condition manager the set is no longer needed.
// Session thread.
#pragma once

#include "machine_control/CCVI/CMsgCCVCheckAndAssertConditionSet.h"
#include "machine_control/CCVI/CMsgCCVConditionSetResult.h"
#include "machine_control/CCVI/CMsgCCVConditionSetUserCancelled.h"
#include "machine_control/CCVI/CMsgCCVIgnoreConditionSet.h"
#include "scripts/CMDI/ICmd.h"
#include "scripts/CMDI/ICmdFactory.h"
#include "scripts/CMDI/TCmdMsgListener.h"

#include <cstdint>
#include <memory>
#include <string>

namespace CCVI
{

class CCmdCCVCheckAndAssertConditionSet : public CMDI::ICmd
{
    CMDI_COMMAND(CCmdCCVCheckAndAssertConditionSet)

public:
    CCmdCCVCheckAndAssertConditionSet();
    ~CCmdCCVCheckAndAssertConditionSet() override;

    void serializeAttributes(SERI::ISerContext& context) override;

    void onMessage(const CMsgCCVConditionSetResult& message);
    void onMessage(const CMsgCCVConditionSetUserCancelled& message);

protected:
    void doExecute() override;
    void onTimeout() override;

private:
    // Receivers off, the outcome, then the ignore request.
    void finish(bool successful);

    std::string m_conditionSetName;
    int32_t m_timeoutMs = 0;
    bool m_result = true;
    CMDI::TCmdMsgListener<CMsgCCVConditionSetResult, CCmdCCVCheckAndAssertConditionSet> m_results;
    CMDI::TCmdMsgListener<CMsgCCVConditionSetUserCancelled, CCmdCCVCheckAndAssertConditionSet>
        m_cancels;
    std::unique_ptr<CMsgCCVCheckAndAssertConditionSet::CMsgCCVCheckAndAssertConditionSetSender>
        m_assert;
    std::unique_ptr<CMsgCCVIgnoreConditionSet::CMsgCCVIgnoreConditionSetSender> m_ignore;
};

} // namespace CCVI

// Script command: asks for the condition set "ConditionSetName" to be checked once and ends
// with the first result for it: successful when the set is fulfilled, failed otherwise. No
// time-out. Session thread.
#pragma once

#include "machine_control/CCVI/CMsgCCVCheckConditionSet.h"
#include "machine_control/CCVI/CMsgCCVConditionSetResult.h"
#include "scripts/CMDI/ICmd.h"
#include "scripts/CMDI/ICmdFactory.h"
#include "scripts/CMDI/TCmdMsgListener.h"

#include <memory>
#include <string>

namespace CCVI
{

class CCmdCCVCheckConditionSet : public CMDI::ICmd
{
    CMDI_COMMAND(CCmdCCVCheckConditionSet)

public:
    CCmdCCVCheckConditionSet();
    ~CCmdCCVCheckConditionSet() override;

    void serializeAttributes(SERI::ISerContext& context) override;
    void onMessage(const CMsgCCVConditionSetResult& message);

protected:
    void doExecute() override;

private:
    std::string m_conditionSetName;
    CMDI::TCmdMsgListener<CMsgCCVConditionSetResult, CCmdCCVCheckConditionSet> m_results;
    std::unique_ptr<CMsgCCVCheckConditionSet::CMsgCCVCheckConditionSetSender> m_check;
};

} // namespace CCVI

// Script command: succeeds when an active condition item sensor observes the item named
// "ConditionItemName", fails otherwise; a name that is not a condition item fails with the
// trace "Invalid ConditionItemName!". Session thread.
#pragma once

#include "scripts/CMDI/ICmd.h"
#include "scripts/CMDI/ICmdFactory.h"

#include <string>

namespace CCVI
{

class CCmdCCVIsConditionItemObserved : public CMDI::ICmd
{
    CMDI_COMMAND(CCmdCCVIsConditionItemObserved)

public:
    void serializeAttributes(SERI::ISerContext& context) override;

protected:
    void doExecute() override;

private:
    std::string m_conditionItemName;
};

} // namespace CCVI

/*
 * Holds at most one registration with a variable context; m_observed remembers which context, and
 * null means none.
 */
#include "scripts/CMDI/AVariableWaitCmd.h"

namespace CMDI
{

AVariableWaitCmd::~AVariableWaitCmd()
{
    stopObserving();
}

void AVariableWaitCmd::observe(CCmdSession::CVariableContext* variables)
{
    // Dropping the earlier registration first keeps a repeated call from registering the command
    // twice.
    stopObserving();
    variables->addVariableChangedCB(this);
    m_observed = variables;
}

void AVariableWaitCmd::stopObserving()
{
    if (m_observed != nullptr)
        m_observed->removeVariableChangedCB(this);
    m_observed = nullptr;
}

} // namespace CMDI

// The base of the script commands that wait on the session's variables (CCmdCheckVariable,
// CCmdCompareVariable, CCmdObserveVariable, CCmdWaitVariable): it registers the command as an
// observer of the variable context and takes it off again when the command says so or goes,
// so that the context never calls a deleted command. Runs on the session's thread.
#pragma once

#include "scripts/CMDI/CCmdSession.h"
#include "scripts/CMDI/ICmd.h"

namespace CMDI
{

class AVariableWaitCmd : public ICmd, public CCmdSession::CVariableContext::IVariableChangedCB
{
public:
    ~AVariableWaitCmd() override;

protected:
    // onVariableChanged is called for every change of the context's variables from now on.
    void observe(CCmdSession::CVariableContext* variables);
    // Nothing when not observing.
    void stopObserving();

private:
    CCmdSession::CVariableContext* m_observed = nullptr;
};

} // namespace CMDI

// Publishes a session variable to the trace system as an observable float named after it, from
// the preparation of the script until the script ends: the value at this command's execution
// and every later change. Runs on the session's thread; readers poll the observable from theirs.
#pragma once

#include "scripts/CMDI/AVariableWaitCmd.h"
#include "scripts/CMDI/ICmdFactory.h"
#include "serialisation/TCSI/CObservableFloat.h"

#include <memory>

namespace CMDI
{

class CCmdObserveVariable : public AVariableWaitCmd
{
    CMDI_COMMAND(CCmdObserveVariable)

public:
    void serializeAttributes(SERI::ISerContext& context) override;
    void onVariableChanged(const std::string& name, double value) override;

protected:
    void doPrepare() override;
    void doExecute() override;
    void doStop() override;

private:
    std::string m_variable;
    std::unique_ptr<TCSI::CObservableFloat> m_observable;
};

} // namespace CMDI

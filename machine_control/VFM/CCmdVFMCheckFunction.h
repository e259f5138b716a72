// Script command: waits until a key triggers the virtual function FunctionId, then succeeds.
// A positive TimeoutMs fails the command when it runs out; 0 or less waits without limit.
//
// The command owns a key code handler of its own, made on the session's thread the first time
// the command is initialised, and registers itself there as the function's callback for each
// execution; success and time-out take the registration back, a stop leaves it until the command
// is deleted. A function the key code map does not hold is never triggered. On the session's
// thread.
#pragma once

#include "machine_control/VFM/IVirtualFunctionCB.h"
#include "scripts/CMDI/ICmd.h"
#include "scripts/CMDI/ICmdFactory.h"

#include <cstdint>
#include <memory>

namespace VFM
{

class CKeyCodeHandler;

class CCmdVFMCheckFunction : public CMDI::ICmd, public IVirtualFunctionCB
{
    CMDI_COMMAND(CCmdVFMCheckFunction)

public:
    CCmdVFMCheckFunction();
    ~CCmdVFMCheckFunction() override;

    void serializeAttributes(SERI::ISerContext& context) override;

    void onVirtualFunctionCalled() override;
    int getFunctionState() const override { return m_functionState; }
    void setFunctionState(int state) override { m_functionState = state; }

protected:
    void onInitialize() override;
    void doExecute() override;
    void onTimeout() override;

private:
    int32_t m_timeoutMs = 0;
    int32_t m_functionId = 0;
    int m_functionState = 0;
    std::unique_ptr<CKeyCodeHandler> m_handler;
};

} // namespace VFM

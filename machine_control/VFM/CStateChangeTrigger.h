// The callbacks through which a state observer hears its virtual functions: a key code handler
// registers a CStateEnterTrigger for each enter code of an observer and a CStateExitTrigger for
// each exit code; when the function triggers, the trigger turns the observer's entry on or off
// with its code. Owned by the handler; on its thread.
#pragma once

#include "machine_control/VFM/IVirtualFunctionCB.h"

namespace VFM
{

class CStateObserverEntry;

class CStateChangeTrigger : public IVirtualFunctionCB
{
public:
    // A null entry is a broken invariant.
    CStateChangeTrigger(CStateObserverEntry* entry, int code);

    int getFunctionState() const override { return m_functionState; }
    void setFunctionState(int state) override { m_functionState = state; }

    int getCode() const { return m_code; }
    CStateObserverEntry* getEntry() const { return m_entry; }

protected:
    int m_code;
    CStateObserverEntry* m_entry;

private:
    int m_functionState = 0;
};

class CStateEnterTrigger : public CStateChangeTrigger
{
public:
    using CStateChangeTrigger::CStateChangeTrigger;
    void onVirtualFunctionCalled() override;
};

class CStateExitTrigger : public CStateChangeTrigger
{
public:
    using CStateChangeTrigger::CStateChangeTrigger;
    void onVirtualFunctionCalled() override;
};

} // namespace VFM

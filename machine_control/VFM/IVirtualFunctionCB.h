// The callback of one virtual function: a machine function that keys start through the key code
// map. A component registers it with its key code handler under the function's code; the handler
// calls invoke, on the handler's thread, when the function's keys trigger it (or when software
// calls the function through callVirtualFunction).
//
// The delegator index is the handler's: 0 until the callback is first registered, then the
// position (from 1) of the delegator that holds it in that handler. A callback belongs to one
// handler only and keeps its index when it is unregistered, so registering it again reaches the
// same delegator.
#pragma once

namespace VFM
{

class IVirtualFunctionCB
{
public:
    virtual ~IVirtualFunctionCB() = default;
    virtual void onVirtualFunctionCalled() = 0;
    virtual int getFunctionState() const = 0;
    virtual void setFunctionState(int state) = 0;

    // Calls the function.
    void invoke() { onVirtualFunctionCalled(); }
    int getDelegatorIndex() const { return m_delegatorIndex; }
    void setDelegatorIndex(int index) { m_delegatorIndex = index; }

private:
    int m_delegatorIndex = 0;
};

} // namespace VFM

// A receiver of one virtual function of the key-code service: a key or key combination the
// service maps to a function id calls it. The delegator index is the slot the handler gave the
// callback when it registered it.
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
    int m_delegatorIndex = -1;
};

} // namespace VFM

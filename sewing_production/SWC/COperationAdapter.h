// A machine function's key callback: when the key code handler calls the virtual function, the
// adapter calls onVirtualFunction of the in-operation it was bound to at creation. The function
// state is kept for the handler and means nothing to the adapter.
//
// Called on the key code handler's thread, the sewing controller thread.
#pragma once

#include "machine_control/VFM/IVirtualFunctionCB.h"

#include <string>

namespace SWC
{

class CInOperation;

class COperationAdapter : public VFM::IVirtualFunctionCB
{
public:
    // A null in-operation is a broken invariant.
    COperationAdapter(CInOperation* operation, const char* name);

    void onVirtualFunctionCalled() override;
    int getFunctionState() const override { return m_state; }
    void setFunctionState(int state) override { m_state = state; }

    const std::string& getName() const { return m_name; }
    CInOperation* getInOperation() const { return m_operation; }

private:
    CInOperation* m_operation;
    std::string m_name;
    int m_state = 0;
};

} // namespace SWC

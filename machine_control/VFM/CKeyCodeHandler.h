// The key-code service's handler as the machine controller uses it: callbacks register for a
// virtual function id and are invoked when the function is called. The keys that call functions
// arrive with the user interface's key service; until then `callVirtualFunction` is the way in.
// The handler is a statechart of one state, started by its owner on the owner's thread.
#pragma once

#include "platform/oxf/OMReactive.h"

#include <map>
#include <mutex>
#include <vector>

namespace VFM
{

class IVirtualFunctionCB;

class CKeyCodeHandler : public OMReactive
{
public:
    // A null thread is a broken invariant.
    explicit CKeyCodeHandler(OMThread* thread);
    ~CKeyCodeHandler() override;

    // Key input is available on this machine.
    static bool isKeyInputAvailable() { return true; }

    // Registers the callback for the function id; a null callback is ignored.
    void registerVirtualFunctionCB(int functionId, IVirtualFunctionCB* callback);
    void unregisterVirtualFunctionCB(int functionId, IVirtualFunctionCB* callback);
    // Invokes every callback registered for the id; the number invoked. Any thread.
    int callVirtualFunction(int functionId);
    size_t getCallbackCount(int functionId) const;

private:
    mutable std::mutex m_mutex;
    std::map<int, std::vector<IVirtualFunctionCB*>> m_callbacks;
};

} // namespace VFM

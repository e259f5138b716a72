#include "machine_control/VFM/CKeyCodeHandler.h"

#include "machine_control/VFM/IVirtualFunctionCB.h"
#include "platform/oxf/OMState.h"
#include "serialisation/TCSI/assertionFailed.h"

#include <algorithm>

namespace VFM
{

CKeyCodeHandler::CKeyCodeHandler(OMThread* thread)
{
    TCSI_ASSERT(thread != nullptr);
    setShouldDelete(false);
    root().setDefault(root().leaf("Active"));
    setThread(thread);
}

CKeyCodeHandler::~CKeyCodeHandler()
{
    cancelEvents();
}

void CKeyCodeHandler::registerVirtualFunctionCB(int functionId, IVirtualFunctionCB* callback)
{
    if (callback == nullptr)
        return;
    std::lock_guard<std::mutex> lock(m_mutex);
    auto& list = m_callbacks[functionId];
    if (std::find(list.begin(), list.end(), callback) != list.end())
        return;
    callback->setDelegatorIndex(static_cast<int>(list.size()));
    list.push_back(callback);
}

void CKeyCodeHandler::unregisterVirtualFunctionCB(int functionId, IVirtualFunctionCB* callback)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    auto found = m_callbacks.find(functionId);
    if (found == m_callbacks.end())
        return;
    auto& list = found->second;
    list.erase(std::remove(list.begin(), list.end(), callback), list.end());
    if (callback != nullptr)
        callback->setDelegatorIndex(-1);
}

int CKeyCodeHandler::callVirtualFunction(int functionId)
{
    std::vector<IVirtualFunctionCB*> list;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        auto found = m_callbacks.find(functionId);
        if (found != m_callbacks.end())
            list = found->second;
    }
    for (IVirtualFunctionCB* callback : list)
        callback->invoke();
    return static_cast<int>(list.size());
}

size_t CKeyCodeHandler::getCallbackCount(int functionId) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    auto found = m_callbacks.find(functionId);
    return found == m_callbacks.end() ? 0 : found->second.size();
}

} // namespace VFM

#include "scripts/CMDI/CCmdSession.h"

#include "platform/oxf/OMThread.h"
#include "runtime/OSSI/IOSServiceMGR.h"
#include "scripts/CMDI/ICmd.h"
#include "scripts/CMDI/ICmdSessionCB.h"
#include "serialisation/TCSI/assertionFailed.h"

#include <algorithm>

namespace CMDI
{

namespace
{
int32_t s_cmdSessionCounter = 0;
}

CCmdSession::CCmdSession(OMThread* thread, ICmdSessionCB* callback)
    : m_id(OSSI::interlockedIncrement32(s_cmdSessionCounter)), m_thread(thread),
      m_callback(callback)
{
    TCSI_ASSERT(thread != nullptr && thread != OMThread::getMainThread());
}

CCmdSession::~CCmdSession()
{
    for (ICmdContext* context : m_contexts)
        delete context;
}

void CCmdSession::addRunningCommand(ICmd* command)
{
    CMutexGuard guard(m_runningMutex);
    if (std::find(m_runningCommands.begin(), m_runningCommands.end(), command) ==
        m_runningCommands.end())
        m_runningCommands.push_back(command);
}

void CCmdSession::removeRunningCommand(ICmd* command)
{
    CMutexGuard guard(m_runningMutex);
    auto it = std::find(m_runningCommands.begin(), m_runningCommands.end(), command);
    if (it != m_runningCommands.end())
        m_runningCommands.erase(it);
}

void CCmdSession::addRunningCount(int delta)
{
    m_runningCount = std::max(0, m_runningCount + delta);
}

void CCmdSession::getRunningCommandsText(std::string& out)
{
    out.clear();
    CMutexGuard guard(m_runningMutex);
    if (!m_runningCommands.empty())
    {
        out = m_runningCommands.back()->toText(true);
        std::replace(out.begin(), out.end(), '_', ' ');
    }
    if (out.empty())
        out = "not running";
}

ICmdContext* CCmdSession::findContext(const std::type_info& type) const
{
    for (ICmdContext* context : m_contexts)
    {
        if (typeid(*context) == type)
            return context;
    }
    return nullptr;
}

void CCmdSession::addContext(ICmdContext* context)
{
    TCSI_ASSERT(context != nullptr);
    TCSI_ASSERT(std::find(m_contexts.begin(), m_contexts.end(), context) == m_contexts.end());
    m_contexts.push_back(context);
}

CCmdSession::CVariableContext* CCmdSession::getVariableContext(bool create)
{
    auto* context = static_cast<CVariableContext*>(findContext(typeid(CVariableContext)));
    if (context == nullptr && create)
    {
        context = new CVariableContext();
        addContext(context);
    }
    return context;
}

void CCmdSession::notifySessionFailed()
{
    for (ICmdContext* context : m_contexts)
        context->sessionFailed();
}

void CCmdSession::notifySessionSuccessful()
{
    for (ICmdContext* context : m_contexts)
        context->sessionSuccessful();
}

void CCmdSession::abort()
{
    if (m_callback != nullptr)
        m_callback->sessionAborted();
}

bool CCmdSession::CVariableContext::getVariable(const std::string& name, double& value) const
{
    auto it = m_variables.find(name);
    if (it == m_variables.end())
        return false;
    value = it->second;
    return true;
}

bool CCmdSession::CVariableContext::getVariable(const std::string& name, int32_t& value) const
{
    double d = 0.0;
    if (!getVariable(name, d))
        return false;
    // Out of range values saturate instead of being undefined.
    if (!(d > -2147483649.0))
        value = INT32_MIN;
    else if (!(d < 2147483648.0))
        value = INT32_MAX;
    else
        value = static_cast<int32_t>(d);
    return true;
}

bool CCmdSession::CVariableContext::hasVariableValue(const std::string& name, double value) const
{
    double current = 0.0;
    return getVariable(name, current) && current == value;
}

void CCmdSession::CVariableContext::setVariable(const std::string& name, double value)
{
    bool changed = true;
    auto it = m_variables.find(name);
    if (it != m_variables.end())
    {
        changed = it->second != value;
        if (changed)
            it->second = value;
    }
    else
        m_variables.emplace(name, value);
    if (!changed)
        return;
    // An observer may end its command here, and the next command may begin observing: the
    // list is walked as it was, each observer only while it is still on the list.
    const std::vector<IVariableChangedCB*> observers = m_observers;
    for (IVariableChangedCB* observer : observers)
        if (std::find(m_observers.begin(), m_observers.end(), observer) != m_observers.end())
            observer->onVariableChanged(name, value);
}

void CCmdSession::CVariableContext::addVariableChangedCB(IVariableChangedCB* observer)
{
    if (std::find(m_observers.begin(), m_observers.end(), observer) == m_observers.end())
        m_observers.push_back(observer);
}

void CCmdSession::CVariableContext::removeVariableChangedCB(IVariableChangedCB* observer)
{
    auto it = std::find(m_observers.begin(), m_observers.end(), observer);
    if (it != m_observers.end())
        m_observers.erase(it);
}

} // namespace CMDI

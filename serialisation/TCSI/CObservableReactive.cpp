#include "serialisation/TCSI/CObservableReactive.h"

#include "platform/oxf/OMState.h"
#include "platform/oxf/OMThread.h"
#include "serialisation/BTI/ITypedWriter.h"
#include "serialisation/TCSI/CObservableRegistry.h"
#include "serialisation/TCSI/RunTimeTypeName.h"

#include <cstring>
#include <typeinfo>

namespace TCSI
{

CObservableReactive::CObservableReactive()
{
    CObservableRegistry::getInstance()->addReactive(this);
}

CObservableReactive::CObservableReactive(const char* name) : CObservableReactive()
{
    if (name != nullptr)
    {
        m_name = name;
        m_hasName = true;
    }
}

CObservableReactive::~CObservableReactive()
{
    if (CObservableRegistry* registry = CObservableRegistry::findInstance())
        registry->removeReactive(this);
}

void CObservableReactive::onThreadSet(OMThread* thread)
{
    m_threadId.store(thread != nullptr ? thread->getOsId() : 0);
    std::lock_guard<std::mutex> lock(m_nameMutex);
    if (!m_hasName)
    {
        m_name = getRunTimeTypeName(typeid(*this));
        m_hasName = true;
    }
}

bool CObservableReactive::startBehavior()
{
    m_started.store(true);
    return OMReactive::startBehavior();
}

const char* CObservableReactive::getObservableName() const
{
    std::lock_guard<std::mutex> lock(m_nameMutex);
    return m_hasName ? m_name.c_str() : nullptr;
}

std::string CObservableReactive::getStateTypeName() const
{
    // Read on the registry's walk, under the registry lock: the published leaf takes no step
    // lock, so a reactive whose step waits for the registry (one made or ended inside a step)
    // cannot meet the walk in a deadlock.
    const OMState* leaf = m_started.load() ? getPublishedLeaf() : nullptr;
    if (leaf == nullptr)
        return NOT_STARTED;
    // A state of a statechart is named after its class and the state, as generated state
    // classes are ("CSystemMGR_Idle").
    std::string className = getRunTimeTypeName(typeid(*this));
    const std::size_t scope = className.rfind("::");
    const std::string bareName =
        className.substr(scope == std::string::npos ? std::strlen("class ") : scope + 2);
    const std::string leafName = leaf->getName();
    if (leafName.rfind(bareName + "_", 0) == 0)
        return className.substr(0, className.size() - bareName.size()) + leafName;
    return className + "_" + leafName;
}

void CObservableReactive::writeValue(BTI::ITypedWriter& writer)
{
    const std::string state = getStateTypeName();
    std::lock_guard<std::mutex> lock(m_nameMutex);
    writer.write(m_threadId.load())
        .write(m_hasName ? m_name.c_str() : nullptr)
        .write(state.c_str());
}

} // namespace TCSI

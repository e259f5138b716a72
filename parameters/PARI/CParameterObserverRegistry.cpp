#include "parameters/PARI/CParameterObserverRegistry.h"

#include "ExternalSource/PrecompiledHeader/CMemoryPool.h"
#include "parameters/PARI/PARIAssert.h"

#include <vector>

namespace PARI
{

// One list node. A list's first node is kept by pool index, so it must come from the pool; a
// node that the exhausted pool serves from the heap is therefore never made a list head.
struct CParameterObserverRegistry::CLinkNode
{
    CLinkNode* next = nullptr;
    IParamObserver* observer = nullptr;

    static CMemoryPool& pool()
    {
        static CMemoryPool* nodes = new CMemoryPool(NODE_POOL_SIZE, sizeof(CLinkNode), "CLinkNode");
        return *nodes;
    }

    static void* operator new(std::size_t size)
    {
        PARI_ASSERT(size == sizeof(CLinkNode));
        return pool().allocate();
    }

    static void operator delete(void* block) { pool().deallocate(block); }
};

CParameterObserverRegistry::CMsgPARChangeAdapter::CMsgPARChangeAdapter(
    CParameterObserverRegistry* registry)
    : m_registry(registry)
{
    PARI_ASSERT(registry != nullptr);
}

void CParameterObserverRegistry::CMsgPARChangeAdapter::receive(
    const CMsgPARChangeParameter& message)
{
    m_registry->dispatchChangeParameter(message.getParameter());
}

CParameterObserverRegistry::CMsgPARChangedAdapter::CMsgPARChangedAdapter(
    CParameterObserverRegistry* registry)
    : m_registry(registry)
{
    PARI_ASSERT(registry != nullptr);
}

// Notifications reach the observers' receiveChangeParameter too: an observer reacts to the
// parameter's new state the same way, whether it was asked to change or told it changed.
void CParameterObserverRegistry::CMsgPARChangedAdapter::receive(
    const CMsgPARParameterChanged& message)
{
    m_registry->dispatchChangeParameter(message.getParameter());
}

CParameterObserverRegistry::CParameterObserverRegistry()
{
    for (uint16_t& head : m_heads)
    {
        head = CMemoryPool::kNoIndex;
    }
}

CParameterObserverRegistry::~CParameterObserverRegistry()
{
    unregisterAll();
    m_changeAdapter.reset();
    m_changedAdapter.reset();
}

void CParameterObserverRegistry::checkId(int id)
{
    PARI_ASSERT(id >= 0 && id < PARAMETER_ID_COUNT);
}

CParameterObserverRegistry::CLinkNode* CParameterObserverRegistry::head(int id) const
{
    return static_cast<CLinkNode*>(CLinkNode::pool().blockAt(m_heads[id]));
}

void CParameterObserverRegistry::setHead(int id, CLinkNode* node)
{
    m_heads[id] = node ? CLinkNode::pool().indexOf(node) : CMemoryPool::kNoIndex;
}

void CParameterObserverRegistry::subscribeAdapters(int id, bool on)
{
    if (m_changeAdapter)
    {
        m_changeAdapter->subscribe(id, on);
    }
    if (m_changedAdapter)
    {
        m_changedAdapter->subscribe(id, on);
    }
}

void CParameterObserverRegistry::registerObserver(int id, IParamObserver* observer)
{
    if (id == -1)
    {
        return;
    }
    checkId(id);
    PARI_ASSERT(observer != nullptr);
    CLinkNode* last = nullptr;
    for (CLinkNode* node = head(id); node != nullptr; node = node->next)
    {
        if (node->observer == observer)
        {
            return;
        }
        last = node;
    }
    CLinkNode* node = new CLinkNode;
    node->observer = observer;
    if (last != nullptr)
    {
        last->next = node;
        return;
    }
    // A first node must have a pool index; with the pool exhausted the pool's own report of the
    // shortage is all we can add.
    PARI_ASSERT(CLinkNode::pool().indexOf(node) != CMemoryPool::kNoIndex);
    setHead(id, node);
    subscribeAdapters(id, true);
}

void CParameterObserverRegistry::unregisterObserver(int id, IParamObserver* observer)
{
    if (id == -1)
    {
        return;
    }
    checkId(id);
    CLinkNode* previous = nullptr;
    for (CLinkNode* node = head(id); node != nullptr; previous = node, node = node->next)
    {
        if (node->observer != observer)
        {
            continue;
        }
        if (previous != nullptr)
        {
            previous->next = node->next;
        }
        else if (node->next != nullptr &&
                 CLinkNode::pool().indexOf(node->next) == CMemoryPool::kNoIndex)
        {
            // The next node came from the heap and cannot be addressed as head: it takes the
            // place of the node that leaves instead.
            CLinkNode* next = node->next;
            node->observer = next->observer;
            node->next = next->next;
            delete next;
            return;
        }
        else
        {
            setHead(id, node->next);
            if (node->next == nullptr)
            {
                subscribeAdapters(id, false);
            }
        }
        delete node;
        return;
    }
}

void CParameterObserverRegistry::unregisterAll()
{
    for (int id = 0; id < PARAMETER_ID_COUNT; ++id)
    {
        if (m_heads[id] == CMemoryPool::kNoIndex)
        {
            continue;
        }
        CLinkNode* node = head(id);
        while (node != nullptr)
        {
            CLinkNode* next = node->next;
            delete node;
            node = next;
        }
        m_heads[id] = CMemoryPool::kNoIndex;
        subscribeAdapters(id, false);
    }
}

void CParameterObserverRegistry::enableChangeRequests(bool on)
{
    if (!on)
    {
        m_changeAdapter.reset();
        return;
    }
    if (m_changeAdapter)
    {
        return;
    }
    m_changeAdapter = std::make_unique<CMsgPARChangeAdapter>(this);
    for (int id = 0; id < PARAMETER_ID_COUNT; ++id)
    {
        if (m_heads[id] != CMemoryPool::kNoIndex)
        {
            m_changeAdapter->subscribe(id, true);
        }
    }
}

void CParameterObserverRegistry::enableChangeNotifications(bool on)
{
    if (!on)
    {
        m_changedAdapter.reset();
        return;
    }
    if (m_changedAdapter)
    {
        return;
    }
    m_changedAdapter = std::make_unique<CMsgPARChangedAdapter>(this);
    for (int id = 0; id < PARAMETER_ID_COUNT; ++id)
    {
        if (m_heads[id] == CMemoryPool::kNoIndex)
        {
            continue;
        }
        m_changedAdapter->subscribe(id, true);
        CParameterPtr last = CMsgPARParameterChanged::getLastParameter(id);
        if (!last.isNull())
        {
            dispatchChangeParameter(last);
        }
    }
}

// An observer may register or unregister observers of the same id while it is called: the
// walk goes over the observers listed when it began, and skips those that left meanwhile.
void CParameterObserverRegistry::dispatch(const CParameterPtr& parameter,
                                          void (IParamObserver::*receive)(const CParameterPtr&))
{
    const int id = CParameter::getIdOf(parameter);
    if (id < 0 || id >= PARAMETER_ID_COUNT || m_heads[id] == CMemoryPool::kNoIndex)
    {
        return;
    }
    std::vector<IParamObserver*> observers;
    for (CLinkNode* node = head(id); node != nullptr; node = node->next)
    {
        observers.push_back(node->observer);
    }
    for (IParamObserver* observer : observers)
    {
        if (isRegistered(id, observer))
        {
            (observer->*receive)(parameter);
        }
    }
}

bool CParameterObserverRegistry::isRegistered(int id, const IParamObserver* observer) const
{
    for (CLinkNode* node = head(id); node != nullptr; node = node->next)
    {
        if (node->observer == observer)
        {
            return true;
        }
    }
    return false;
}

void CParameterObserverRegistry::dispatchChangeParameter(const CParameterPtr& parameter)
{
    dispatch(parameter, &IParamObserver::receiveChangeParameter);
}

void CParameterObserverRegistry::dispatchParameterChanged(const CParameterPtr& parameter)
{
    dispatch(parameter, &IParamObserver::receiveParameterChanged);
}

int CParameterObserverRegistry::getObserverCount(int id) const
{
    checkId(id);
    int count = 0;
    for (CLinkNode* node = head(id); node != nullptr; node = node->next)
    {
        ++count;
    }
    return count;
}

int CParameterObserverRegistry::getNodePoolUsedCount()
{
    return CLinkNode::pool().getUsedCount();
}

} // namespace PARI

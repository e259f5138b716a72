#include "emulator/PFE/CExpression.h"

#include "emulator/PFE/CExpressionError.h"
#include "emulator/PFE/CExpressionNamespace.h"
#include "emulator/PFE/TExpressionMapAttribute.h"
#include "platform/win/WinRegistry.h"
#include "serialisation/SERI/Declare.h"
#include "serialisation/TCSI/assertionFailed.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace PFE
{

namespace
{

// Walks of the dirty and clean marks; counted under the propagation mutex.
uint64_t s_walks = 0;

bool sameValue(double a, double b)
{
    // A NaN on either side counts as no change.
    return std::isnan(a) || std::isnan(b) || a == b;
}

} // namespace

// Where the dirty walk of a propagation notes the nodes it marks (none for a bare setDirty).
struct CExpression::CDirtyNote
{
    CExpression** nodes;
    std::size_t capacity;
    std::size_t count;
    bool overflowed;

    void add(CExpression* node)
    {
        if (count == capacity)
        {
            overflowed = true;
            return;
        }
        nodes[count++] = node;
    }
};

// Holds the propagation mutex and marks the thread as propagating.
class CPropagationScope
{
public:
    CPropagationScope() : m_guard(CExpression::getPropagationMutex())
    {
        ++CExpression::s_propagationDepth;
    }
    ~CPropagationScope() { --CExpression::s_propagationDepth; }
    CPropagationScope(const CPropagationScope&) = delete;
    CPropagationScope& operator=(const CPropagationScope&) = delete;

private:
    CMutexGuard m_guard;
};

CMutex& CExpression::getPropagationMutex()
{
    static CMutex* mutex = new CMutex();
    return *mutex;
}

// Made before main, so the first propagations of two threads cannot race to make it.
static CMutex& s_propagationMutex = CExpression::getPropagationMutex();

CExpression::CExpression() = default;

CExpression::~CExpression() = default;

void CExpression::serializeAttributes(SERI::ISerContext& context)
{
    TExpressionMapAttribute<CAttribute> attributes("Attributes", m_attributes);
    context.serialize(attributes);
    for (auto& [key, attribute] : m_attributes)
    {
        attribute->setOwner(this, key);
    }
    TExpressionMapAttribute<CExpression> expressions("Expressions", m_expressions);
    context.serialize(expressions);
}

void CExpression::initializeItem(SYMI::CStepTokenPtr token)
{
    token = nullptr;
}

void CExpression::registerIOPoint()
{
    for (auto& [key, expression] : m_expressions)
    {
        expression->registerIOPoint();
    }
}

std::string CExpression::getCloneOf() const
{
    return {};
}

std::string CExpression::getItemId() const
{
    return {};
}

void CExpression::initializeValue()
{
    if (m_initialized)
    {
        return;
    }
    m_initialized = true;
    for (CExpression* operand : m_operands)
    {
        operand->initializeValue();
    }
    m_cachedValue.store(calculateInitialValue(), std::memory_order_relaxed);
}

bool CExpression::isInput() const
{
    return false;
}

void CExpression::bindNamespace(CExpressionNamespace* nameSpace)
{
    m_namespace = nameSpace;
    resolveOperands();
    for (auto& [key, expression] : m_expressions)
    {
        expression->bindNamespace(nameSpace);
    }
}

void CExpression::connectOperands()
{
    for (CExpression* operand : m_operands)
    {
        operand->addDependent(this);
    }
    for (auto& [key, expression] : m_expressions)
    {
        expression->connectOperands();
    }
}

CExpression* CExpression::getForwardedNode() const
{
    return nullptr;
}

void CExpression::linkForwarding()
{
    // The chain ends: the namespace refused loops before linking.
    m_valueNode = this;
    for (CExpression* next = getForwardedNode(); next != nullptr; next = next->getForwardedNode())
    {
        m_valueNode = next;
    }
    m_propagationTargets.clear();
    addPropagationTargets(m_dependents);
    onForwardingLinked();
    for (auto& [key, expression] : m_expressions)
    {
        expression->linkForwarding();
    }
}

void CExpression::onForwardingLinked() {}

CExpression* CExpression::valueNodeOf(CExpression* expression)
{
    // As linkForwarding finds it, whichever of the two is linked first.
    while (CExpression* next = expression->getForwardedNode())
    {
        expression = next;
    }
    return expression;
}

void CExpression::addPropagationTargets(const std::vector<CExpression*>& dependents)
{
    for (CExpression* dependent : dependents)
    {
        if (dependent->getForwardedNode() != nullptr)
        {
            addPropagationTargets(dependent->m_dependents);
        }
        // A dependent met again was updated already when the push comes to it a second time.
        else if (std::find(m_propagationTargets.begin(), m_propagationTargets.end(), dependent) ==
                 m_propagationTargets.end())
        {
            m_propagationTargets.push_back(dependent);
        }
    }
}

void CExpression::cleanUp()
{
    for (auto& [key, expression] : m_expressions)
    {
        expression->cleanUp();
    }
}

void CExpression::serializeName(SERI::ISerContext& context)
{
    SERI::declare(context, "Name", m_name);
}

void CExpression::onValueChanged(double) {}

void CExpression::update()
{
    // Within a propagation (its usual caller) the lock is held already.
    if (s_propagationDepth > 0)
    {
        recompute();
    }
    else
    {
        getValue();
    }
    if (!m_changed)
    {
        return;
    }
    m_changed = false;
    for (CExpression* dependent : m_propagationTargets)
    {
        dependent->update();
    }
    // Clean now: the value without another look at the flags.
    onValueChanged(getCachedValue());
}

void CExpression::addDependent(CExpression* dependent)
{
    TCSI_ASSERT_TEXT(dependent != nullptr, "null dependent of an expression node");
    m_dependents.push_back(dependent);
    m_propagationTargets.push_back(dependent);
}

double CExpression::calculateInitialValue()
{
    return calculate();
}

double CExpression::getValueLocked()
{
    CPropagationScope scope;
    return recompute();
}

void CExpression::recalculate()
{
    m_dirty = false;
    const double result = calculate();
    if (!sameValue(result, m_cachedValue.load(std::memory_order_relaxed)))
    {
        m_cachedValue.store(result, std::memory_order_relaxed);
        m_changed = true;
    }
}

CAttribute& CExpression::getAttribute(const std::string& name)
{
    const auto found = m_attributes.find(name);
    if (found == m_attributes.end())
    {
        CExpressionError::raise(m_name, "attribute \"" + name + "\"",
                                std::string("is missing; a \"") + getName() + "\" needs it");
    }
    return *found->second;
}

CExpression& CExpression::getSubExpression(const std::string& role)
{
    const auto found = m_expressions.find(role);
    if (found == m_expressions.end())
    {
        CExpressionError::raise(m_name, "operand \"" + role + "\"",
                                std::string("is missing; a \"") + getName() + "\" needs it");
    }
    return *found->second;
}

CExpression& CExpression::findExpression(const std::string& name)
{
    if (m_namespace == nullptr)
    {
        CExpressionError::raise(m_name, "reference \"" + name + "\"",
                                "is looked up before the node is bound");
    }
    CExpression* found = m_namespace->findNode(name);
    if (found == nullptr)
    {
        CExpressionError::raise(m_name, "reference \"" + name + "\"", "names no top-level node");
    }
    if (!found->getCloneOf().empty())
    {
        CExpressionError::raise(m_name, "reference \"" + name + "\"",
                                "names a cloned point, which is no operand");
    }
    return *found;
}

void CExpression::propagateChange()
{
    // A change of a forwarding node is a change of the node it stands for.
    if (m_valueNode != this)
    {
        m_valueNode->propagateChange();
        return;
    }
    CPropagationScope scope;
    // The nodes the dirty walk marks are noted here, so that marking them clean again is a pass
    // over the note rather than a second walk; a graph larger than the note takes the walk.
    // A propagation started inside this one keeps a note of its own.
    constexpr std::size_t kNoted = 1024;
    CExpression* noted[kNoted];
    CDirtyNote note{noted, kNoted, 0, false};
    markDirty(++s_walks, &note);
    update();
    if (note.overflowed)
    {
        clearDirty();
        return;
    }
    for (std::size_t i = 0; i < note.count; ++i)
    {
        noted[i]->m_dirty = false;
    }
}

void CExpression::setDirty()
{
    CMutexGuard guard(getPropagationMutex());
    markDirty(++s_walks, nullptr);
}

void CExpression::clearDirty()
{
    CMutexGuard guard(getPropagationMutex());
    markClean(++s_walks);
}

// Both walks keep the nodes still to visit on a stack of their own rather than the call stack,
// so a visit costs no call; a graph wider than that stack goes on by recursion.
void CExpression::markDirty(uint64_t walk, CDirtyNote* note)
{
    if (m_dirtyWalk == walk)
    {
        return;
    }
    constexpr std::size_t kPending = 256;
    CExpression* pending[kPending];
    std::size_t count = 0;
    m_dirtyWalk = walk;
    m_dirty = true;
    if (note != nullptr)
        note->add(this);
    pending[count++] = this;
    while (count > 0)
    {
        const CExpression* node = pending[--count];
        for (CExpression* dependent : node->m_propagationTargets)
        {
            if (dependent->m_dirtyWalk == walk)
            {
                continue;
            }
            if (count == kPending)
            {
                dependent->markDirty(walk, note);
                continue;
            }
            dependent->m_dirtyWalk = walk;
            dependent->m_dirty = true;
            if (note != nullptr)
                note->add(dependent);
            pending[count++] = dependent;
        }
    }
}

void CExpression::markClean(uint64_t walk)
{
    if (m_cleanWalk == walk)
    {
        return;
    }
    constexpr std::size_t kPending = 256;
    CExpression* pending[kPending];
    std::size_t count = 0;
    m_cleanWalk = walk;
    m_dirty = false;
    pending[count++] = this;
    while (count > 0)
    {
        const CExpression* node = pending[--count];
        for (CExpression* dependent : node->m_propagationTargets)
        {
            if (dependent->m_cleanWalk == walk)
            {
                continue;
            }
            if (count == kPending)
            {
                dependent->markClean(walk);
                continue;
            }
            dependent->m_cleanWalk = walk;
            dependent->m_dirty = false;
            pending[count++] = dependent;
        }
    }
}

void CExpression::setQualifiedName(const std::string& name)
{
    m_name = name;
    for (auto& [key, expression] : m_expressions)
    {
        expression->setQualifiedName(name + "." + key);
    }
}

std::string CExpression::getRegistryKey() const
{
    return "PFE\\Expressions\\" + m_name;
}

void CExpression::loadValue(double& value)
{
    const std::string keyPath = std::string(kProductKey) + "\\" + getRegistryKey();
    WinRegistryKey key;
    if (key.create(keyPath) != WinRegistryResult::Ok)
    {
        CExpressionError::raise(m_name, "registry key \"" + keyPath + "\"",
                                "cannot be opened or made in " + WinRegistry::getFileName());
    }
    unsigned char data[sizeof(double)] = {};
    uint32_t type = REG_NONE;
    uint32_t size = sizeof(data);
    const WinRegistryResult result = key.queryValue("Value", type, data, size);
    if (result == WinRegistryResult::NotFound)
    {
        return;
    }
    if (result != WinRegistryResult::Ok || type != REG_BINARY || size != sizeof(double))
    {
        CExpressionError::raise(m_name,
                                "registry value \"" + keyPath + "\\Value\" of type " +
                                    std::to_string(type) + " and " + std::to_string(size) +
                                    " bytes",
                                "must be REG_BINARY of 8 bytes");
    }
    std::memcpy(&value, data, sizeof(double));
}

void CExpression::saveValue()
{
    const std::string keyPath = std::string(kProductKey) + "\\" + getRegistryKey();
    const double value = getValue();
    WinRegistryKey key;
    const bool saved =
        key.create(keyPath) == WinRegistryResult::Ok &&
        key.setValue("Value", REG_BINARY, &value, sizeof(value)) == WinRegistryResult::Ok;
    if (!saved)
    {
        const std::string text =
            "the value of " + m_name + " cannot be saved in " + WinRegistry::getFileName();
        TCSI_FAIL(text.c_str());
    }
}

} // namespace PFE

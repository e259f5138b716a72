// A node of the emulator's expression graph: a simulated point, an operator, an item or a
// reference. The base keeps what every node shares: its qualified name, its typed attributes
// and nested nodes as read from the expression file (owned here), the operands it computes
// from and the dependents that compute from it, and its cached value.
//
// Values are pulled lazily and pushed along the dependents. A change from outside the graph
// (a panel setting an item, the machine software writing a point, a tick) calls
// propagateChange: every node reachable through the dependents is marked dirty, the source is
// updated, and the update goes on depth-first into each dependent whose value changed; a
// dependent pulls its operands' values as it computes, so each node is computed at most once
// per propagation, a node whose value did not change stops the push, and the change hooks run
// after the nodes below them. A NaN result never counts as a change (and a cached NaN stays).
//
// A plain reference only forwards its target's value, so once the graph is linked it takes no
// part in a propagation: its value is read through to the node it finally names, and a node
// pushes a change straight on to the dependents of the references that name it, in the order
// the references would have pushed it. The dependents as connected stay as they were.
//
// One re-entrant mutex serialises all propagation; getValue outside a propagation takes it as
// well. Nodes are made and set up on the emulator's thread; propagations come from any thread.
//
// Faults of set-up (a missing attribute or operand, a bad reference) are raised as
// CExpressionError and reported to whoever set the namespace up.
#pragma once

#include "ExternalSource/PrecompiledHeader/CMutex.h"
#include "emulator/PFE/CAttribute.h"
#include "runtime/SYMI/CStepTokenPtr.h"
#include "serialisation/SERI/IComplexType.h"

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace SERI
{
class ISerContext;
}

namespace PFE
{

class CExpressionNamespace;

class alignas(64) CExpression : public SERI::IComplexType
{
public:
    using CExpressionMap = std::map<std::string, std::unique_ptr<CExpression>>;
    using CAttributeMap = std::map<std::string, std::unique_ptr<CAttribute>>;

    // The product key below which the values of nodes are kept.
    static constexpr const char* kProductKey = "Software\\Quallex\\Tav";

    CExpression();
    ~CExpression() override;
    CExpression(const CExpression&) = delete;
    CExpression& operator=(const CExpression&) = delete;

    // The type name of the expression file (the factory's name of the class).
    const char* getName() const override = 0;
    // The map "Attributes", then the map "Expressions".
    void serializeAttributes(SERI::ISerContext& context) override;
    uint16_t getObjectId() const override { return m_objectId; }
    void setObjectId(uint16_t id) override { m_objectId = id; }

    // Announces an item; the base only lets its copy of the token go.
    virtual void initializeItem(SYMI::CStepTokenPtr token);
    // Simulated points register with the point registry; the base passes the call on to the
    // nested nodes.
    virtual void registerIOPoint();
    // The point name a cloned point stands for; empty for every other node.
    virtual std::string getCloneOf() const;
    // The item id of an item; empty for every other node.
    virtual std::string getItemId() const;
    // The operands first, then the own value from calculateInitialValue. Each node is
    // initialised once however many paths lead to it.
    virtual void initializeValue();
    // True for nodes whose value is set from outside the graph.
    virtual bool isInput() const;
    // Reads the node's attributes and appends its operands, in the class's order.
    virtual void resolveOperands() = 0;
    // Binds to the namespace and resolves the operands, then the nested nodes do the same.
    virtual void bindNamespace(CExpressionNamespace* nameSpace);
    // Registers as dependent with every operand, then the nested nodes do the same.
    virtual void connectOperands();
    // The node whose value this one only forwards (a plain reference); null for every other
    // node. A node that forwards takes no part in a propagation once linked, so it has no
    // behaviour of its own (no hook, no state).
    virtual CExpression* getForwardedNode() const;
    // After connecting, in a graph without loops: this node and its nested nodes read through
    // forwarding nodes and push changes past them.
    void linkForwarding();
    virtual void cleanUp();
    // The qualified name as the mandatory simple attribute "Name".
    virtual void serializeName(SERI::ISerContext& context);
    // The node's value from its operands or its own state.
    virtual double calculate() = 0;
    // Called after a propagation changed the node's value, once the nodes below are updated.
    virtual void onValueChanged(double value);
    // Pulls the own value; when it changed, updates the dependents and calls the hook.
    virtual void update();
    virtual void addDependent(CExpression* dependent);
    virtual double calculateInitialValue();

    // The current value, recomputed first when the node is dirty. Inside a propagation (an
    // operator pulling its operands) a clean node answers without a call.
    double getValue()
    {
        CExpression* node = m_valueNode;
        return s_propagationDepth > 0 ? node->recompute() : node->getValueLocked();
    }
    // The cached value, never recomputed; any thread.
    double getCachedValue() const
    {
        return m_valueNode->m_cachedValue.load(std::memory_order_relaxed);
    }

    // Set-up faults when absent.
    CAttribute& getAttribute(const std::string& name);
    CExpression& getSubExpression(const std::string& role);
    // The top-level node of that name, through the bound namespace.
    CExpression& findExpression(const std::string& name);

    // Passes a change of this node's value, made from outside the graph, through the graph.
    void propagateChange();
    // Marks this node and everything reachable through the dependents dirty, or clean.
    void setDirty();
    void clearDirty();
    void setQualifiedName(const std::string& name);

    // "PFE\Expressions\<qualified name>", below the product key.
    std::string getRegistryKey() const;
    // Replaces value by the one saved under the node's key, when there is one; makes the key.
    void loadValue(double& value);
    // Saves getValue() under the node's key.
    void saveValue();

    const std::string& getQualifiedName() const { return m_name; }
    bool isDirty() const { return m_valueNode->m_dirty; }
    CExpressionNamespace* getNamespace() const { return m_namespace; }
    const CExpressionMap& getExpressions() const { return m_expressions; }
    const CAttributeMap& getAttributes() const { return m_attributes; }
    const std::vector<CExpression*>& getOperands() const { return m_operands; }
    const std::vector<CExpression*>& getDependents() const { return m_dependents; }

    // The one lock of all propagation.
    static CMutex& getPropagationMutex();
    // True while the calling thread runs a propagation.
    static bool isPropagating() { return s_propagationDepth > 0; }

protected:
    void appendOperand(CExpression& operand) { m_operands.push_back(&operand); }
    // Called by linkForwarding once this node's forwarding is linked.
    virtual void onForwardingLinked();
    // The node whose value expression stands for (itself or the end of its forwarding chain).
    static CExpression* valueNodeOf(CExpression* expression);
    // getValue of a node that stands for itself (a value node).
    static double valueOfValueNode(CExpression* node)
    {
        return s_propagationDepth > 0 ? node->recompute() : node->getValueLocked();
    }

private:
    friend class CPropagationScope;
    struct CDirtyNote;

    // getValue's work; the mutex is held.
    double recompute()
    {
        if (m_dirty)
            recalculate();
        return m_cachedValue.load(std::memory_order_relaxed);
    }
    void recalculate();
    double getValueLocked();
    void markDirty(uint64_t walk, CDirtyNote* note);
    void markClean(uint64_t walk);
    // Appends dependents to the propagation's list, those of forwarding nodes in their place.
    void addPropagationTargets(const std::vector<CExpression*>& dependents);

    // Propagations the calling thread runs, nested.
    static inline thread_local int s_propagationDepth = 0;

    // What a propagation touches comes first, on the node's first cache line (the class is
    // aligned to one): a visit, and an operator's look at an operand, stays within it.
    uint64_t m_dirtyWalk = 0;
    // The dependents a propagation goes on to: the connected ones with forwarding nodes
    // replaced by their own, each once.
    std::vector<CExpression*> m_propagationTargets;
    // The node whose value this one stands for: itself, or the end of a chain of forwarding.
    CExpression* m_valueNode = this;
    std::atomic<double> m_cachedValue{0.0};
    bool m_dirty = true;
    bool m_changed = false;
    bool m_initialized = false;
    uint16_t m_objectId = 1;
    uint64_t m_cleanWalk = 0;
    std::vector<CExpression*> m_dependents;
    std::vector<CExpression*> m_operands;
    CExpressionNamespace* m_namespace = nullptr;
    std::string m_name;
    CAttributeMap m_attributes;
    CExpressionMap m_expressions;
};

} // namespace PFE

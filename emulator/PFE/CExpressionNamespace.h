// The emulator's expression graph as one object: the top-level nodes of the expression file by
// name (type name "ExpressionNamespace"), which it owns with everything nested in them.
//
// load reads the file; setUp then makes the graph usable in seven sweeps over the top-level
// nodes in name order, each finished before the next: qualified names; binding, in which every
// node resolves its operands (so a reference may name a node later in the file); connecting,
// in which every node registers with its operands; a check that no node depends on itself;
// linking, after which propagations pass references by; initial values; registration of the
// simulated points, clones last. Both stop at the first fault and answer false, keeping the
// fault (file, node, value and rule) for the caller.
// Loading and set-up run on the emulator's thread before anything else uses the graph.
//
// The namespace keeps the names its points registered with the point registry; a name taken
// already is a fault of the file naming both nodes, and the names go from the registry again
// when the namespace goes, before its nodes.
#pragma once

#include "emulator/PFE/CExpression.h"
#include "emulator/PFE/CExpressionError.h"
#include "runtime/SYMI/CStepTokenPtr.h"
#include "serialisation/SERI/IComplexType.h"

#include <map>
#include <string>

namespace IOPI
{
class IIOPoint;
}

namespace PFE
{

class CExpressionNamespace : public SERI::IComplexType
{
public:
    CExpressionNamespace();
    ~CExpressionNamespace() override;
    CExpressionNamespace(const CExpressionNamespace&) = delete;
    CExpressionNamespace& operator=(const CExpressionNamespace&) = delete;

    const char* getName() const override { return "ExpressionNamespace"; }
    void serializeAttributes(SERI::ISerContext& context) override;
    uint16_t getObjectId() const override { return m_objectId; }
    void setObjectId(uint16_t id) override { m_objectId = id; }

    // Reads the file (a machine path: folder and file name); false with the fault kept.
    [[nodiscard]] bool load(const std::string& fileName, const std::string& folder);
    // The seven sweeps; false with the fault kept.
    [[nodiscard]] bool setUp();
    const CExpressionError& getError() const { return m_error; }

    // The top-level node of that name, or null.
    CExpression* findNode(const std::string& name) const;
    // The same, a fault when absent or a cloned point.
    CExpression& findExpression(const std::string& name);

    // Announces every output item, each followed by the input items of its item id.
    void initializeItems(SYMI::CStepTokenPtr token);
    // The item id initializeItems announces first; empty without output items.
    std::string getFirstAnnouncedItemId() const;

    // Registers point under name with the point registry, when there is one, for owner (a node
    // of this namespace). A name registered already is a set-up fault naming both nodes.
    void registerPoint(const std::string& name, IOPI::IIOPoint* point, const CExpression& owner);
    // Takes every name this namespace registered out of the registry again.
    void unregisterPoints();
    // The names registered, with the qualified name of the node of each.
    const std::map<std::string, std::string>& getRegisteredPoints() const
    {
        return m_registeredPoints;
    }

    const CExpression::CExpressionMap& getExpressions() const { return m_expressions; }

private:
    // Refuses a node that depends on itself, naming the nodes of the loop.
    void checkForCycles();
    // The line of a character position of the file, or 0 when the file cannot be read again.
    int lineOf(int position) const;

    uint16_t m_objectId = 1;
    CExpression::CExpressionMap m_expressions;
    std::string m_fileName;
    std::string m_folder;
    CExpressionError m_error;
    std::map<std::string, std::string> m_registeredPoints;
};

} // namespace PFE

// What went wrong while an expression file was loaded or set up: the file, the qualified name
// of the node concerned (empty when the fault is not in one node), the offending value and the
// rule it breaks. Loading and set-up stop at the first fault and hand it to their caller.
//
// Inside set-up a fault travels to the namespace as a thrown CExpressionError, caught there;
// outside set-up (a node used wrongly by running code) the same faults are broken invariants.
#pragma once

#include <string>

namespace PFE
{

struct CExpressionError
{
    std::string file;
    std::string node;
    std::string value;
    std::string rule;

    bool isSet() const { return !rule.empty(); }
    // "<file>: node <node>: <value>: <rule>", leaving out the parts that are empty.
    std::string toText() const;

    // Raises the fault: thrown while a set-up runs on this thread, otherwise a broken invariant.
    [[noreturn]] static void raise(std::string node, std::string value, std::string rule);
};

// Marks the calling thread as running a set-up for the scope, so faults are thrown to it.
class CExpressionSetUpScope
{
public:
    CExpressionSetUpScope();
    ~CExpressionSetUpScope();
    CExpressionSetUpScope(const CExpressionSetUpScope&) = delete;
    CExpressionSetUpScope& operator=(const CExpressionSetUpScope&) = delete;

    static bool isActive();
};

} // namespace PFE

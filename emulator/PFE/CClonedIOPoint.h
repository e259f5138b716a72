// The node "ClonedIOPoint": a second name for a point of the graph. It names the top-level node
// of the point it clones ("CloneOf") and registers that node's point, the same object, under
// its own "PointId" too. A CloneOf that names no node names a point registered before the
// emulator (the host channel "comHostViaTcpIp"), which gets the second name the same way. The
// namespace registers clones after every other point, so the point cloned is registered by
// then; a CloneOf naming neither fails the set-up. A clone is no operand and its value is 0.
#pragma once

#include "emulator/PFE/CExpression.h"

namespace PFE
{

class CClonedIOPoint : public CExpression
{
public:
    const char* getName() const override { return "ClonedIOPoint"; }

    void resolveOperands() override;
    void registerIOPoint() override;
    std::string getCloneOf() const override { return m_sourcePointId; }
    double calculate() override { return 0.0; }

private:
    std::string m_pointId;
    std::string m_cloneOf;
    // Never empty, so the node counts as a clone before it is resolved as well: a reference to
    // it is refused whichever of the two binds first.
    std::string m_sourcePointId = "abc";
    // CloneOf names a node of the graph (not a point registered before the emulator).
    bool m_clonesNode = true;
};

} // namespace PFE

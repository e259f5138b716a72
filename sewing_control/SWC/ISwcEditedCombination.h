// What the element-tree editors need of the combination supplier of the current sewing mode:
// the combination to edit and the insertion of an element into it with the supplier's own
// rules (the combination's orientation). The combination suppliers offer both; tests hand in
// their own.
//
// Sewing controller thread.
#pragma once

#include "pattern_model/USP/USPHandles.h"

namespace SWC
{

class ISwcEditedCombination
{
public:
    virtual ~ISwcEditedCombination() = default;

    // The combination the supplier supplies; null when it has none.
    virtual void getCombination(USP::AElementPtr& out) = 0;
    // Inserts the element into the combination that the tree editor edits, at the position.
    virtual void addElement(USP::AElementPtr element, int position) = 0;
};

} // namespace SWC

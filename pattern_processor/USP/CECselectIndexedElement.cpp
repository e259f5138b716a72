/*
 * Turns a pattern, segment and action index into a one-element selection, stored as "NewSelection"
 * for the caller to take over. The lookup is left to a CElementPointer started on the combination,
 * so the command needs a combination but no present selection. Nothing in the tree changes, which
 * is why undo only repeats the state test.
 */
#include "pattern_processor/USP/CECselectIndexedElement.h"

#include "pattern_model/USP/AElement.h"
#include "pattern_model/USP/CElementPointer.h"
#include "pattern_model/USP/CElementVector.h"

namespace USP
{

CECselectIndexedElement::CECselectIndexedElement() : AEditCommand(NAME)
{
    addArgument(new CArgument("PatternIndex", int32_t{-1}));
    addArgument(new CArgument("SegmentIndex", int32_t{-1}));
    addArgument(new CArgument("ActionIndex", int32_t{-1}));
}

bool CECselectIndexedElement::checkState()
{
    return hasCombination();
}

bool CECselectIndexedElement::apply()
{
    if (!checkState())
    {
        reportError(ERROR_INVALID_EDIT_STATE, "CECselectIndexedElement::apply()");
        return false;
    }
    const CArgument* pattern = typedArgument("PatternIndex", eInteger);
    const CArgument* segment = typedArgument("SegmentIndex", eInteger);
    const CArgument* action = typedArgument("ActionIndex", eInteger);
    if (pattern == nullptr || segment == nullptr || action == nullptr)
    {
        reportError(ERROR_INVALID_ARGUMENTS, "CECselectIndexedElement::apply()");
        return false;
    }
    // This pointer stays in scope while the element pointer below works on the raw pointer taken
    // from it.
    AElementPtr combination;
    getCombination(combination);
    CElementPointer pointer(combination.get(), false);
    AElement* found =
        pointer.setIndices(pattern->getInteger(), segment->getInteger(), action->getInteger());
    // Indices that lead to no element fail without reportError, unlike the two cases above, and no
    // "NewSelection" is added.
    if (found == nullptr)
    {
        return false;
    }
    CElementVector selection;
    selection.add(found);
    addArgument(new CArgument("NewSelection", selection));
    return true;
}

bool CECselectIndexedElement::undo()
{
    return canUndo();
}

} // namespace USP

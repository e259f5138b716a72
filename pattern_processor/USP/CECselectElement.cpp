/*
 * Computes a new selection from a mode, one element and a vector of elements, and leaves it in the
 * argument "NewSelection" instead of installing it. The constructor sets up the three inputs with
 * defaults for the caller to replace before apply. Since neither the tree nor the current
 * selection is altered, undo has nothing to restore and only answers whether the state allows it.
 */
#include "pattern_processor/USP/CECselectElement.h"

#include "pattern_model/USP/AElement.h"
#include "pattern_model/USP/CElementVector.h"

#include <algorithm>
#include <string>

namespace USP
{

namespace
{
constexpr const char* APPLY_TEXT = "CECselectElement::apply()";
} // namespace

CECselectElement::CECselectElement() : AEditCommand(NAME)
{
    addArgument(new CArgument("Mode", "set"));
    addArgument(new CArgument("SelectElement", AElementPtr()));
    addArgument(new CArgument("SelectElementVector", getEmptySelection()));
}

bool CECselectElement::checkState()
{
    return hasCombination();
}

bool CECselectElement::apply()
{
    if (!canApply())
    {
        reportError(ERROR_INVALID_EDIT_STATE, APPLY_TEXT);
        return false;
    }
    const CArgument* mode = typedArgument("Mode", eString);
    const CArgument* element = typedArgument("SelectElement", eElement);
    const CArgument* vector = typedArgument("SelectElementVector", eElementVector);
    // All three must be present with the expected type in each mode, even though "fill" does not
    // read the vector.
    if (mode == nullptr || element == nullptr || vector == nullptr)
    {
        reportError(ERROR_INVALID_ARGUMENTS, APPLY_TEXT);
        return false;
    }

    CElementVector selection;
    const std::string& text = mode->getString();
    if (text == "set" || text == "toggle")
    {
        CElementVector given(vector->getElementVector());
        given.add(element->getElement());
        if (text == "set")
        {
            selection.assign(given);
        }
        else
        {
            // Works from the current selection: with A and B selected, handing in B and C drops B
            // and adds C, which gives A and C.
            selection.assign(getSelection());
            for (AElement* each : given)
            {
                if (selection.find(each) != nullptr)
                {
                    selection.remove(each);
                }
                else
                {
                    selection.add(each);
                }
            }
        }
    }
    else if (text == "fill")
    {
        AElement* first = getSelection().at(0);
        AElement* other = element->getElement();
        AElement* owner = first != nullptr ? first->getParent() : nullptr;
        // Both ends must be children of one parent, since the range is counted in child indices;
        // an element without a parent cannot be an end.
        if (first == nullptr || other == nullptr || owner == nullptr || other->getParent() != owner)
        {
            reportError(ERROR_INVALID_ARGUMENTS, APPLY_TEXT);
            return false;
        }
        const int i = owner->getChildIndex(AElementPtr(first));
        const int j = owner->getChildIndex(AElementPtr(other));
        // Either end may come first: indices 5 and 2 select the children 2, 3, 4 and 5, both ends
        // included.
        for (int index = std::min(i, j); index <= std::max(i, j); ++index)
        {
            selection.add(owner->getChild(index));
        }
    }
    else
    {
        reportError(ERROR_INVALID_ARGUMENTS, APPLY_TEXT);
        return false;
    }
    addArgument(new CArgument("NewSelection", selection));
    return true;
}

bool CECselectElement::undo()
{
    return canUndo();
}

} // namespace USP

/*
 * Moves or copies an element between owners of the same type, and reverses the children of an
 * element. The transfer takes what to move and where from its arguments, not from the selection,
 * which is merely required to hold one element. Its apply records the new element, the old owner
 * and the old position, and undo works from these. In both, checkState has to come first, since it
 * establishes that the arguments read without a null test exist with the right type. Reversing is
 * its own inverse, so that command keeps nothing for undo.
 */
#include "pattern_processor/USP/CECtransferElement.h"

#include "pattern_model/USP/AElement.h"
#include "pattern_model/USP/CElementVector.h"

namespace USP
{

namespace
{

// A negative position appends, which is what the default of -1 asks for.
void place(AElement* owner, AElement* element, int position)
{
    if (position >= 0)
    {
        owner->insertChild(element, static_cast<unsigned>(position));
    }
    else
    {
        owner->addChild(element);
    }
}

} // namespace

CECtransferElement::CECtransferElement() : AEditCommand(NAME)
{
    addArgument(new CArgument("Position", int32_t{-1}));
    addArgument(new CArgument("Copy", false));
    addArgument(new CArgument("Element", AElementPtr()));
    addArgument(new CArgument("NewOwner", AElementPtr()));
}

bool CECtransferElement::checkState()
{
    return hasCombination() && getSelection().size() == 1 &&
           typedArgument("Copy", eBool) != nullptr &&
           typedArgument("Position", eInteger) != nullptr &&
           typedArgument("Element", eElement) != nullptr &&
           typedArgument("NewOwner", eElement) != nullptr;
}

bool CECtransferElement::apply()
{
    if (!canApply())
    {
        reportError(ERROR_INVALID_EDIT_STATE, "CECtransferElement::apply()");
        return false;
    }
    // The arguments keep both elements alive while they are out of the tree.
    AElementPtr element(typedArgument("Element", eElement)->getElement());
    AElementPtr owner(typedArgument("NewOwner", eElement)->getElement());
    const int position = typedArgument("Position", eInteger)->getInteger();
    const bool copy = typedArgument("Copy", eBool)->getBool();
    AElement* oldOwner = element.isNull() ? nullptr : element->getParent();
    // An element without a parent cannot be transferred, and owners of equal type keep the element
    // on its level of the tree.
    if (oldOwner == nullptr || owner.isNull() || oldOwner->getType() != owner->getType())
    {
        reportError(ERROR_INVALID_ARGUMENTS, "CECtransferElement::apply()");
        return false;
    }
    // A position past the end would leave the element out of every tree.
    const bool sameOwner = oldOwner == owner.get();
    // The position is counted without the element being moved: an owner with 3 children takes 0 to
    // 2 when one of them moves within it, and 0 to 3 for a copy or for an element from another
    // owner.
    const int room = owner->getChildCount() - ((sameOwner && !copy) ? 1 : 0);
    if (position > room)
    {
        reportError(ERROR_INVALID_ARGUMENTS, "CECtransferElement::apply()");
        return false;
    }
    // Must be read before the removal below, after which the element's former index can no longer
    // be asked for.
    const int oldPosition = oldOwner->getChildIndex(element);
    AElementPtr moved;
    if (copy)
    {
        moved = element->makeCopy();
        // The copy is checked before anything is inserted, so a failed copy leaves the tree as it
        // was.
        if (moved.isNull())
        {
            reportError(ERROR_INVALID_ARGUMENTS, "CECtransferElement::apply()");
            return false;
        }
        place(owner.get(), moved.get(), position);
    }
    else
    {
        moved = element;
        // Removal comes before insertion: with the children A, B and C, moving A to position 2
        // gives B, C, A, and position 1 gives B, A, C.
        oldOwner->removeChild(element.get());
        place(owner.get(), element.get(), position);
        oldOwner->invalidateControlLinks();
    }
    owner->invalidateControlLinks();
    // For a move this is the element itself, for a copy the new one, so undo can make the same
    // test on it in both cases.
    addArgument(new CArgument("NewElement", moved));
    addArgument(new CArgument("OldOwner", AElementPtr(oldOwner)));
    addArgument(new CArgument("OldPosition", int32_t{oldPosition}));
    return true;
}

bool CECtransferElement::undo()
{
    if (!checkState())
    {
        reportError(ERROR_INVALID_EDIT_STATE, "CECtransferElement::undo() --> ! checkState()");
        return false;
    }
    const CArgument* made = typedArgument("NewElement", eElement);
    const CArgument* oldOwner = typedArgument("OldOwner", eElement);
    const CArgument* oldPosition = typedArgument("OldPosition", eInteger);
    AElementPtr element(typedArgument("Element", eElement)->getElement());
    AElement* owner = typedArgument("NewOwner", eElement)->getElement();
    // Stops when apply has not stored its results, or when the element no longer sits under the
    // new owner and so could not be removed from there.
    if (made == nullptr || oldOwner == nullptr || oldPosition == nullptr || owner == nullptr ||
        made->getElement() == nullptr || made->getElement()->getParent() != owner ||
        oldOwner->getElement() == nullptr)
    {
        reportError(ERROR_INVALID_ARGUMENTS, "CECtransferElement::undo()");
        return false;
    }
    if (typedArgument("Copy", eBool)->getBool())
    {
        owner->removeChild(made->getElement());
    }
    else
    {
        // Taking the element out first leaves the children as they stood after the removal in
        // apply, so the old position fits even within one owner: B, C, A loses A and regains it at
        // 0 as A, B, C.
        owner->removeChild(element.get());
        place(oldOwner->getElement(), element.get(), oldPosition->getInteger());
        owner->invalidateControlLinks();
    }
    oldOwner->getElement()->invalidateControlLinks();
    return true;
}

CECreverseElement::CECreverseElement() : AEditCommand(NAME)
{
    addArgument(new CArgument("Element", AElementPtr()));
}

bool CECreverseElement::checkState()
{
    // Only the presence of "Element" is tested here; apply still checks its type and that it is
    // not null.
    return hasCombination() && getSelection().size() == 1 &&
           getSelected()->getType() == AElement::TYPE_SEGMENT && hasArgument("Element");
}

bool CECreverseElement::apply()
{
    if (!checkState())
    {
        reportError(ERROR_INVALID_EDIT_STATE, "CECreverseElement::apply()");
        return false;
    }
    const CArgument* given = typedArgument("Element", eElement);
    AElement* element = given == nullptr ? nullptr : given->getElement();
    if (element == nullptr)
    {
        reportError(ERROR_INVALID_ARGUMENTS, "CECreverseElement::apply()");
        return false;
    }
    // Children 1, 2, 3 become 3, 2, 1, and a second call brings back 1, 2, 3, which undo relies
    // on.
    element->reverseChildren(false);
    element->invalidateControlLinks();
    return true;
}

} // namespace USP

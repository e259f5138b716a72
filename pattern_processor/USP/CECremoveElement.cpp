#include "pattern_processor/USP/CECremoveElement.h"

#include "pattern_model/USP/AElement.h"

namespace USP
{

namespace
{

void addMove(AElement* target, const AElement* move, double sign)
{
    target->setXFromDouble(target->getX() + sign * move->getX());
    target->setYFromDouble(target->getY() + sign * move->getY());
}

} // namespace

CECremoveElement::CECremoveElement() : AEditCommand(NAME) {}

bool CECremoveElement::checkState()
{
    AElement* selected = getSelected();
    return hasCombination() && getSelection().size() == 1 &&
           selected->getType() >= AElement::TYPE_PATTERN;
}

bool CECremoveElement::updateReferences(const CElementPointer& position, bool inserted)
{
    AElementPtr combination;
    getCombination(combination);
    const bool updated = combination->selectElementPointer(position, inserted ? 1 : 0);
    const bool resolved = combination->selectAll();
    return updated && resolved;
}

bool CECremoveElement::apply()
{
    if (!canApply())
    {
        reportError(ERROR_INVALID_EDIT_STATE, "CECremoveElement::apply()");
        return false;
    }
    AElementPtr element(getSelected());
    AElement* owner = element->getParent();
    if (owner == nullptr)
    {
        reportError(ERROR_INVALID_EDIT_STATE,
                    "CECremoveElement::apply()  pParent is Null  --> das selektierte Element ist "
                    "weg, neu selektieren und nochmals probieren");
        return false;
    }
    const int index = owner->getChildIndex(element);
    AElementPtr combination;
    getCombination(combination);
    CElementPointer removed;
    removed.setFromElement(combination.get(), element.get());

    AElement* next = owner->getChild(index + 1);
    if (next != nullptr)
    {
        addMove(next, element.get(), 1.0);
    }
    owner->removeChild(element.get());
    owner->invalidateControlLinks();
    if (!updateReferences(removed, false))
    {
        // The references could not follow: put the element back, so that a false result
        // leaves the tree as it was.
        owner->insertChild(element.get(), static_cast<unsigned>(index));
        if (next != nullptr)
        {
            addMove(next, element.get(), -1.0);
        }
        owner->invalidateControlLinks();
        updateReferences(removed, true);
        return false;
    }
    addArgument(new CArgument("DeletedElement", element));
    addArgument(new CArgument("Owner", AElementPtr(owner)));
    addArgument(new CArgument("Position", int32_t{index}));
    return true;
}

bool CECremoveElement::undo()
{
    if (!canUndo())
    {
        return false;
    }
    const CArgument* deleted = typedArgument("DeletedElement", eElement);
    const CArgument* owner = typedArgument("Owner", eElement);
    const CArgument* position = typedArgument("Position", eInteger);
    if (deleted == nullptr || owner == nullptr || position == nullptr ||
        deleted->getElement() == nullptr || owner->getElement() == nullptr ||
        position->getInteger() < 0 || position->getInteger() > owner->getElement()->getChildCount())
    {
        reportError(ERROR_INVALID_ARGUMENTS, "CECremoveElement::undo()");
        return false;
    }
    AElement* element = deleted->getElement();
    AElement* parent = owner->getElement();
    const int index = position->getInteger();
    parent->insertChild(element, static_cast<unsigned>(index));
    AElement* next = parent->getChild(index + 1);
    if (next != nullptr)
    {
        addMove(next, element, -1.0);
    }
    AElementPtr combination;
    getCombination(combination);
    CElementPointer inserted;
    inserted.setFromElement(combination.get(), element);
    const bool updated = combination->selectElementPointer(inserted, 1);
    parent->invalidateControlLinks();
    const bool resolved = combination->selectAll();
    return updated && resolved;
}

} // namespace USP

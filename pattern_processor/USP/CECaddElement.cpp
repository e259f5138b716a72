#include "pattern_processor/USP/CECaddElement.h"

#include "pattern_model/USP/AElement.h"
#include "pattern_model/USP/IElementFactory.h"
#include "serialisation/TCSI/assertionFailed.h"

namespace USP
{

namespace
{

void halveMove(AElement* action)
{
    action->setXFromDouble(action->getX() / 2.0);
    action->setYFromDouble(action->getY() / 2.0);
}

void doubleMove(AElement* action)
{
    action->setXFromDouble(action->getX() * 2.0);
    action->setYFromDouble(action->getY() * 2.0);
}

} // namespace

CECaddElement::CECaddElement() : AEditCommand(NAME)
{
    addArgument(new CArgument("NewElement", AElementPtr()));
    addArgument(new CArgument("X", 0.0));
    addArgument(new CArgument("Y", 0.0));
    addArgument(new CArgument("Position", int32_t{-1}));
}

bool CECaddElement::checkState()
{
    return hasCombination() && getSelection().size() == 1 && typedArgument("X", eReal) != nullptr &&
           typedArgument("Y", eReal) != nullptr;
}

bool CECaddElement::updateReferences(const CElementPointer& position, bool inserted)
{
    AElementPtr combination;
    getCombination(combination);
    const bool updated = combination->selectElementPointer(position, inserted ? 1 : 0);
    const bool resolved = combination->selectAll();
    return updated && resolved;
}

bool CECaddElement::apply()
{
    if (!canApply())
    {
        reportError(ERROR_INVALID_EDIT_STATE, "CECaddElement::apply()");
        return false;
    }
    TCSI_ASSERT(getElementFactory() != nullptr);
    const CArgument* given = typedArgument("NewElement", eElement);
    const CArgument* position = typedArgument("Position", eInteger);
    AElement* owner = getSelected();
    if (given == nullptr || position == nullptr || position->getInteger() > owner->getChildCount())
    {
        // An index past the end would leave the new child half inserted.
        reportError(ERROR_INVALID_ARGUMENTS, "CECaddElement::apply()");
        return false;
    }
    AElementPtr added(given->getElement());
    if (!added.isNull() && added->getType() != owner->getType() + 1)
    {
        reportError(ERROR_INVALID_ARGUMENTS,
                    "pNewElement->getType() != ( pParent->getType() + 1 )");
        return false;
    }
    if (!added.isNull() && added->getParent() != nullptr)
    {
        // An element already in a tree would end up with two owners.
        reportError(ERROR_INVALID_ARGUMENTS, "CECaddElement::apply()");
        return false;
    }
    if (added.isNull())
    {
        switch (owner->getType())
        {
        case AElement::TYPE_COMBINATION:
            added = getElementFactory()->createPattern();
            break;
        case AElement::TYPE_PATTERN:
            added = getElementFactory()->createSegment();
            break;
        case AElement::TYPE_SEGMENT:
            added = getElementFactory()->createAction();
            break;
        default:
            break;
        }
        if (added.isNull())
        {
            reportError(ERROR_INVALID_ARGUMENTS, "pNewElement.isNull()");
            return false;
        }
    }

    const int index = position->getInteger();
    AElement* split = nullptr;
    if (index >= 0 && added->getType() == AElement::TYPE_ACTION)
    {
        split = owner->getChild(index);
        if (split != nullptr)
        {
            halveMove(split);
            added->setX(split->getX());
            added->setY(split->getY());
        }
    }
    else
    {
        added->setXFromDouble(typedArgument("X", eReal)->getReal());
        added->setYFromDouble(typedArgument("Y", eReal)->getReal());
    }
    if (index >= 0)
    {
        owner->insertChild(added.get(), static_cast<unsigned>(index));
    }
    else
    {
        owner->addChild(added.get());
    }
    owner->invalidateControlLinks();

    AElementPtr combination;
    getCombination(combination);
    CElementPointer inserted;
    inserted.setFromElement(combination.get(), added.get());
    if (!updateReferences(inserted, true))
    {
        // The references could not follow: take the element out again, so that a false result
        // leaves the tree as it was.
        owner->removeChild(added.get());
        if (split != nullptr)
        {
            doubleMove(split);
        }
        owner->invalidateControlLinks();
        updateReferences(inserted, false);
        return false;
    }
    addArgument(new CArgument("NewElement", added));
    addArgument(new CArgument("Owner", AElementPtr(owner)));
    return true;
}

bool CECaddElement::undo()
{
    if (!canUndo())
    {
        return false;
    }
    const CArgument* added = typedArgument("NewElement", eElement);
    const CArgument* owner = typedArgument("Owner", eElement);
    const CArgument* position = typedArgument("Position", eInteger);
    if (added == nullptr || owner == nullptr || position == nullptr ||
        added->getElement() == nullptr || owner->getElement() == nullptr)
    {
        reportError(ERROR_INVALID_ARGUMENTS, "CECaddElement::undo()");
        return false;
    }
    AElementPtr element(added->getElement());
    AElement* parent = owner->getElement();
    AElementPtr combination;
    getCombination(combination);
    CElementPointer removed;
    removed.setFromElement(combination.get(), element.get());

    parent->removeChild(element.get());
    parent->invalidateControlLinks();
    const int index = position->getInteger();
    if (index >= 0 && element->getType() == AElement::TYPE_ACTION)
    {
        AElement* split = parent->getChild(index);
        if (split != nullptr)
        {
            doubleMove(split);
        }
    }
    return updateReferences(removed, false);
}

} // namespace USP

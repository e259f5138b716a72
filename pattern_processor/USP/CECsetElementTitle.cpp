/*
 * Replaces the title of the one selected element and stores the former title as "OldTitle" for
 * undo. Apply and undo pass the same state test and then write to whatever element is selected at
 * that moment, so the selection must be the same in both calls.
 */
#include "pattern_processor/USP/CECsetElementTitle.h"

#include "pattern_model/USP/AElement.h"

#include <string>

namespace USP
{

CECsetElementTitle::CECsetElementTitle() : AEditCommand(NAME)
{
    addArgument(new CArgument("NewTitle", "(default element title)"));
}

bool CECsetElementTitle::checkState()
{
    if (!hasCombination() || getSelection().size() != 1)
    {
        return false;
    }
    const int type = getSelected()->getType();
    // Elements of another type, such as actions, are refused.
    return type == AElement::TYPE_COMBINATION || type == AElement::TYPE_PATTERN ||
           type == AElement::TYPE_SEGMENT;
}

bool CECsetElementTitle::apply()
{
    if (!canApply())
    {
        reportError(ERROR_INVALID_EDIT_STATE, "CECsetElementTitle::apply()");
        return false;
    }
    const CArgument* title = typedArgument("NewTitle", eString);
    if (title == nullptr)
    {
        reportError(ERROR_INVALID_ARGUMENTS, "CECsetElementTitle::apply()");
        return false;
    }
    AElement* element = getSelected();
    std::string old;
    // The old title has to be read before setTitle overwrites it, because the argument made from
    // it is the only source undo has.
    element->getTitle(old);
    addArgument(new CArgument("OldTitle", old.c_str()));
    element->setTitle(title->getString());
    return true;
}

bool CECsetElementTitle::undo()
{
    if (!canApply())
    {
        reportError(ERROR_INVALID_EDIT_STATE, "CECsetElementTitle::undo() --> ! canApply()");
        return false;
    }
    const CArgument* old = typedArgument("OldTitle", eString);
    if (old == nullptr)
    {
        reportError(ERROR_INVALID_ARGUMENTS, "CECsetElementTitle::undo()");
        return false;
    }
    getSelected()->setTitle(old->getString());
    return true;
}

} // namespace USP

/*
 * Writes a new object id to the one selected element and keeps the former id as "OldId", from
 * which undo writes it back. Both directions act on the element selected at the time of the call,
 * so the same element has to be selected again before undo.
 */
#include "pattern_processor/USP/CECsetElementId.h"

#include "pattern_model/USP/AElement.h"

namespace USP
{

CECsetElementId::CECsetElementId() : AEditCommand(NAME)
{
    addArgument(new CArgument("NewId", int32_t{0}));
}

bool CECsetElementId::checkState()
{
    // The size is tested first, so that getSelected is asked only when exactly one element is
    // selected.
    if (!hasCombination() || getSelection().size() != 1)
    {
        return false;
    }
    const int type = getSelected()->getType();
    return type == AElement::TYPE_COMBINATION || type == AElement::TYPE_PATTERN;
}

bool CECsetElementId::apply()
{
    if (!canApply())
    {
        reportError(ERROR_INVALID_EDIT_STATE, "CECsetElementId::apply()");
        return false;
    }
    const CArgument* id = typedArgument("NewId", eInteger);
    if (id == nullptr)
    {
        reportError(ERROR_INVALID_ARGUMENTS, "CECsetElementId::apply()");
        return false;
    }
    AElement* element = getSelected();
    addArgument(new CArgument("OldId", int32_t{element->getObjectId()}));
    // Only the low 16 bits are kept: 65537 becomes 1 and -1 becomes 65535.
    element->setObjectId(static_cast<uint16_t>(id->getInteger() & 0xFFFF));
    return true;
}

bool CECsetElementId::undo()
{
    if (!canApply())
    {
        reportError(ERROR_INVALID_EDIT_STATE, "CECsetElementId::undo() --> ! canApply()");
        return false;
    }
    const CArgument* old = typedArgument("OldId", eInteger);
    // The constructor does not add "OldId", so an undo without an earlier apply ends here.
    if (old == nullptr)
    {
        reportError(ERROR_INVALID_ARGUMENTS, "CECsetElementId::undo()");
        return false;
    }
    getSelected()->setObjectId(static_cast<uint16_t>(old->getInteger() & 0xFFFF));
    return true;
}

} // namespace USP

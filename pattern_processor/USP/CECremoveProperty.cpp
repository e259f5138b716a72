#include "pattern_processor/USP/CECremoveProperty.h"

#include "pattern_model/USP/AElement.h"

namespace USP
{

CECremoveProperty::CECremoveProperty() : AEditCommand(NAME)
{
    addArgument(new CArgument("SelectedProperty", PARI::CParameterHandle()));
}

bool CECremoveProperty::checkState()
{
    return hasCombination() && getSelection().size() == 1;
}

bool CECremoveProperty::apply()
{
    if (!canApply())
    {
        reportError(ERROR_INVALID_EDIT_STATE, "CECremoveProperty::apply()");
        return false;
    }
    const CArgument* selected = typedArgument("SelectedProperty", eParameter);
    if (selected == nullptr || selected->getParameter() == nullptr)
    {
        // Without a property there is no id to remove.
        reportError(ERROR_INVALID_ARGUMENTS, "CECremoveProperty::apply()");
        return false;
    }
    const int id = selected->getParameter()->getId();
    AElement* element = getSelected();
    PARI::CParameterHandle old;
    element->getOwnProperty(old, id);
    addArgument(new CArgument("OldProperty", old));
    element->removeProperty(id);
    element->invalidateControlLinks();
    return true;
}

bool CECremoveProperty::undo()
{
    if (!canUndo())
    {
        return false;
    }
    AElement* element = getSelected();
    const CArgument* old = typedArgument("OldProperty", eParameter);
    if (old != nullptr && old->getParameter() != nullptr)
    {
        element->setProperty(PARI::CParameterHandle(old->getParameter()));
    }
    element->invalidateControlLinks();
    return true;
}

} // namespace USP

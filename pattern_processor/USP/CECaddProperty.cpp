#include "pattern_processor/USP/CECaddProperty.h"

#include "pattern_model/USP/AElement.h"

namespace USP
{

CECaddProperty::CECaddProperty() : AEditCommand(NAME)
{
    addArgument(new CArgument("SelectedProperty", PARI::CParameterHandle()));
}

bool CECaddProperty::checkState()
{
    return hasCombination() && getSelection().size() == 1;
}

bool CECaddProperty::apply()
{
    if (!canApply())
    {
        reportError(ERROR_INVALID_EDIT_STATE, "CECaddProperty::apply()");
        return false;
    }
    const CArgument* selected = typedArgument("SelectedProperty", eParameter);
    if (selected == nullptr)
    {
        reportError(ERROR_INVALID_ARGUMENTS, "CECaddProperty::apply()");
        return false;
    }
    PARI::CParameterHandle property(selected->getParameter());
    if (property.isNull())
    {
        return false;
    }
    AElement* element = getSelected();
    PARI::CParameterHandle old;
    element->getOwnProperty(old, property->getId());
    addArgument(new CArgument("OldProperty", old));
    element->setProperty(property);
    element->invalidateControlLinks();
    return true;
}

bool CECaddProperty::undo()
{
    if (!canUndo())
    {
        return false;
    }
    const CArgument* selected = typedArgument("SelectedProperty", eParameter);
    const CArgument* old = typedArgument("OldProperty", eParameter);
    if (selected == nullptr || selected->getParameter() == nullptr || old == nullptr)
    {
        return false;
    }
    AElement* element = getSelected();
    element->removeProperty(selected->getParameter()->getId());
    if (old->getParameter() != nullptr)
    {
        element->setProperty(PARI::CParameterHandle(old->getParameter()));
    }
    element->invalidateControlLinks();
    return true;
}

} // namespace USP

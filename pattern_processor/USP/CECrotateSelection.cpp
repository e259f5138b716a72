#include "pattern_processor/USP/CECrotateSelection.h"

#include "pattern_model/USP/AElement.h"
#include "pattern_model/USP/CElementVector.h"

#include <cmath>

namespace USP
{

namespace
{

const double PI = 2.0 * std::asin(1.0);

} // namespace

CECrotateSelection::CECrotateSelection() : AEditCommand(NAME)
{
    addArgument(new CArgument("Angle", 0.0));
}

bool CECrotateSelection::checkState()
{
    return hasCombination() && hasUniformSelection();
}

bool CECrotateSelection::apply()
{
    if (!checkState())
    {
        reportError(ERROR_INVALID_EDIT_STATE, "CECrotateSelection::apply()");
        return false;
    }
    return rotate(false);
}

bool CECrotateSelection::undo()
{
    if (!checkState())
    {
        return false;
    }
    return rotate(true);
}

bool CECrotateSelection::rotate(bool inverse)
{
    const CArgument* angle = typedArgument("Angle", eReal);
    if (angle == nullptr || !std::isfinite(angle->getReal()))
    {
        reportError(ERROR_INVALID_ARGUMENTS,
                    inverse ? "CECrotateSelection::undo()" : "CECrotateSelection::apply()");
        return false;
    }
    const double degrees = inverse ? -angle->getReal() : angle->getReal();
    const double turn = (degrees + degrees) * PI / 360.0;
    const CElementVector& selection = getSelection();
    CElementVector actions;
    for (unsigned index = 0; index < selection.size(); ++index)
    {
        selection.at(index)->collectActions(actions);
    }
    for (unsigned index = 0; index < actions.size(); ++index)
    {
        AElement* action = actions.at(index);
        const double x = action->getX();
        const double y = action->getY();
        const double radius = std::sqrt(x * x + y * y);
        const double theta = std::atan2(y, x) + turn;
        action->setXFromDouble(radius * std::cos(theta));
        action->setYFromDouble(radius * std::sin(theta));
        action->invalidateControlLinks();
    }
    return true;
}

} // namespace USP

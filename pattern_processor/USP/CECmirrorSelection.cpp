#include "pattern_processor/USP/CECmirrorSelection.h"

#include "pattern_model/USP/AElement.h"
#include "pattern_model/USP/CElementVector.h"

#include <string>

namespace USP
{

namespace
{

std::string oldName(const char* axis, unsigned index)
{
    return std::string("Old") + axis + std::to_string(index);
}

} // namespace

CECmirrorSelection::CECmirrorSelection() : AEditCommand(NAME)
{
    addArgument(new CArgument("Vertical", false));
}

bool CECmirrorSelection::checkState()
{
    return hasCombination() && hasUniformSelection();
}

bool CECmirrorSelection::apply()
{
    if (!checkState())
    {
        reportError(ERROR_INVALID_EDIT_STATE, "CECmirrorSelection::apply()");
        return false;
    }
    const CArgument* vertical = typedArgument("Vertical", eBool);
    const CElementVector& selection = getSelection();
    AElement* mirrored = selection.at(0);
    CElementVector actions;
    if (mirrored != nullptr)
    {
        mirrored->collectActions(actions);
    }
    // The moves are rewritten for one element's actions only, and the rewrite reads two.
    const unsigned count = actions.size();
    if (vertical == nullptr || selection.size() != 1 || count < 2)
    {
        reportError(ERROR_INVALID_ARGUMENTS, "CECmirrorSelection::apply()");
        return false;
    }
    const double x0 = actions.at(0)->getX();
    const double y1 = actions.at(1)->getY();
    const double xl = actions.at(count - 1)->getX();
    const double yl = actions.at(count - 1)->getY();
    for (unsigned index = 0; index < count; ++index)
    {
        addArgument(new CArgument(oldName("X", index).c_str(),
                                  static_cast<double>(actions.at(index)->getX())));
        addArgument(new CArgument(oldName("Y", index).c_str(),
                                  static_cast<double>(actions.at(index)->getY())));
    }
    addArgument(new CArgument("OldCount", static_cast<int32_t>(count)));

    mirrored->reverseChildren(true);
    CElementVector reversed;
    mirrored->collectActions(reversed);
    const double factor = vertical->getBool() ? -1.0 : 1.0;
    for (unsigned index = 2; index + 1 < count; ++index)
    {
        AElement* action = reversed.at(index);
        action->setXFromDouble(action->getX() * factor);
        action->setYFromDouble(action->getY());
        action->invalidateControlLinks();
    }
    reversed.at(0)->setXFromDouble(x0);
    reversed.at(0)->setYFromDouble(0.0);
    reversed.at(1)->setXFromDouble(-(xl + x0));
    reversed.at(1)->setYFromDouble(yl);
    reversed.at(count - 1)->setXFromDouble(-x0);
    reversed.at(count - 1)->setYFromDouble(y1);
    for (unsigned index : {0U, 1U, count - 1})
    {
        reversed.at(index)->invalidateControlLinks();
    }
    return true;
}

bool CECmirrorSelection::undo()
{
    if (!checkState())
    {
        return false;
    }
    const CArgument* count = typedArgument("OldCount", eInteger);
    AElement* mirrored = getSelection().size() == 1 ? getSelected() : nullptr;
    CElementVector actions;
    if (mirrored != nullptr)
    {
        mirrored->collectActions(actions);
    }
    if (count == nullptr || mirrored == nullptr ||
        static_cast<unsigned>(count->getInteger()) != actions.size())
    {
        reportError(ERROR_INVALID_ARGUMENTS, "CECmirrorSelection::undo()");
        return false;
    }
    for (unsigned index = 0; index < actions.size(); ++index)
    {
        if (typedArgument(oldName("X", index).c_str(), eReal) == nullptr ||
            typedArgument(oldName("Y", index).c_str(), eReal) == nullptr)
        {
            reportError(ERROR_INVALID_ARGUMENTS, "CECmirrorSelection::undo()");
            return false;
        }
    }
    // Back to the old order, then the old moves exactly as they were.
    mirrored->reverseChildren(true);
    CElementVector restored;
    mirrored->collectActions(restored);
    for (unsigned index = 0; index < restored.size(); ++index)
    {
        AElement* action = restored.at(index);
        action->setXFromDouble(typedArgument(oldName("X", index).c_str(), eReal)->getReal());
        action->setYFromDouble(typedArgument(oldName("Y", index).c_str(), eReal)->getReal());
        action->invalidateControlLinks();
    }
    return true;
}

} // namespace USP

/*
 * Moves and scales actions whose coordinates are steps relative to the previous action, so a
 * change to one step shifts what follows. apply and undo both go through transform, which turns
 * the eight rectangle arguments into an offset and a scale, and then track, which cuts the
 * selected actions into runs of neighbours and hands each to runStep. The steps next to a run are
 * adjusted to absorb the shift. Coordinates are read and written through getFirst and setFirst,
 * and overriding these is what lets the feed command share the rest.
 */
#include "pattern_processor/USP/CECtrackSelection.h"

#include "pattern_model/USP/AElement.h"
#include "pattern_model/USP/CAction.h"
#include "pattern_model/USP/CElementVector.h"

#include <algorithm>
#include <cmath>

namespace USP
{

namespace
{

// A width, height or inverted scale below this counts as zero, which keeps transform from dividing
// by it.
constexpr double EPSILON = 1e-9;

int indexOf(AElement* element)
{
    AElement* owner = element->getParent();
    return owner == nullptr ? -1 : owner->getChildIndex(AElementPtr(element));
}

// The owner's child that far from the element, or null.
AElement* sibling(AElement* element, int step)
{
    AElement* owner = element->getParent();
    const int index = indexOf(element);
    // From the first or last child the index can become -1 or the child count; callers take a null
    // result as having no neighbour there.
    return (owner == nullptr || index < 0) ? nullptr : owner->getChild(index + step);
}

} // namespace

CECtrackSelection::CECtrackSelection(const char* name) : AEditCommand(name)
{
    // The old and new rectangles start out equal, which gives offset 0 and scale 2 / 2 = 1, so a
    // command left at its defaults moves nothing.
    addArgument(new CArgument("SingleElementMove", true));
    addArgument(new CArgument("OldLeft", -1.0));
    addArgument(new CArgument("OldTop", -1.0));
    addArgument(new CArgument("OldRight", 1.0));
    addArgument(new CArgument("OldBottom", 1.0));
    addArgument(new CArgument("NewLeft", -1.0));
    addArgument(new CArgument("NewTop", -1.0));
    addArgument(new CArgument("NewRight", 1.0));
    addArgument(new CArgument("NewBottom", 1.0));
}

bool CECtrackSelection::checkState()
{
    return hasCombination() && hasUniformSelection();
}

float CECtrackSelection::getFirst(const AElement* element) const
{
    return element->getX();
}

void CECtrackSelection::setFirst(AElement* element, double value) const
{
    element->setXFromDouble(value);
}

bool CECtrackSelection::correctsNext() const
{
    const CArgument* single = typedArgument("SingleElementMove", eBool);
    // A missing or wrongly typed argument counts as true, so correcting is the default.
    return single == nullptr || single->getBool();
}

float CECtrackFeedSelection::getFirst(const AElement* element) const
{
    // The cast to CAction holds only for this type; an element of another type falls back to X.
    if (element->getType() == AElement::TYPE_ACTION)
    {
        return static_cast<const CAction*>(element)->getFfx();
    }
    return element->getX();
}

void CECtrackFeedSelection::setFirst(AElement* element, double value) const
{
    if (element->getType() == AElement::TYPE_ACTION)
    {
        static_cast<CAction*>(element)->setFfx(static_cast<float>(value));
    }
    else
    {
        element->setXFromDouble(value);
    }
}

bool CECtrackSelection::transform(STransform& out, bool inverse) const
{
    const char* const names[] = {"OldLeft", "OldTop", "OldRight", "OldBottom",
                                 "NewLeft", "NewTop", "NewRight", "NewBottom"};
    double value[8];
    for (int index = 0; index < 8; ++index)
    {
        const CArgument* argument = typedArgument(names[index], eReal);
        // An infinite or NaN coordinate would spread into the steps it is added to, so it is
        // refused before anything is changed.
        if (argument == nullptr || !std::isfinite(argument->getReal()))
        {
            return false;
        }
        value[index] = argument->getReal();
    }
    // An old rectangle from 0 to 10 and a new one from 5 to 25 give dx = 5 and sx = 20 / 10 = 2;
    // the inverse is dx = -5 and sx = 0.5.
    out.dx = value[4] - value[0];
    out.dy = value[5] - value[1];
    const double width = value[2] - value[0];
    const double height = value[3] - value[1];
    // A flat old rectangle has no scale that maps it onto the new one; a scale that is not
    // positive cannot be taken back. Either is refused where a scale applies.
    out.scalable = std::fabs(width) >= EPSILON && std::fabs(height) >= EPSILON;
    out.sx = out.scalable ? (value[6] - value[4]) / width : 1.0;
    out.sy = out.scalable ? (value[7] - value[5]) / height : 1.0;
    if (inverse)
    {
        // The forward scale is tested before it is inverted. Where it fails, 1.0 stands in and the
        // flag makes track refuse several actions, while a single action, which needs no scale,
        // can still be moved back.
        out.scalable = out.scalable && out.sx >= EPSILON && out.sy >= EPSILON;
        out.dx = -out.dx;
        out.dy = -out.dy;
        out.sx = out.scalable ? 1.0 / out.sx : 1.0;
        out.sy = out.scalable ? 1.0 / out.sy : 1.0;
    }
    return true;
}

bool CECtrackSelection::apply()
{
    if (!canApply())
    {
        reportError(ERROR_INVALID_EDIT_STATE, "CECtrackSelection::apply() --> ! canApply()");
        return false;
    }
    STransform move{};
    if (!transform(move, false) || !track(move, false))
    {
        reportError(ERROR_INVALID_ARGUMENTS, "CECtrackSelection::apply()");
        return false;
    }
    return true;
}

bool CECtrackSelection::undo()
{
    if (!canUndo())
    {
        return false;
    }
    STransform move{};
    if (!transform(move, true) || !track(move, true))
    {
        reportError(ERROR_INVALID_ARGUMENTS, "CECtrackSelection::undo()");
        return false;
    }
    return true;
}

void CECtrackSelection::translate(AElement* element, double x, double y) const
{
    setFirst(element, static_cast<double>(getFirst(element)) + x);
    element->setYFromDouble(static_cast<double>(element->getY()) + y);
}

void CECtrackSelection::scale(AElement* element, double x, double y) const
{
    setFirst(element, static_cast<double>(getFirst(element)) * x);
    element->setYFromDouble(static_cast<double>(element->getY()) * y);
}

bool CECtrackSelection::track(const STransform& move, bool inverse)
{
    const CElementVector& selection = getSelection();
    CElementVector actions;
    for (unsigned index = 0; index < selection.size(); ++index)
    {
        selection.at(index)->collectActions(actions);
    }
    // A selection without actions counts as success, with nothing to do.
    if (actions.size() == 0)
    {
        return true;
    }
    if (actions.size() == 1)
    {
        // A single action moves as a whole, without scale: the move into it changes and the
        // move out of it takes the change back.
        AElement* moved = selection.at(0);
        translate(moved, move.dx, move.dy);
        AElement* next = sibling(moved, 1);
        if (next != nullptr && correctsNext())
        {
            translate(next, -move.dx, -move.dy);
        }
        return true;
    }
    // Checked only now, since the cases above need no scale, and before the first change, so a
    // refusal leaves the steps as they were.
    if (!move.scalable)
    {
        return false;
    }
    std::vector<AElement*> run;
    AElement* previous = nullptr;
    int previousIndex = -1;
    for (unsigned index = 0; index < actions.size(); ++index)
    {
        AElement* action = actions.at(index);
        action->invalidateControlLinks();
        const int childIndex = indexOf(action);
        // Selected children 1, 2, 4 and 5 of one owner form the runs {1, 2} and {4, 5}, because
        // the unselected child 3 between them has to absorb a shift. A change of owner also ends a
        // run.
        const bool continues = previous != nullptr &&
                               previous->getParent() == action->getParent() &&
                               childIndex == previousIndex + 1;
        if (!continues && !run.empty())
        {
            runStep(run, move, inverse);
            run.clear();
        }
        run.push_back(action);
        previous = action;
        previousIndex = childIndex;
    }
    // The last run meets no break in the loop and is handled here; it is not empty, as at least
    // two actions were collected.
    runStep(run, move, inverse);
    return true;
}

void CECtrackSelection::runStep(const std::vector<AElement*>& run, const STransform& move,
                                bool inverse)
{
    // The outline's corner (left, top) as the smallest running sums, with (0, 0) included.
    float u = 0.0F;
    float v = 0.0F;
    float left = 0.0F;
    float top = 0.0F;
    for (AElement* action : run)
    {
        // Summing the steps gives positions relative to the start of the run: X steps 10, -30 and
        // 5 give 10, -20 and -15, so left is -20 and u ends at -15.
        u += getFirst(action);
        v += action->getY();
        left = std::min(left, u);
        top = std::min(top, v);
    }
    const double leftRest = static_cast<double>(left) - static_cast<double>(u);
    const double topRest = static_cast<double>(top) - static_cast<double>(v);
    // The outline is scaled about its corner and then offset, so the start of the run shifts by (1
    // - sx) * left + dx. With left = -20, sx = 2 and dx = 5 that is 20 + 5 = 25.
    const double preX = (1.0 - move.sx) * static_cast<double>(left) + move.dx;
    const double preY = (1.0 - move.sy) * static_cast<double>(top) + move.dy;
    // The step after the run takes back the shift of its end. In the same example leftRest is -20
    // + 15 = -5 and postX is -(5 + 5) = -10, which cancels the 25 at the start together with the
    // -15 that doubling adds to the sum of the steps.
    const double postX = -((1.0 - move.sx) * leftRest + move.dx);
    const double postY = -((1.0 - move.sy) * topRest + move.dy);
    // The corrections must be complete before this loop, because it rewrites the steps they were
    // summed from.
    for (std::size_t i = 0; i < run.size(); ++i)
    {
        AElement* action = run[i];
        // The inverse scales before the translation and the forward pass after it, which matters
        // when the first action is translated itself: 3 with dx = 2 and sx = 2 becomes (3 + 2) * 2
        // = 10, and back 10 * 0.5 - 2 = 3.
        if (inverse)
        {
            scale(action, move.sx, move.sy);
        }
        if (i == 0)
        {
            AElement* before = sibling(action, -1);
            if (before != nullptr)
            {
                translate(before, preX, preY);
            }
            else
            {
                translate(action, move.dx, move.dy);
            }
        }
        else if (i + 1 == run.size())
        {
            AElement* next = sibling(action, 1);
            if (next != nullptr)
            {
                const double sign = correctsNext() ? 1.0 : -1.0;
                translate(next, sign * postX, sign * postY);
            }
        }
        if (!inverse)
        {
            scale(action, move.sx, move.sy);
        }
    }
}

} // namespace USP

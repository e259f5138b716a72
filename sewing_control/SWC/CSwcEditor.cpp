/*
 * Turns index-based requests into look-ups and named edit commands on the pattern tree editor. A
 * look-up fetches the tree editor's current root and resolves the indices through an element
 * pointer, while a command-based edit first selects an element and then applies a command to that
 * selection. The selection is thus state shared between the two steps, and nothing may change it
 * in between. The saved root is merely stored here: a derived editor fills it and puts it back.
 */
#include "sewing_control/SWC/CSwcEditor.h"

#include "pattern_model/USP/AElement.h"
#include "pattern_model/USP/CElementPointer.h"
#include "pattern_processor/USP/CArgument.h"
#include "pattern_processor/USP/IElementTreeEditor.h"
#include "serialisation/TCSI/assertionFailed.h"
#include "sewing_control/SWC/IStitchManager.h"
#include "sewing_control/SWC/ISwcEditedCombination.h"
#include "sewing_control/SWC/SWCAccess.h"

namespace SWC
{

namespace
{

// The element at the indices below the root, through an element pointer on that root.
USP::AElementPtr lookUpByIndices(const USP::AElementPtr& root, int p, int s, int a)
{
    USP::CElementPointer pointer;
    // The root goes in first, since the indices count from it.
    pointer.update(root.get());
    pointer.setIndices(p, s, a);
    // The deepest index that is not negative picks the level: (2, 1, -1) yields segment 1 of
    // pattern 2, and (2, -1, -1) yields pattern 2 itself. The callers refuse a negative index at
    // the level they ask for; otherwise a request for action -1 would come back as a segment.
    if (a >= 0)
        return USP::AElementPtr(pointer.getAction());
    if (s >= 0)
        return USP::AElementPtr(pointer.getSegment());
    return USP::AElementPtr(pointer.getPattern());
}

} // namespace

CSwcEditor::CSwcEditor(ISwcEditedCombination* supplier, IStitchManager* stitchManager)
    : itsSupplier(supplier), itsStitchManager(stitchManager)
{
    // A derived constructor may dereference the supplier as soon as this one has ended, so both
    // pointers are checked here.
    TCSI_ASSERT(itsSupplier != nullptr);
    TCSI_ASSERT(itsStitchManager != nullptr);
}

CSwcEditor::~CSwcEditor()
{
    // A derived destructor runs before this one, so the saved root is still there for it to put
    // back into the tree editor.
    itsSavedRoot = USP::AElementPtr();
}

bool CSwcEditor::changeParameter(PARI::CParameterPtr&, bool&, int&, int&)
{
    return false;
}

bool CSwcEditor::reservedEditA(int32_t, int32_t)
{
    return false;
}

bool CSwcEditor::reservedEditB(int32_t)
{
    return false;
}

bool CSwcEditor::execute()
{
    return false;
}

void CSwcEditor::removeElement(int patternIndex, int segmentIndex, int actionIndex)
{
    if (!select(patternIndex, segmentIndex, actionIndex))
        return;
    // The command needs no arguments, because it works on the element selected just above.
    USP::CArgumentMap none;
    (void)apply("remove element", none, false);
}

void CSwcEditor::deleteElement(int patternIndex, int segmentIndex, int actionIndex)
{
    // The call is virtual, so an override of removeElement changes this entry point too.
    removeElement(patternIndex, segmentIndex, actionIndex);
}

void CSwcEditor::selectElementRange(USP::AElementPtr first, USP::AElementPtr last)
{
    TCSI_ASSERT(!first.isNull());
    TCSI_ASSERT(!last.isNull());
    USP::CArgumentMap arguments;
    arguments.add(new USP::CArgument("Mode", "set"));
    arguments.add(new USP::CArgument("SelectElement", first));
    (void)apply("select element", arguments, true);
    // The comparison is by object identity: a range that starts and ends at one element is
    // complete after the first command.
    if (last.get() != first.get())
    {
        arguments.add(new USP::CArgument("Mode", "fill"));
        arguments.add(new USP::CArgument("SelectElement", last));
        (void)apply("select element", arguments, true);
    }
}

void CSwcEditor::selectIndexedElement(int patternIndex, int segmentIndex, int actionIndex)
{
    (void)select(patternIndex, segmentIndex, actionIndex);
}

bool CSwcEditor::select(int patternIndex, int segmentIndex, int actionIndex)
{
    USP::CArgumentMap arguments;
    arguments.add(new USP::CArgument("PatternIndex", int32_t{patternIndex}));
    arguments.add(new USP::CArgument("SegmentIndex", int32_t{segmentIndex}));
    arguments.add(new USP::CArgument("ActionIndex", int32_t{actionIndex}));
    return apply("select indexed element", arguments, false);
}

bool CSwcEditor::apply(const char* name, USP::CArgumentMap& arguments, bool flag)
{
    // The tree editor is fetched for each command instead of being kept, and its answer is passed
    // on unchanged.
    return getUspTreeEditor()->applyCommand(name, arguments, flag);
}

USP::AElementPtr CSwcEditor::getRoot()
{
    USP::AElementPtr root;
    // Read anew on each call, so look-ups follow whatever combination a derived editor has put
    // into the tree editor. The handle starts out null, and the callers test it before use.
    getUspTreeEditor()->getCombination(root);
    return root;
}

USP::AElementPtr CSwcEditor::getAction(int p, int s, int a)
{
    const USP::AElementPtr root = getRoot();
    // A missing root is an ordinary case here but a failed assertion in the overload that takes a
    // root, so it is caught first.
    if (root.isNull())
        return USP::AElementPtr();
    return getAction(root, p, s, a);
}

USP::AElementPtr CSwcEditor::getAction(const USP::AElementPtr& root, int p, int s, int a)
{
    TCSI_ASSERT(!root.isNull());
    if (p < 0 || s < 0 || a < 0)
        return USP::AElementPtr();
    return lookUpByIndices(root, p, s, a);
}

USP::AElementPtr CSwcEditor::getPattern(int p)
{
    const USP::AElementPtr root = getRoot();
    if (root.isNull() || p < 0)
        return USP::AElementPtr();
    return lookUpByIndices(root, p, -1, -1);
}

USP::AElementPtr CSwcEditor::getPattern(const USP::AElementPtr& root, int p)
{
    TCSI_ASSERT(!root.isNull());
    if (p < 0)
        return USP::AElementPtr();
    return lookUpByIndices(root, p, -1, -1);
}

USP::AElementPtr CSwcEditor::getSegment(int p, int s)
{
    const USP::AElementPtr root = getRoot();
    if (root.isNull() || p < 0 || s < 0)
        return USP::AElementPtr();
    return lookUpByIndices(root, p, s, -1);
}

USP::AElementPtr CSwcEditor::getSegment(const USP::AElementPtr& root, int p, int s)
{
    TCSI_ASSERT(!root.isNull());
    if (p < 0 || s < 0)
        return USP::AElementPtr();
    return lookUpByIndices(root, p, s, -1);
}

bool CSwcEditor::getActionPosition(int p, int s, int a, double& x, double& y)
{
    const USP::AElementPtr root = getRoot();
    if (root.isNull())
        return false;
    return getActionPosition(root, p, s, a, x, y);
}

bool CSwcEditor::getActionPosition(const USP::AElementPtr& root, int p, int s, int a, double& x,
                                   double& y)
{
    // getAction also turns negative indices into a null element, so x and y are written only for
    // an action that was found.
    const USP::AElementPtr action = getAction(root, p, s, a);
    if (action.isNull())
        return false;
    x = action->getX();
    y = action->getY();
    return true;
}

bool CSwcEditor::setActionPosition(int p, int s, int a, double x, double y)
{
    const USP::AElementPtr root = getRoot();
    if (root.isNull())
        return false;
    const USP::AElementPtr action = getAction(root, p, s, a);
    if (action.isNull())
        return false;
    // The coordinates go straight into the element, with no selection and no edit command, unlike
    // in trackSelection.
    action->setXFromDouble(x);
    action->setYFromDouble(y);
    return true;
}

USP::AElementPtr CSwcEditor::getNextSegmentAction(int p, int s)
{
    USP::AElementPtr result = getAction(p, s, 0);
    const USP::AElementPtr segment = getSegment(p, s);
    if (segment.isNull())
        return result;
    USP::AElement* pattern = segment->getParent();
    const int n = pattern != nullptr ? pattern->getChildCount() : 0;
    // The last segment wraps round to the first: with 3 segments, s = 1 leads to segment 2 and s =
    // 2 to segment 0. Without a parent n is 0, and the segment's own first action stays the
    // answer.
    if (n > 1)
        result = s >= n - 1 ? getAction(p, 0, 0) : getAction(p, s + 1, 0);
    return result;
}

int CSwcEditor::countActionsToPatternEnd(int p, int s, int a)
{
    const USP::AElementPtr pattern = getPattern(p);
    if (pattern.isNull())
        return 0;
    int count = 0;
    // Segment s counts from action a on, later segments count in full. With segments of 5, 4 and 3
    // actions, s = 1 and a = 1 give (4 - 1) + 3 = 6. With s = -1 this part is skipped and the loop
    // starts at segment 0, so a plays no part and the result is 12.
    if (USP::AElement* segment = s >= 0 ? pattern->getChild(s) : nullptr)
        count = segment->getChildCount() - a;
    for (int next = s + 1; next < pattern->getChildCount(); ++next)
    {
        if (USP::AElement* segment = pattern->getChild(next))
            count += segment->getChildCount();
    }
    return count;
}

bool CSwcEditor::addElement(int patternIndex, USP::AElementPtr newElement, int position)
{
    // The two -1 make the pattern itself the selected element, below which the new one is
    // inserted.
    if (!select(patternIndex, -1, -1))
        return false;
    USP::CArgumentMap arguments;
    arguments.add(new USP::CArgument("NewElement", newElement));
    arguments.add(new USP::CArgument("Position", int32_t{position}));
    return apply("add element", arguments, false);
}

bool CSwcEditor::trackSelection(int p, int s, int a, double newLeft, double newTop)
{
    if (!select(p, s, a))
        return false;
    // The command gets the old place together with the new one, so the old one is read before the
    // command can move anything.
    double oldLeft = 0.0;
    double oldTop = 0.0;
    (void)getActionPosition(p, s, a, oldLeft, oldTop);
    USP::CArgumentMap arguments;
    arguments.add(new USP::CArgument("OldLeft", oldLeft));
    arguments.add(new USP::CArgument("OldTop", oldTop));
    arguments.add(new USP::CArgument("NewLeft", newLeft));
    arguments.add(new USP::CArgument("NewTop", newTop));
    return apply("track selection", arguments, true);
}

} // namespace SWC

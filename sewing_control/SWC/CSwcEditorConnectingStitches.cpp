/*
 * Keeps the connecting stitches of a combination in step with the offsets of its patterns. While
 * an editor exists, the supplier's combination is the tree editor's root, so insertions made
 * through the supplier are read back through that root. A parameter change writes the new offset,
 * inserts missing stitches, and then recomputes the length and angle of the stitches next to the
 * pattern. Removing a pattern hands its offset on to the pattern behind it. Neighbours are found
 * by walks that treat each section, up to its closing element, as a ring.
 */
#include "sewing_control/SWC/CSwcEditorConnectingStitches.h"

#include "parameters/PARI/CVariant.h"
#include "parameters/PARI/EParameterId.h"
#include "parameters/PARI/EParameterLayer.h"
#include "pattern_model/USP/AElement.h"
#include "pattern_processor/USP/IElementTreeEditor.h"
#include "pattern_processor/USP/IProcessor.h"
#include "sewing_control/SWC/CSWCHelper.h"
#include "sewing_control/SWC/IStitchManager.h"
#include "sewing_control/SWC/ISwcEditedCombination.h"
#include "sewing_control/SWC/SWCAccess.h"

#include <cmath>

namespace SWC
{

namespace
{

// Values of SEW_PATTERN_TYPE. findNextPattern passes over the two securing types and the section
// end but stops at a connecting stitch.
constexpr int kTypeSecuring = 31;
constexpr int kTypeSecuringOther = 32;
constexpr int kTypeSectionEnd = 35;
constexpr int kTypeConnectingStitch = 44;

// A variant's number, whatever numeric type it holds.
double variantNumber(const PARI::CVariant& value)
{
    // A variant of none of these kinds counts as 0.0, and a bool as 1.0 or 0.0.
    if (value.isLong())
        return value.getLong();
    if (value.isFloat())
        return value.getDouble();
    if (value.isBool())
        return value.getBool() ? 1.0 : 0.0;
    return 0.0;
}

// The own property's TEMP value (with inheritance) as an integer; false without one.
bool ownInteger(USP::AElement* element, int id, int32_t& value)
{
    // A null element is accepted, so the result of a child look-up can be passed in unchecked. On
    // false, value keeps what the caller put there.
    if (element == nullptr)
        return false;
    PARI::CParameterHandle property;
    element->getOwnProperty(property, id);
    const PARI::CVariant* variant =
        property.isNull() ? nullptr : property->getValue(PARI::TEMP, true);
    if (variant == nullptr || !variant->isNumeric())
        return false;
    // Rounds to the nearest integer, halves away from zero: 2.5 becomes 3 and -2.5 becomes -3.
    value = static_cast<int32_t>(std::lround(variantNumber(*variant)));
    return true;
}

// The own property's value; 0 when it has none.
int32_t ownIntegerOr0(USP::AElement* element, int id)
{
    int32_t value = 0;
    return ownInteger(element, id, value) ? value : 0;
}

bool hasPatternType(USP::AElement* element, int type)
{
    int32_t value = 0;
    // An element that is null or has no numeric type matches no type at all, which lets the walks
    // below test a neighbour beyond either end.
    return ownInteger(element, PARI::SEW_PATTERN_TYPE, value) && value == type;
}

// Sets the TEMP value of the element's own property when that property has a value.
void writeOwnInteger(USP::AElement* element, int id, int32_t value)
{
    if (element == nullptr)
        return;
    PARI::CParameterHandle property;
    element->getOwnProperty(property, id);
    // An element that lacks the property does not gain it here, so patterns without offsets stay
    // without them.
    if (property.isNull() || property->getValue(PARI::TEMP, true) == nullptr)
        return;
    property->setTempLong(value);
    // The changed property is handed back to the element after its TEMP value is set.
    element->setProperty(property);
}

} // namespace

CSwcEditorConnectingStitches::CSwcEditorConnectingStitches(ISwcEditedCombination* supplier,
                                                           IStitchManager* stitchManager)
    : CSwcEditor(supplier, stitchManager)
{
    // The old root must be saved before the supplier's combination replaces it, or the destructor
    // would have nothing to restore.
    USP::IElementTreeEditor* editor = getUspTreeEditor();
    USP::AElementPtr saved;
    editor->getCombination(saved);
    setSavedRoot(saved);
    USP::AElementPtr combination;
    getSupplier()->getCombination(combination);
    editor->setCombination(combination);
}

CSwcEditorConnectingStitches::~CSwcEditorConnectingStitches()
{
    // Puts back the root found at construction. Editors whose lifetimes overlap must therefore end
    // in reverse order, or a later one would bring back the combination of an earlier one.
    getUspTreeEditor()->setCombination(getSavedRoot());
}

USP::AElement* CSwcEditorConnectingStitches::child(int index)
{
    // An insertion in front of an element shifts its index, so callers look the child up again
    // afterwards instead of keeping an old index.
    const USP::AElementPtr root = getRoot();
    return root.isNull() ? nullptr : root->getChild(index);
}

void CSwcEditorConnectingStitches::insertConnectingStitch(int position)
{
    USP::AElementPtr stitch;
    // If no stitch is created, nothing is inserted and no error is reported;
    // insertConnectingStitches checks the neighbours' types afterwards for that reason.
    getStitchManager()->createConnectingStitch(stitch);
    if (!stitch.isNull())
        getSupplier()->addElement(stitch, position);
}

// The result is false on every path; the outcome travels through the reference arguments. Without
// a TEMP value, a root or a neighbouring stitch, the stitch indices keep the caller's values.
bool CSwcEditorConnectingStitches::changeParameter(PARI::CParameterPtr& parameter,
                                                   bool& structureChanged,
                                                   int& previousConnectingStitch,
                                                   int& nextConnectingStitch)
{
    if (!PARI::CParameter::hasValue(parameter, PARI::TEMP, true))
        return false;
    // When this parameter is not 0, only the stitch in front is inserted and updated, and the
    // pattern behind keeps its offset.
    const PARI::CParameterPtr move =
        getUspProcessor()->getControlLinkParameter(PARI::SEW_MULTI_PATTERN_MOVE);
    const bool multi = PARI::CParameter::hasValue(move, PARI::TEMP, true) &&
                       variantNumber(*move->getValue(PARI::TEMP, true)) != 0.0;

    int index = CSWCHelper::getCurrentPatternIndex();
    const USP::AElementPtr root = getRoot();
    if (root.isNull())
        return false;
    // Taken before any insertion, for the comparison that sets structureChanged at the end.
    const int count = root->getChildCount();

    int32_t dX = 0;
    int32_t dY = 0;
    int32_t x = 0;
    int32_t y = 0;
    int32_t bx = 0;
    int32_t by = 0;
    if (USP::AElement* pattern = child(index))
    {
        x = ownIntegerOr0(pattern, PARI::SEW_CHANGE_PATTERN_OFFSET_X);
        y = ownIntegerOr0(pattern, PARI::SEW_CHANGE_PATTERN_OFFSET_Y);
        bx = ownIntegerOr0(pattern, PARI::SEW_CHANGE_PATTERN_OFFSET_BALANCE_X);
        by = ownIntegerOr0(pattern, PARI::SEW_CHANGE_PATTERN_OFFSET_BALANCE_Y);
        const auto value = static_cast<int32_t>(
            std::lround(variantNumber(*parameter->getValue(PARI::TEMP, true))));
        switch (PARI::CParameter::getIdOf(parameter))
        {
        case PARI::SEW_CHANGE_PATTERN_OFFSET_X:
            // The change is taken before x is overwritten: going from 2000 to 5000 gives dX =
            // 3000, which the pattern behind needs further down.
            dX = value - x;
            x = value;
            writeOwnInteger(pattern, PARI::SEW_CHANGE_PATTERN_OFFSET_X, x);
            break;
        case PARI::SEW_CHANGE_PATTERN_OFFSET_Y:
            dY = value - y;
            y = value;
            writeOwnInteger(pattern, PARI::SEW_CHANGE_PATTERN_OFFSET_Y, y);
            break;
        case PARI::SEW_CHANGE_PATTERN_OFFSET_BALANCE_X:
            // A balance value leaves dX and dY at 0, so it alters the stitch in front but does not
            // shift the pattern behind.
            bx = value;
            writeOwnInteger(pattern, PARI::SEW_CHANGE_PATTERN_OFFSET_BALANCE_X, bx);
            break;
        case PARI::SEW_CHANGE_PATTERN_OFFSET_BALANCE_Y:
            by = value;
            writeOwnInteger(pattern, PARI::SEW_CHANGE_PATTERN_OFFSET_BALANCE_Y, by);
            break;
        // Any other parameter writes no offset, yet the stitches below are still inserted and
        // recomputed from the present values.
        default:
            break;
        }
    }

    // Passes index by reference: a stitch inserted in front moves the pattern from, say, 3 to 4.
    // This has to come before the updates, which use the resulting indices.
    insertConnectingStitches(root, previousConnectingStitch, index, nextConnectingStitch, multi);

    if (x == 0 && y == 0)
    {
        // Back in its place: so is the pattern behind it.
        USP::AElement* pattern = child(index);
        writeOwnInteger(pattern, PARI::SEW_CHANGE_PATTERN_OFFSET_X, 0);
        writeOwnInteger(pattern, PARI::SEW_CHANGE_PATTERN_OFFSET_Y, 0);
        if (!multi)
        {
            int k = index;
            USP::AElement* next = nullptr;
            // findNextPattern also stops at connecting stitches, so the search steps on until an
            // element has both offset properties, at most five times. If none is found, the writes
            // below do nothing to an element without them.
            for (int tries = 0; tries < 5; ++tries)
            {
                findNextPattern(k);
                next = child(k);
                if (next != nullptr && next->hasProperty(PARI::SEW_CHANGE_PATTERN_OFFSET_X) &&
                    next->hasProperty(PARI::SEW_CHANGE_PATTERN_OFFSET_Y))
                    break;
            }
            writeOwnInteger(next, PARI::SEW_CHANGE_PATTERN_OFFSET_X, 0);
            writeOwnInteger(next, PARI::SEW_CHANGE_PATTERN_OFFSET_Y, 0);
            // That pattern is in its place now: moving it back by the change as well would
            // put it off by the change again.
            dX = 0;
            dY = 0;
        }
    }

    if (previousConnectingStitch >= 0)
    {
        if (USP::AElement* stitch = child(previousConnectingStitch))
            updateConnectingStitch(x, y, stitch, bx, by);
    }

    if (nextConnectingStitch >= 0 && !multi)
    {
        if (USP::AElement* stitch = child(nextConnectingStitch))
        {
            // The pattern behind moves back by the change, so it stays where it was sewn.
            int k = nextConnectingStitch;
            findNextPattern(k);
            if (USP::AElement* next = child(k))
            {
                int32_t x2 = 0;
                int32_t y2 = 0;
                int32_t own = 0;
                if (ownInteger(next, PARI::SEW_CHANGE_PATTERN_OFFSET_X, own))
                {
                    // With dX = 3000 and an own offset of 1000 the pattern behind gets -2000, and
                    // the stitch leading to it is computed from that same value.
                    x2 = own - dX;
                    writeOwnInteger(next, PARI::SEW_CHANGE_PATTERN_OFFSET_X, x2);
                }
                if (ownInteger(next, PARI::SEW_CHANGE_PATTERN_OFFSET_Y, own))
                {
                    y2 = own - dY;
                    writeOwnInteger(next, PARI::SEW_CHANGE_PATTERN_OFFSET_Y, y2);
                }
                // The balance belongs to the changed pattern and went into the stitch in front of
                // it, so this stitch gets none.
                updateConnectingStitch(x2, y2, stitch, 0, 0);
            }
        }
    }

    // The caller's handle now refers to a new parameter with the pattern's index after the
    // insertions; the old parameter must have been read by this point.
    parameter = PARI::CParameterPtr(
        new PARI::CParameter(PARI::SEW_ELEMENT_PATTERN_INDEX, new PARI::CVariant(int32_t{index})));
    structureChanged = root->getChildCount() != count;
    return false;
}

// Works on the neighbours at index - 1 and index + 1. For patterns A, B and a closing element E
// with index 1, the result is A S B S E, with previous = 1, index = 2 and next = 3. A connecting
// stitch gets no stitches of its own.
void CSwcEditorConnectingStitches::insertConnectingStitches(const USP::AElementPtr& root,
                                                            int& previous, int& index, int& next,
                                                            bool multi)
{
    if (root.isNull() || index < 0)
        return;
    USP::AElement* pattern = root->getChild(index);
    if (pattern == nullptr || hasPatternType(pattern, kTypeConnectingStitch))
        return;

    const int count = root->getChildCount();
    if (index > 0 && index < count)
    {
        USP::AElement* before = root->getChild(index - 1);
        if (before != nullptr && !hasPatternType(before, kTypeConnectingStitch))
        {
            insertConnectingStitch(index);
            ++index;
        }
    }
    else
    {
        // The first pattern's connecting stitch closes its section: in front of the section's
        // closing element, or at the end of the combination. What stands in front of that place
        // tells whether it is there already.
        int k = index;
        // Only k matters here, not the result: it is the closing element's index, or the child
        // count when there is none, and both are valid places to insert. For A B E, k is 2 and the
        // stitch goes between B and E.
        findSectionEnd(k);
        USP::AElement* before = root->getChild(k - 1);
        if (before != nullptr && !hasPatternType(before, kTypeConnectingStitch))
            insertConnectingStitch(k);
    }

    if (!multi)
    {
        USP::AElement* behind = root->getChild(index + 1);
        // A pattern at the very end has nothing behind it and gets a stitch as well.
        if (behind == nullptr || !hasPatternType(behind, kTypeConnectingStitch))
            insertConnectingStitch(index + 1);
    }

    // The section end is searched again because the insertions have moved it. A B E with index 0
    // becomes A S B S E: the end is now at 4, so previous is 3 and next is 1.
    int j = index;
    if (j == 0)
        findSectionEnd(j);
    // The type is tested again, so an insertion that did not take place leaves the caller's index
    // untouched.
    if (hasPatternType(root->getChild(j - 1), kTypeConnectingStitch))
        previous = j - 1;
    if (!multi && index + 1 < root->getChildCount() &&
        hasPatternType(root->getChild(index + 1), kTypeConnectingStitch))
        next = index + 1;
}

// Starts at k itself. When no closing element follows, k ends at the child count and the result is
// false; an index out of range is left alone.
bool CSwcEditorConnectingStitches::findSectionEnd(int& k)
{
    const USP::AElementPtr root = getRoot();
    const int n = root.isNull() ? 0 : root->getChildCount();
    if (k < 0 || k >= n)
        return false;
    for (; k < n; ++k)
    {
        if (hasPatternType(root->getChild(k), kTypeSectionEnd))
            return true;
    }
    return false;
}

// Moves k to the next element that is neither securing nor a section end, going round within the
// section. In A B E C D E, D at 4 leads back over E at 2 to C at 3, and B at 1 leads to A at 0.
// The result is true only when the walk went back to a closing element, so it does not tell
// whether a pattern was found.
bool CSwcEditorConnectingStitches::findNextPattern(int& k)
{
    const USP::AElementPtr root = getRoot();
    const int n = root.isNull() ? 0 : root->getChildCount();
    if (k < 0 || k >= n)
        return false;
    bool found = false;
    bool atEnd = false;
    // Bounds the loop to n + 1 passes, so a combination made up solely of skipped types cannot
    // keep it running.
    int passes = n;
    bool first = true;
    do
    {
        // Looks one ahead, so that the walk turns back before it steps onto the closing element.
        if (hasPatternType(root->getChild(k + 1), kTypeSectionEnd))
            atEnd = true;
        if (k == n - 1 || atEnd)
        {
            // Past the section's end: back to the element that closes the section before it,
            // or to the combination's first element.
            while (true)
            {
                if (hasPatternType(root->getChild(k), kTypeSectionEnd))
                {
                    found = true;
                    break;
                }
                if (k <= 0)
                    break;
                --k;
                if (k == 0)
                    break;
            }
            // The walk ends there; from the closing element found the next pass steps on.
            atEnd = false;
        }
        else
        {
            ++k;
        }
        USP::AElement* element = root->getChild(k);
        if (element != nullptr)
        {
            int32_t type = 0;
            const bool typed = ownInteger(element, PARI::SEW_PATTERN_TYPE, type);
            // An element without a type counts as a pattern. A connecting stitch ends the walk
            // too, so a caller that wants the pattern behind it has to step once more.
            if (!typed ||
                (type != kTypeSecuring && type != kTypeSecuringOther && type != kTypeSectionEnd))
                return found;
        }
        else if (first)
        {
            return found;
        }
        first = false;
    } while (passes-- > 0);
    return found;
}

// Steps back by one, or from the first pattern of a section round to the element in front of its
// closing element. In A S B S E, index 0 leads to 3. Unlike findNextPattern, it skips no types.
bool CSwcEditorConnectingStitches::findPreviousPattern(int& k)
{
    const USP::AElementPtr root = getRoot();
    const int n = root.isNull() ? 0 : root->getChildCount();
    if (k < 0 || k >= n)
        return false;
    if (k == 0 || hasPatternType(root->getChild(k - 1), kTypeSectionEnd))
    {
        // Stops at the last index, so k remains valid without a closing element: in A S B S, index
        // 0 leads to 3, again the stitch, though the result is then false.
        for (; k < n - 1; ++k)
        {
            if (hasPatternType(root->getChild(k), kTypeSectionEnd))
            {
                // The first pattern's connecting stitch stands in front of the closing element.
                if (k > 0)
                    --k;
                return true;
            }
        }
        if (hasPatternType(root->getChild(k), kTypeSectionEnd))
        {
            if (k > 0)
                --k;
            return true;
        }
        return false;
    }
    --k;
    return false;
}

// Offsets are in thousandths of the stitch's unit: x = 3000 and y = 4000 give a length of 5.0. The
// TEMP values include the balance and the default values leave it out, so both remain readable
// from one parameter.
void CSwcEditorConnectingStitches::updateConnectingStitch(int x, int y, USP::AElement* c, int bx,
                                                          int by)
{
    if (c == nullptr)
        return;
    const double X = x / 1000.0;
    const double Y = y / 1000.0;
    const double BX = bx / 1000.0;
    const double BY = by / 1000.0;
    const double lengthWithBalance = std::sqrt((X + BX) * (X + BX) + (Y + BY) * (Y + BY));
    const double length = std::sqrt(X * X + Y * Y);
    double angleWithBalance = 0.0;
    double angle = 0.0;
    CSWCHelper::getVectorAngle(X + BX, Y + BY, angleWithBalance);
    CSWCHelper::getVectorAngle(X, Y, angle);

    // The length belongs to the stitch's first segment, whereas the angle further down belongs to
    // the stitch itself.
    if (USP::AElement* segment = c->getChild(0))
    {
        PARI::CParameterHandle amount;
        segment->getOwnProperty(amount, PARI::SEW_MM_COUNTER_AMOUNT);
        if (PARI::CParameter::hasValue(amount, PARI::TEMP, true))
        {
            amount->setTempFloat(static_cast<float>(lengthWithBalance));
            // The default is built with the parameter's own type, so that it matches the value it
            // stands for.
            amount->setDefaultValue(
                new PARI::CVariant(static_cast<float>(length), amount->getType()));
            segment->setProperty(amount);
        }
    }
    PARI::CParameterHandle orientation;
    c->getOwnProperty(orientation, PARI::SEW_PATTERN_ORIENTATION_ANGLE);
    if (PARI::CParameter::hasValue(orientation, PARI::TEMP, true))
    {
        orientation->setTempFloat(static_cast<float>(angleWithBalance));
        orientation->setDefaultValue(
            new PARI::CVariant(static_cast<float>(angle), orientation->getType()));
        c->setProperty(orientation);
        // The sideways flag is set only along with an angle, so a stitch without that property
        // gets neither.
        c->setProperty(PARI::CParameterHandle(
            new PARI::CParameter(PARI::SEW_PATTERN_HAS_SIDEWAY_MOTION, new PARI::CVariant(true))));
    }
}

// Works on the combination passed in, not on the tree editor's root, and inserts nothing. The
// result is true even for a null combination.
bool CSwcEditorConnectingStitches::updateAllConnectingStitches(USP::AElementPtr combination)
{
    if (combination.isNull())
        return true;
    const int count = combination->getChildCount();
    for (int i = 0; i < count; ++i)
    {
        USP::AElement* pattern = combination->getChild(i);
        if (pattern == nullptr)
            continue;
        int32_t x = 0;
        int32_t y = 0;
        const bool hasX = ownInteger(pattern, PARI::SEW_CHANGE_PATTERN_OFFSET_X, x);
        const bool hasY = ownInteger(pattern, PARI::SEW_CHANGE_PATTERN_OFFSET_Y, y);
        // A pattern without an offset leaves the stitch in front of it as it is.
        if (!(hasX || hasY) || (x == 0 && y == 0))
            continue;
        // The first pattern has nothing in front of it, so the last element is taken; the type
        // test below then decides whether it is a connecting stitch.
        USP::AElement* stitch = combination->getChild(i == 0 ? count - 1 : i - 1);
        if (hasPatternType(stitch, kTypeConnectingStitch))
            updateConnectingStitch(x, y, stitch, 0, 0);
    }
    return true;
}

// Must run while the element is still in place, because its index and offsets are read here.
// Nothing is removed; connectingStitchToRemove is set only when a connecting stitch follows the
// pattern.
bool CSwcEditorConnectingStitches::prepareRemoval(int index, int& connectingStitchToRemove)
{
    USP::AElement* removed = child(index);
    if (removed == nullptr)
        return true;
    if (hasPatternType(removed, kTypeConnectingStitch))
    {
        // Without its connecting stitch the next pattern goes back to its place, so both its
        // offsets become 0.
        int k = index;
        findNextPattern(k);
        USP::AElement* next = child(k);
        writeOwnInteger(next, PARI::SEW_CHANGE_PATTERN_OFFSET_X, 0);
        writeOwnInteger(next, PARI::SEW_CHANGE_PATTERN_OFFSET_Y, 0);
        return true;
    }

    int previous = -1;
    int j = index;
    findPreviousPattern(j);
    if (hasPatternType(child(j), kTypeConnectingStitch))
        previous = j;
    const int32_t x = ownIntegerOr0(removed, PARI::SEW_CHANGE_PATTERN_OFFSET_X);
    const int32_t y = ownIntegerOr0(removed, PARI::SEW_CHANGE_PATTERN_OFFSET_Y);

    int k = index;
    findNextPattern(k);
    // With stitches on both sides, the one in front becomes superfluous and the one behind stays.
    // In A S B S C, removing B at 2 reports 1, keeps the stitch at 3 and moves k on to C at 4. The
    // reported index is -1 if no stitch stood in front.
    if (hasPatternType(child(k), kTypeConnectingStitch))
    {
        connectingStitchToRemove = previous;
        previous = k;
        findNextPattern(k);
    }
    if (USP::AElement* next = child(k))
    {
        int32_t x2 = 0;
        int32_t y2 = 0;
        int32_t own = 0;
        if (ownInteger(next, PARI::SEW_CHANGE_PATTERN_OFFSET_X, own))
        {
            // The reverse of changeParameter, which subtracts the change: if the removed pattern
            // had 3000 and the next one has -2000, the next one ends at 1000.
            x2 = own + x;
            writeOwnInteger(next, PARI::SEW_CHANGE_PATTERN_OFFSET_X, x2);
        }
        if (ownInteger(next, PARI::SEW_CHANGE_PATTERN_OFFSET_Y, own))
        {
            y2 = own + y;
            writeOwnInteger(next, PARI::SEW_CHANGE_PATTERN_OFFSET_Y, y2);
        }
        // Uses the summed offsets for the stitch that remains. An axis without the property counts
        // as 0, and a missing stitch is ignored.
        updateConnectingStitch(x2, y2, child(previous), 0, 0);
    }
    return true;
}

} // namespace SWC

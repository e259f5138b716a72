// The connecting-stitches editor. When the operator drags a pattern of a combination away from
// where the previous one ends, the move arrives as a new value of one of the pattern offset
// keys; the machine sews the offset as a connecting stitch (a utility pattern of pattern type
// 44) standing right in front of the moved pattern, as long and in the direction of the offset
// vector. The editor stores the new offset in the moved pattern, inserts the connecting
// stitches missing around it, moves the following pattern back by the change so that it keeps
// its place, and recomputes the connecting stitches concerned. It also recomputes every
// connecting stitch of a newly set combination and prepares the removal of a pattern.
//
// The patterns of a combination form sections, each closed by an element of type 35; the
// searches for the next and the previous pattern take a section as a ring and step over
// elements of types 31, 32 and 35. A connecting stitch's segment holds its length in
// millimetres (SEW_MM_COUNTER_AMOUNT) and the stitch its direction (SEW_PATTERN_ORIENTATION_
// ANGLE, degrees from +Y counter-clockwise): DEFAULT for the offset alone, TEMP for the offset
// plus the balance.
//
// For its lifetime the editor makes the supplier's combination the tree editor's root and gives
// the former root back when it is destroyed, whatever path its entry point took. Built by the
// stitch manager for one step, on the sewing controller thread.
#pragma once

#include "sewing_control/SWC/CSwcEditor.h"

namespace USP
{
class AElement;
} // namespace USP

namespace SWC
{

class CSwcEditorConnectingStitches : public CSwcEditor
{
public:
    // Saves the tree editor's root and makes the supplier's combination the root.
    CSwcEditorConnectingStitches(ISwcEditedCombination* supplier, IStitchManager* stitchManager);
    // Gives the saved root back to the tree editor.
    ~CSwcEditorConnectingStitches() override;

    // A new value of one of the four pattern offset keys for the pattern at the processor's
    // iterator. On return parameter is SEW_ELEMENT_PATTERN_INDEX with the moved pattern's index,
    // structureChanged tells whether elements were inserted, and the two indices name the
    // connecting stitches before and after the pattern (left as they are when there is none).
    // Always false; a parameter without a value changes nothing.
    bool changeParameter(PARI::CParameterPtr& parameter, bool& structureChanged,
                         int& previousConnectingStitch, int& nextConnectingStitch) override;
    // Recomputes the connecting stitch in front of each pattern that is moved. True.
    bool updateAllConnectingStitches(USP::AElementPtr combination);
    // Before the element at index is removed: a removed connecting stitch puts the pattern
    // behind it back in its place; a removed pattern hands its offset to the pattern behind it
    // and names in connectingStitchToRemove the connecting stitch that goes with it. True.
    bool prepareRemoval(int index, int& connectingStitchToRemove);

    // Inserts the missing connecting stitches in front of and (unless multi) behind the pattern
    // at index, which moves on by one when one is inserted in front of it; reports the indices
    // of the connecting stitches found around it.
    void insertConnectingStitches(const USP::AElementPtr& root, int& previous, int& index,
                                  int& next, bool multi);
    // From k on to the first element of type 35 (true); the child count when there is none.
    bool findSectionEnd(int& k);
    // The next pattern to sew after k, the section taken as a ring.
    bool findNextPattern(int& k);
    // The element in front of k, the section taken as a ring: in front of the first pattern of
    // a section it is the element in front of the section's closing element (the last element
    // of the combination when no element closes the section).
    bool findPreviousPattern(int& k);
    // Sets the connecting stitch c for the offsets (x, y) and balances (bx, by), in thousandths
    // of a millimetre, of the pattern behind it.
    static void updateConnectingStitch(int x, int y, USP::AElement* c, int bx, int by);

private:
    USP::AElement* child(int index);
    void insertConnectingStitch(int position);
};

} // namespace SWC

// The base of the sewing controller's two editors of the combination (connecting stitches and
// elongation). The stitch manager builds an editor for one editing step, calls one entry point
// and destroys it again. The base holds what every step needs: the supplier of the current
// combination, the stitch manager, a slot for the tree editor's root that a derived editor
// takes over, and small operations that address elements by their pattern, segment and action
// index (-1 = none at that level) and issue named edit commands to the pattern tree editor.
//
// An edit command goes to the element that "select indexed element" selected; when that
// selection fails the tree editor keeps its old selection, so the operations here issue the
// command that follows only after a selection that succeeded: a missing element is never
// mistaken for the one selected before.
//
// Sewing controller thread; the tree editor is reached through getUspTreeEditor.
#pragma once

#include "parameters/PARI/CParameter.h"
#include "pattern_model/USP/USPHandles.h"

#include <cstdint>

namespace USP
{
class CArgumentMap;
} // namespace USP

namespace SWC
{

class ISwcEditedCombination;
class IStitchManager;

class CSwcEditor
{
public:
    // Neither collaborator may be null; neither is owned.
    CSwcEditor(ISwcEditedCombination* supplier, IStitchManager* stitchManager);
    CSwcEditor(const CSwcEditor&) = delete;
    CSwcEditor& operator=(const CSwcEditor&) = delete;
    // Lets go of the saved root; the tree editor is not touched here.
    virtual ~CSwcEditor();

    // Entry points of the derived editors; the base answers false.
    virtual bool changeParameter(PARI::CParameterPtr& parameter, bool& structureChanged,
                                 int& previousConnectingStitch, int& nextConnectingStitch);
    virtual bool reservedEditA(int32_t first, int32_t second);
    virtual bool reservedEditB(int32_t value);
    virtual bool execute();

    // Selects the element and removes it.
    virtual void removeElement(int patternIndex, int segmentIndex, int actionIndex);
    virtual void deleteElement(int patternIndex, int segmentIndex, int actionIndex);
    // Selects first, then extends the selection to last when that is another element. Null
    // elements are a broken invariant.
    virtual void selectElementRange(USP::AElementPtr first, USP::AElementPtr last);
    virtual void selectIndexedElement(int patternIndex, int segmentIndex, int actionIndex);

    // ---- look-ups below the tree editor's root, or below the given root (which must not be
    // null); a null element where an index is out of range or a level is missing ----
    USP::AElementPtr getAction(int p, int s, int a);
    USP::AElementPtr getAction(const USP::AElementPtr& root, int p, int s, int a);
    USP::AElementPtr getPattern(int p);
    USP::AElementPtr getPattern(const USP::AElementPtr& root, int p);
    USP::AElementPtr getSegment(int p, int s);
    USP::AElementPtr getSegment(const USP::AElementPtr& root, int p, int s);
    // The action's X and Y; false, outputs unchanged, when there is no such action.
    bool getActionPosition(int p, int s, int a, double& x, double& y);
    bool getActionPosition(const USP::AElementPtr& root, int p, int s, int a, double& x, double& y);
    // False, nothing changed, when there is no such action.
    bool setActionPosition(int p, int s, int a, double x, double y);

    // The first action of the segment after (p, s), the pattern's segments taken as a ring;
    // the first action of (p, s) itself when the pattern has one segment; null without (p, s).
    USP::AElementPtr getNextSegmentAction(int p, int s);
    // The actions from (p, s, a) to the end of pattern p.
    int countActionsToPatternEnd(int p, int s, int a);
    // Inserts the element below pattern patternIndex at the position; the command's result,
    // false when the pattern cannot be selected.
    bool addElement(int patternIndex, USP::AElementPtr newElement, int position);
    // Moves the action (p, s, a) to the new place by "track selection"; the command's result,
    // false when the action cannot be selected.
    bool trackSelection(int p, int s, int a, double newLeft, double newTop);

    USP::AElementPtr getSavedRoot() const { return itsSavedRoot; }
    void setSavedRoot(USP::AElementPtr root) { itsSavedRoot = root; }

protected:
    // "select indexed element"; true when the indices addressed an element.
    bool select(int patternIndex, int segmentIndex, int actionIndex);
    // Applies the named command with the arguments to the tree editor.
    static bool apply(const char* name, USP::CArgumentMap& arguments, bool flag);
    // The tree editor's root.
    static USP::AElementPtr getRoot();

    ISwcEditedCombination* getSupplier() const { return itsSupplier; }
    IStitchManager* getStitchManager() const { return itsStitchManager; }

private:
    USP::AElementPtr itsSavedRoot;
    ISwcEditedCombination* itsSupplier;
    IStitchManager* itsStitchManager;
};

} // namespace SWC

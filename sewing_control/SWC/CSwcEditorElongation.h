// The elongation editor. A pattern's SEW_ELONGATION_FACTOR (1 = normal) tells how many times
// each of its stitches is stretched; the editor realises it in the element tree: for every
// segment of every pattern of the combination it removes the actions it generated before, then
// inserts generated actions between the loaded ones and spreads the coordinates over them.
// Actions hold relative steps and the last action of a segment closes it (its X makes the
// segment's X sum 0). A segment keeps the factor it was elongated with in its counter (0 when
// not elongated), so a pattern already elongated with its factor is left alone. A segment of
// SEW_ELONGATION_STYLE 1 is elongated in pairs of actions, any other one action by action.
//
// A segment that cannot be elongated (fewer than two actions) is restored, keeps counter 0 and
// is reported as a warning naming pattern and segment; a factor below 1 counts as 1. A
// vertically mirrored pattern is un-mirrored while its actions change and mirrored again after.
//
// Built by the stitch manager for one run of execute over the tree editor's root, on the sewing
// controller thread.
#pragma once

#include "sewing_control/SWC/CSwcEditor.h"

namespace SWC
{

class CSwcEditorElongation : public CSwcEditor
{
public:
    CSwcEditorElongation(ISwcEditedCombination* supplier, IStitchManager* stitchManager);
    ~CSwcEditorElongation() override;

    // Elongates every pattern of the tree editor's root that is not elongated with its factor;
    // true when every step succeeded (a failed step leaves the other patterns processed).
    bool execute() override;
    // Every segment of pattern p has the pattern's factor as its counter.
    virtual bool isElongated(const USP::AElementPtr& root, int patternIndex);
    // Every segment holds the generated actions its factor and style ask for.
    virtual bool checkElongation(const USP::AElementPtr& root, int patternIndex);

    // The pattern's factor (1 without one, at least 1) and the segment's style.
    static int factorOf(USP::AElement* pattern);
    static int styleOf(USP::AElement* segment);

private:
    bool reElongatePattern(int p);
    bool restorePattern(int p);
    bool elongatePattern(int p, int factor);
    bool restoreSegment(USP::AElement* segment, int s, int p);
    bool closeSegment(USP::AElement* segment, int s, int p);
    // The last action takes on the X of the next segment's first action; false when either
    // is missing (nothing changes).
    bool continueIntoNextSegment(USP::AElement* segment, int s, int p);
    bool elongatePlainSegment(USP::AElement* segment, int factor, int s, int p);
    bool elongatePairedSegment(USP::AElement* segment, int factor, int s, int p);
    // A refused insertion ends the segment's elongation: the segment is closed again, false.
    bool failed(USP::AElement* segment, int s, int p);
    bool removeAction(int p, int s, int k);
    bool insertGeneratedAction(int p, int s, int k);
    double xOf(int p, int s, int k);
    double yOf(int p, int s, int k);
};

} // namespace SWC

// The combination supplier of combination mode: the combination the operator builds from
// several patterns is the pattern tree editor's edited tree, so every edit of the base acts
// directly on what is sewn. Loading replaces the edited tree by a stored one, replacing a pattern
// keeps the old pattern's change offsets for the new ones, saving writes the tree as it is.
// Combination mode keeps no per-stitch settings.
//
// Owned by the stitch manager; sewing controller thread.
#pragma once

#include "sewing_control/SWC/CSwcCombinationSupplier.h"

namespace SWC
{

class CSwcCombinationSupplierCombiMode : public CSwcCombinationSupplier
{
public:
    explicit CSwcCombinationSupplierCombiMode(IStitchManager* stitchManager);
    ~CSwcCombinationSupplierCombiMode() override;

    // Clears the layer of the current pattern and its segments; any layer is passed on.
    void clearParameterLayer(int layer) override;
    // Not supported: reported, and out is null.
    void clearParameterSingleSetting(USP::AElementPtr& out, int first, int second) override;
    // The entry's combination becomes the edited one; an unreadable entry gives the empty
    // combination. makeCurrent is not needed: what is edited is current.
    void loadCombination(USP::AElementPtr& out, const SDDI::CReaderHandle& reader,
                         bool makeCurrent) override;
    void getCombination(USP::AElementPtr& out) override;
    void getEditedCombination(USP::AElementPtr& out) override;
    bool isEmpty() override;
    // The stitch's patterns take the place of the pattern, with its change offsets. The entry is
    // read first: an unreadable one is reported and the combination stays as it was.
    void loadCombinationAndReplacePattern(const SDDI::CReaderHandle& reader, int patternIndex,
                                          CSewingController* controller) override;
    // Back to the start of the combination, editing ended.
    void rewindToStart(CSwcCombinationStarter* starter) override;
    // Writes the edited tree with all its layers; a failed write is reported.
    void saveCombination(const SDDI::CWriterHandle& writer) override;
    // No per-stitch settings in this mode: nothing to store.
    void saveSettings() override {}

    // Adds the element at the position without the orientation rule.
    virtual void insertElement(USP::AElementPtr element, int position);
    virtual void setEditedCombination(USP::AElementPtr element);

private:
    USP::AElementPtr itsLastCombination;
};

} // namespace SWC

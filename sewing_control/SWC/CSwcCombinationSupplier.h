// The stitch manager's source of the combination the machine sews, and its only way of changing
// it. This abstract base does every change of the element tree through the pattern tree
// editor's named commands ("select indexed element", then "add property", "remove property",
// "add element", "remove element" or "reset") and holds what both modes share: reading a stitch
// from a catalog entry and inserting its patterns, removing patterns, the empty combination with
// its three default properties, and the orientation rule (a combination of rotatable patterns
// carries SEW_COMBINATION_ORIENTATION_ANGLE, any other has none). The single-mode and the
// combination-mode supplier add what their mode keeps.
//
// Indices are pattern, segment, action; -1 means none, so (-1, -1, -1) is the combination
// itself. Owned by the stitch manager; runs on the sewing controller thread and takes no lock.
#pragma once

#include "parameters/PARI/CParameter.h"
#include "pattern_model/USP/USPHandles.h"
#include "persistence/SDDI/SDDIHandles.h"
#include "sewing_control/SWC/ISwcEditedCombination.h"

#include <cstdint>
#include <string>
#include <vector>

namespace USP
{
class IElementTreePacker;
}

namespace SWC
{

class CSewingController;
class CSwcCombinationStarter;
class IStitchManager;

class CSwcCombinationSupplier : public ISwcEditedCombination
{
public:
    using Overrides = std::vector<PARI::CParameterPtr>;

    // A null stitch manager is a broken invariant. Resets the tree editor's combination to an
    // empty one.
    explicit CSwcCombinationSupplier(IStitchManager* stitchManager);
    ~CSwcCombinationSupplier() override;
    CSwcCombinationSupplier(const CSwcCombinationSupplier&) = delete;
    CSwcCombinationSupplier& operator=(const CSwcCombinationSupplier&) = delete;

    virtual void addProperty(PARI::CParameterHandle property, int patternIndex, int segmentIndex,
                             int actionIndex);
    // Clears the layer (USER 1 or TEMP 2) of the current pattern and its segments.
    virtual void clearParameterLayer(int layer) = 0;
    virtual void clearParameterSingleSetting(USP::AElementPtr& out, int first, int second) = 0;
    // Reads the combination of the catalog entry; out is null when nothing could be read.
    virtual void loadCombination(USP::AElementPtr& out, const SDDI::CReaderHandle& reader,
                                 bool makeCurrent) = 0;
    void getCombination(USP::AElementPtr& out) override = 0;
    virtual void getEditedCombination(USP::AElementPtr& out) = 0;
    // Empties the tree editor's combination, gives it the default properties and hands it out.
    virtual void getEmptyCombination(USP::AElementPtr& out);
    // A copy of the combination's pattern (null when it has none at that index).
    virtual void getPatternCopy(const USP::AElementPtr& combination, USP::AElementPtr& out,
                                int patternIndex);
    // The packer's copy of its pattern at the index; false when there is none.
    virtual bool getPackedPattern(USP::IElementTreePacker* packer, USP::AElementPtr& out,
                                  int index);
    // Inserts the pattern into the combination at the position, then the orientation rule.
    void addElement(USP::AElementPtr element, int position) override;
    virtual bool isEmpty() = 0;
    // Reads the stitch of the entry and inserts its patterns after the position (at the start
    // when the combination is empty); see the source for the steps.
    virtual void loadAndInsertCombination(const SDDI::CReaderHandle& reader, int position,
                                          CSewingController* controller,
                                          const Overrides* overrides);
    virtual void loadCombinationAndReplacePattern(const SDDI::CReaderHandle& reader,
                                                  int patternIndex,
                                                  CSewingController* controller) = 0;
    virtual void removePattern(int patternIndex);
    // True when a pattern was removed; -1 removes them all. keepPosition leaves the hand-over to
    // the controller and the rewind to the caller.
    virtual bool removePatternFromCombination(int patternIndex, CSewingController* controller,
                                              bool keepPosition);
    virtual void removeProperty(PARI::CParameterHandle property, int patternIndex, int segmentIndex,
                                int actionIndex);
    virtual void clearAllSettings(int appScope);
    virtual void rewindToStart(CSwcCombinationStarter* starter) = 0;
    virtual void saveCombination(const SDDI::CWriterHandle& writer) = 0;
    virtual void saveSettings() = 0;
    virtual void removeElement(int patternIndex, int segmentIndex, int actionIndex);
    virtual void selectIndexedElement(int patternIndex, int segmentIndex, int actionIndex);
    // Removes the patterns from lastPatternIndex down to 0.
    virtual void removePatterns(int lastPatternIndex);
    virtual void clearCombination();

    std::string getCombinationTitle();
    uint16_t getCombinationObjectId();

    // The texts of the failures reported through the exception manager.
    static constexpr const char* STITCH_NOT_FOUND = "Selected Stitch not found";
    static constexpr const char* SAVE_FAILED = "Combination save failed";
    static constexpr const char* SINGLE_SETTING_NOT_SUPPORTED =
        "'clearParameterSingleSetting' NOT supported by USP";

protected:
    // Reads the entry into the package's packer (object id from the entry) and applies the
    // stitch's stored settings in layer TEMP; reports STITCH_NOT_FOUND and answers false when
    // the entry cannot be read.
    bool readStitch(const SDDI::CReaderHandle& reader);
    // Inserts the patterns of the stitch readStitch left in the packer after the position.
    void insertReadStitch(int position, CSewingController* controller, const Overrides* overrides);
    // Selects the element and answers whether the editor did: a command applied after a
    // refused selection would act on the element selected before.
    bool select(int patternIndex, int segmentIndex, int actionIndex);
    void applyOrientationRule();
    // Throws a data-not-found error with the text (severity error, detail 0).
    static void reportFailure(const char* text);
    // The package's element packer; missing is a broken invariant.
    static USP::IElementTreePacker* getPacker();

    USP::AElementPtr itsCombination;
    USP::AElementPtr itsLoadedCombination;
    IStitchManager* itsStitchManager;
};

} // namespace SWC

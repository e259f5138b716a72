// The combination supplier of single mode: one stitch at a time, read from a catalog entry and
// held by the supplier itself (not by the tree editor). It remembers the operator's settings of
// every stitch, keyed by the stitch's object id, as layer snapshots of its element tree:
// the TEMP layer (the current changes) in memory, for every stitch left since the program
// started, and the USER layer (the saved settings) stored through the persistence manager as a
// "PropertyStream" object, so that it survives a restart. Going back to a stitch restores both.
//
// Owned by the stitch manager; sewing controller thread. Storing the USER layer blocks that
// thread until the persistence manager's thread has completed the store.
#pragma once

#include "sewing_control/SWC/CSwcCombinationSupplier.h"

#include <cstdint>
#include <map>
#include <memory>

namespace SWC
{

class CPropertyStream;

class CSwcCombinationSupplierSingleMode : public CSwcCombinationSupplier
{
public:
    static constexpr const char* SETTINGS_NOT_SAVED = "User Settings could not be saved";

    explicit CSwcCombinationSupplierSingleMode(IStitchManager* stitchManager);
    ~CSwcCombinationSupplierSingleMode() override;

    // USER (1): the current pattern's layer is cleared and the stitch's stored settings are
    // replaced by the cleared layer. TEMP (2): cleared, and the kept changes forgotten.
    void clearParameterLayer(int layer) override;
    // Not supported: reported, and out is null.
    void clearParameterSingleSetting(USP::AElementPtr& out, int first, int second) override;
    // The stitch of the entry with its stored USER and kept TEMP settings; the stitch shown so
    // far leaves its TEMP settings behind. An unreadable entry is reported, out is null and the
    // current stitch stays.
    void loadCombination(USP::AElementPtr& out, const SDDI::CReaderHandle& reader,
                         bool makeCurrent) override;
    void getCombination(USP::AElementPtr& out) override;
    void getEditedCombination(USP::AElementPtr& out) override;
    bool isEmpty() override;
    // The entry's stitch replaces the current one, whatever the index.
    void loadCombinationAndReplacePattern(const SDDI::CReaderHandle& reader, int patternIndex,
                                          CSewingController* controller) override;
    // USER and TEMP of the current pattern cleared, every kept stream forgotten.
    void clearAllSettings(int appScope) override;
    // Back to the start of the current pattern.
    void rewindToStart(CSwcCombinationStarter* starter) override;
    // Writes a copy of the stitch with its TEMP values as USER values and no TEMP layer. The
    // saved stitch's stored settings become those USER values and its kept changes empty.
    void saveCombination(const SDDI::CWriterHandle& writer) override;
    // Stores the stitch's USER layer (a stitch with object id 0 stores nothing).
    void saveSettings() override;

    // The kept TEMP settings of the stitch with the id, or null.
    const CPropertyStream* getKeptSettings(uint16_t objectId) const;
    std::size_t getKeptSettingsCount() const { return itsKeptSettings.size(); }

private:
    void keepSettings(USP::IElementTreePacker* packer);
    void applyKeptSettings(USP::IElementTreePacker* packer);
    void applyStoredSettings(USP::IElementTreePacker* packer);
    void storeSettings(USP::IElementTreePacker* packer);
    void forgetAllSettings();
    // Makes the stitch the packer's root under the stitch's own object id.
    static void pack(USP::IElementTreePacker* packer, const USP::AElementPtr& stitch);

    std::map<uint16_t, std::unique_ptr<CPropertyStream>> itsKeptSettings;
};

} // namespace SWC

#include "sewing_control/SWC/CSwcCombinationSupplierSingleMode.h"

#include "parameters/PARI/EParameterLayer.h"
#include "pattern_model/USP/AElement.h"
#include "pattern_processor/USP/IElementTreePacker.h"
#include "pattern_processor/USP/IProcessor.h"
#include "persistence/PLAI/CAccessSynch.h"
#include "persistence/PLAI/IPersistenceMGR.h"
#include "persistence/SDDI/CDeviceCatalogReader.h"
#include "persistence/SDDI/CDeviceCatalogWriter.h"
#include "serialisation/TCSI/ETraceLevel.h"
#include "serialisation/TCSI/assertionFailed.h"
#include "sewing_control/SWC/CPropertyStream.h"
#include "sewing_control/SWC/CSWCHelper.h"
#include "sewing_control/SWC/CSewingController.h"
#include "sewing_control/SWC/CSwcCombinationStarter.h"
#include "sewing_control/SWC/SWCAccess.h"

#include <string>

namespace SWC
{

CSwcCombinationSupplierSingleMode::CSwcCombinationSupplierSingleMode(IStitchManager* stitchManager)
    : CSwcCombinationSupplier(stitchManager)
{
}

CSwcCombinationSupplierSingleMode::~CSwcCombinationSupplierSingleMode()
{
    forgetAllSettings();
}

void CSwcCombinationSupplierSingleMode::pack(USP::IElementTreePacker* packer,
                                             const USP::AElementPtr& stitch)
{
    packer->setCombination(stitch);
    packer->setObjectId(stitch.isNull() ? 0 : stitch->getObjectId());
}

void CSwcCombinationSupplierSingleMode::keepSettings(USP::IElementTreePacker* packer)
{
    const uint16_t id = packer->getObjectId();
    std::unique_ptr<CPropertyStream>& kept = itsKeptSettings[id];
    if (kept == nullptr)
        kept = std::make_unique<CPropertyStream>();
    kept->setObjectId(id);
    kept->capture(*packer, PARI::TEMP);
}

void CSwcCombinationSupplierSingleMode::applyKeptSettings(USP::IElementTreePacker* packer)
{
    const auto kept = itsKeptSettings.find(packer->getObjectId());
    if (kept == itsKeptSettings.end())
        return;
    TCSI_ASSERT(kept->second != nullptr);
    kept->second->apply(*packer, PARI::TEMP);
}

void CSwcCombinationSupplierSingleMode::applyStoredSettings(USP::IElementTreePacker* packer)
{
    PLAI::IPersistenceMGR* persistence = PLAI::IPersistenceMGR::getInstance();
    if (persistence == nullptr)
        return;
    CPropertyStream stored;
    stored.setObjectId(packer->getObjectId());
    if (persistence->loadObject(&stored))
        stored.apply(*packer, PARI::USER);
}

void CSwcCombinationSupplierSingleMode::storeSettings(USP::IElementTreePacker* packer)
{
    USP::AElementPtr root;
    packer->getCombination(root);
    const uint16_t id = packer->getObjectId();
    if (root.isNull() || id == 0)
    {
        // Id 0 belongs to no stored stitch: its settings would come back on every other one.
        trace(TCSI::eWarning, "stitch settings without a stitch id are not stored");
        return;
    }
    CPropertyStream stream;
    stream.capture(*packer, PARI::USER);
    stream.setObjectId(id);
    PLAI::IPersistenceMGR* persistence = PLAI::IPersistenceMGR::getInstance();
    bool stored = false;
    if (persistence != nullptr)
    {
        PLAI::CAccessSynch synch;
        persistence->storeObject(&stream, &synch);
        synch.wait();
        stored = synch.isSucceeded();
    }
    if (!stored)
        reportFailure(SETTINGS_NOT_SAVED);
}

void CSwcCombinationSupplierSingleMode::forgetAllSettings()
{
    for (const auto& [id, kept] : itsKeptSettings)
        TCSI_ASSERT(kept != nullptr);
    itsKeptSettings.clear();
}

const CPropertyStream* CSwcCombinationSupplierSingleMode::getKeptSettings(uint16_t objectId) const
{
    const auto kept = itsKeptSettings.find(objectId);
    return kept == itsKeptSettings.end() ? nullptr : kept->second.get();
}

void CSwcCombinationSupplierSingleMode::loadCombination(USP::AElementPtr& out,
                                                        const SDDI::CReaderHandle& reader,
                                                        bool makeCurrent)
{
    USP::IElementTreePacker* packer = getPacker();
    packer->setObjectId(0);
    if (reader.isNull() || !reader->readObject(packer))
    {
        reportFailure(STITCH_NOT_FOUND);
        out = USP::AElementPtr();
        return;
    }
    packer->getCombination(itsLoadedCombination);
    TCSI_ASSERT_TEXT(!itsLoadedCombination.isNull(), "no stitch loaded");
    itsLoadedCombination->setObjectId(packer->getObjectId());
    if (!itsCombination.isNull())
    {
        pack(packer, itsCombination);
        keepSettings(packer);
    }
    pack(packer, itsLoadedCombination);
    applyStoredSettings(packer);
    applyKeptSettings(packer);
    packer->reset();
    if (makeCurrent)
        itsCombination = itsLoadedCombination;
    out = itsLoadedCombination;
}

void CSwcCombinationSupplierSingleMode::clearParameterLayer(int layer)
{
    getUspProcessor()->clearParameterLayer(CSWCHelper::getCurrentPatternIndex(), -1, layer);
    if (layer == PARI::USER)
    {
        if (itsCombination.isNull())
            return;
        USP::IElementTreePacker* packer = getPacker();
        pack(packer, itsCombination);
        storeSettings(packer);
        packer->reset();
    }
    else if (layer == PARI::TEMP)
    {
        if (!itsCombination.isNull())
            itsKeptSettings.erase(itsCombination->getObjectId());
    }
    else
    {
        TCSI_FAIL(("stitch settings of layer " + std::to_string(layer)).c_str());
    }
}

void CSwcCombinationSupplierSingleMode::clearParameterSingleSetting(USP::AElementPtr& out, int, int)
{
    reportFailure(SINGLE_SETTING_NOT_SUPPORTED);
    out = USP::AElementPtr();
}

void CSwcCombinationSupplierSingleMode::getCombination(USP::AElementPtr& out)
{
    out = itsCombination;
}

void CSwcCombinationSupplierSingleMode::getEditedCombination(USP::AElementPtr& out)
{
    out = itsCombination;
}

bool CSwcCombinationSupplierSingleMode::isEmpty()
{
    return !itsCombination.isNull() && itsCombination->getChildCount() == 0;
}

void CSwcCombinationSupplierSingleMode::loadCombinationAndReplacePattern(
    const SDDI::CReaderHandle& reader, int, CSewingController* controller)
{
    if (controller == nullptr)
        return;
    USP::AElementPtr loaded;
    loadCombination(loaded, reader, true);
    if (loaded.isNull())
        return;
    static_cast<void>(controller->selectCombination(loaded));
    controller->notifyCombinationChanged();
}

void CSwcCombinationSupplierSingleMode::clearAllSettings(int)
{
    USP::IProcessor* processor = getUspProcessor();
    processor->clearParameterLayer(CSWCHelper::getCurrentPatternIndex(), -1, PARI::USER);
    processor->clearParameterLayer(CSWCHelper::getCurrentPatternIndex(), -1, PARI::TEMP);
    forgetAllSettings();
}

void CSwcCombinationSupplierSingleMode::rewindToStart(CSwcCombinationStarter* starter)
{
    if (starter != nullptr)
        starter->restartAt(1);
}

void CSwcCombinationSupplierSingleMode::saveCombination(const SDDI::CWriterHandle& writer)
{
    if (writer.isNull())
        return;
    USP::IElementTreePacker* packer = getPacker();
    if (itsCombination.isNull())
        return;
    const USP::AElementPtr copy(itsCombination->makeCopy());
    if (copy.isNull())
        return;
    // Under the stitch's own id, unless the writer gives the packer the id of its entry: the
    // settings then belong to the stitch as saved there.
    pack(packer, copy);
    packer->commitTemporaryValues();
    packer->clearParameterLayer(PARI::TEMP);
    if (!writer->writeObject(packer))
    {
        packer->reset();
        reportFailure(SAVE_FAILED);
        return;
    }
    keepSettings(packer);
    storeSettings(packer);
    packer->reset();
}

void CSwcCombinationSupplierSingleMode::saveSettings()
{
    USP::AElementPtr stitch;
    getCombination(stitch);
    if (stitch.isNull() || stitch->getObjectId() == 0)
        return;
    USP::IElementTreePacker* packer = getPacker();
    pack(packer, itsCombination);
    storeSettings(packer);
    packer->reset();
}

} // namespace SWC

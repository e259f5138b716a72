#include "sewing_control/SWC/CSwcCombinationSupplierCombiMode.h"

#include "parameters/PARI/EParameterId.h"
#include "parameters/PARI/EParameterLayer.h"
#include "pattern_model/USP/AElement.h"
#include "pattern_processor/USP/CArgument.h"
#include "pattern_processor/USP/IElementTreeEditor.h"
#include "pattern_processor/USP/IElementTreePacker.h"
#include "pattern_processor/USP/IProcessor.h"
#include "persistence/SDDI/CDeviceCatalogReader.h"
#include "persistence/SDDI/CDeviceCatalogWriter.h"
#include "serialisation/TCSI/assertionFailed.h"
#include "sewing_control/SWC/CSWCHelper.h"
#include "sewing_control/SWC/CSwcCombinationStarter.h"
#include "sewing_control/SWC/IStitchManager.h"
#include "sewing_control/SWC/SWCAccess.h"

namespace SWC
{

CSwcCombinationSupplierCombiMode::CSwcCombinationSupplierCombiMode(IStitchManager* stitchManager)
    : CSwcCombinationSupplier(stitchManager)
{
}

CSwcCombinationSupplierCombiMode::~CSwcCombinationSupplierCombiMode()
{
    itsLastCombination = USP::AElementPtr();
}

void CSwcCombinationSupplierCombiMode::clearParameterLayer(int layer)
{
    getUspProcessor()->clearParameterLayer(CSWCHelper::getCurrentPatternIndex(), -1, layer);
}

void CSwcCombinationSupplierCombiMode::clearParameterSingleSetting(USP::AElementPtr& out, int, int)
{
    reportFailure(SINGLE_SETTING_NOT_SUPPORTED);
    out = USP::AElementPtr();
}

void CSwcCombinationSupplierCombiMode::loadCombination(USP::AElementPtr& out,
                                                       const SDDI::CReaderHandle& reader, bool)
{
    static_cast<void>(getUspProcessor()->setCombination(USP::AElementPtr()));
    getEmptyCombination(itsLastCombination);
    setEditedCombination(itsLastCombination);
    USP::IElementTreePacker* packer = getPacker();
    packer->setObjectId(0);
    const bool read = !reader.isNull() && reader->readObject(packer);
    if (read)
    {
        packer->getCombination(itsLastCombination);
        // The tree is the editor's now; the packer lets go of it.
        packer->reset();
    }
    TCSI_ASSERT_TEXT(!itsLastCombination.isNull(), "no combination loaded");
    // The empty combination stands for no stored one, whatever id the failed read left.
    itsLastCombination->setObjectId(read ? packer->getObjectId() : 0);
    setEditedCombination(itsLastCombination);
    out = itsLastCombination;
}

void CSwcCombinationSupplierCombiMode::getCombination(USP::AElementPtr& out)
{
    getEditedCombination(out);
}

void CSwcCombinationSupplierCombiMode::getEditedCombination(USP::AElementPtr& out)
{
    getUspTreeEditor()->getCombination(out);
}

bool CSwcCombinationSupplierCombiMode::isEmpty()
{
    USP::AElementPtr combination;
    getEditedCombination(combination);
    return !combination.isNull() && combination->getChildCount() == 0;
}

void CSwcCombinationSupplierCombiMode::loadCombinationAndReplacePattern(
    const SDDI::CReaderHandle& reader, int patternIndex, CSewingController* controller)
{
    // The new patterns sit where the old one sat, moved as the operator moved it.
    Overrides offsets;
    for (int id :
         {PARI::SEW_CHANGE_PATTERN_OFFSET_X, PARI::SEW_CHANGE_PATTERN_OFFSET_Y,
          PARI::SEW_CHANGE_PATTERN_OFFSET_BALANCE_X, PARI::SEW_CHANGE_PATTERN_OFFSET_BALANCE_Y})
    {
        const PARI::CParameterPtr offset =
            getUspProcessor()->getControlLinkParameterAt(id, patternIndex, -1, -1);
        if (PARI::CParameter::hasValue(offset, PARI::TEMP, true))
            offsets.emplace_back(PARI::CParameter::clone(offset.get()));
    }
    // Read before anything goes: an unreadable entry must not cost the operator the pattern.
    if (!readStitch(reader))
        return;
    static_cast<void>(removePatternFromCombination(patternIndex, controller, true));
    insertReadStitch(isEmpty() ? -1 : patternIndex - 1, controller, &offsets);
}

void CSwcCombinationSupplierCombiMode::rewindToStart(CSwcCombinationStarter* starter)
{
    if (starter == nullptr)
        return;
    itsStitchManager->quitEditing();
    starter->restartAt(0);
}

void CSwcCombinationSupplierCombiMode::saveCombination(const SDDI::CWriterHandle& writer)
{
    if (writer.isNull())
        return;
    USP::IElementTreePacker* packer = getPacker();
    USP::AElementPtr combination;
    getEditedCombination(combination);
    if (combination.isNull())
        return;
    packer->setCombination(combination);
    const bool written = writer->writeObject(packer);
    packer->reset();
    if (!written)
        reportFailure(SAVE_FAILED);
}

void CSwcCombinationSupplierCombiMode::insertElement(USP::AElementPtr element, int position)
{
    if (!select(-1, -1, -1))
        return;
    USP::CArgumentMap args;
    args.add(new USP::CArgument("NewElement", element));
    args.add(new USP::CArgument("Position", int32_t{position}));
    static_cast<void>(getUspTreeEditor()->applyCommand("add element", args, false));
}

void CSwcCombinationSupplierCombiMode::setEditedCombination(USP::AElementPtr element)
{
    getUspTreeEditor()->setCombination(element);
}

} // namespace SWC

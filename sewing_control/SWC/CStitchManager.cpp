// The stitch manager: the statechart of editing and sewing, the mode switches, the bus
// operations over the current supplier and the utility patterns of the device "Utility".
#include "sewing_control/SWC/CStitchManager.h"

#include "parameters/PARI/CVariant.h"
#include "parameters/PARI/EParameterId.h"
#include "parameters/PARI/EParameterLayer.h"
#include "pattern_model/USP/AElement.h"
#include "pattern_model/USP/CUspManager.h"
#include "pattern_processor/USP/IElementTreeEditor.h"
#include "pattern_processor/USP/IElementTreePacker.h"
#include "pattern_processor/USP/IProcessor.h"
#include "persistence/PCC/CCatalogEntry.h"
#include "persistence/PCC/CCatalogFolder.h"
#include "persistence/PLAI/CAccessSynch.h"
#include "persistence/PLAI/IPersistenceMGR.h"
#include "persistence/PLAI/IStorageHandler.h"
#include "persistence/SDDI/CDeviceCatalogReader.h"
#include "persistence/SDDI/CSynchronousStorageDeviceCatalog.h"
#include "persistence/SDDI/ILogicDevice.h"
#include "serialisation/EXMI/CTAV_DataNotFound.h"
#include "serialisation/EXMI/IExmMGR.h"
#include "serialisation/TCSI/ETraceLevel.h"
#include "serialisation/TCSI/assertionFailed.h"
#include "sewing_control/SWC/CPropertyStream.h"
#include "sewing_control/SWC/CResetSingleSetting.h"
#include "sewing_control/SWC/CSewingController.h"
#include "sewing_control/SWC/CSwcCombinationStarter.h"
#include "sewing_control/SWC/CSwcCombinationSupplierCombiMode.h"
#include "sewing_control/SWC/CSwcCombinationSupplierSingleMode.h"
#include "sewing_control/SWC/CSwcEditorConnectingStitches.h"
#include "sewing_control/SWC/CSwcEditorElongation.h"
#include "sewing_control/SWC/SWCAccess.h"

#include <string>
#include <vector>

SWC_EVENT_POOL(SWC::evSWCEnterEditing)
SWC_EVENT_POOL(SWC::evSWCStartSewing)
SWC_EVENT_POOL(SWC::evSwcPostProcessing)
SWC_EVENT_POOL(SWC::evSWCSelectionInvalidated)
SWC_EVENT_POOL(SWC::evSWCSelectionValidated)
SWC_EVENT_POOL(SWC::evSwcReadyToConfirmStartSewing)

namespace SWC
{

namespace
{

// The triggered operation SwcQuitEditing: taken at once on the calling thread.
class toSwcQuitEditing_CStitchManager_Event : public OMEventOf<31000>
{
};

bool ownsProperty(USP::AElement* element, int id)
{
    PARI::CParameterHandle property;
    if (element != nullptr)
        element->getOwnProperty(property, id);
    return !property.isNull();
}

int32_t patternTypeOf(USP::AElement* pattern)
{
    PARI::CParameterHandle type;
    if (pattern != nullptr)
        pattern->getOwnProperty(type, PARI::SEW_PATTERN_TYPE);
    const PARI::CVariant* value = type.isNull() ? nullptr : type->getValue(PARI::TEMP, true);
    return value != nullptr && value->isLong() ? value->getLong() : -1;
}

template <class Event, class... Args> void post(CStitchManager& manager, Args... args)
{
    const bool sent = manager.sendKept(new Event(args...));
    TCSI_ASSERT_TEXT(sent, "a stitch manager event could not be queued");
}

} // namespace

CStitchManager::CStitchManager(OMThread* thread)
{
    if (thread != nullptr)
        setThread(thread);
    buildStatechart();
    itsSingleModeSupplier = std::make_unique<CSwcCombinationSupplierSingleMode>(this);
    itsCombiModeSupplier = std::make_unique<CSwcCombinationSupplierCombiMode>(this);
    TCSI_ASSERT(itsSingleModeSupplier != nullptr && itsCombiModeSupplier != nullptr);
    itsCurrentSupplier = itsSingleModeSupplier.get();
}

CStitchManager::CStitchManager(WithoutSupply) : itsHasSupply(false) {}

CStitchManager::~CStitchManager()
{
    itsCurrentSupplier = nullptr;
    itsCombiModeSupplier.reset();
    itsSingleModeSupplier.reset();
}

void CStitchManager::buildStatechart()
{
    OMOrState& working = root().orState("working");
    OMLeafState& sewing = working.leaf("sewing");
    OMOrState& editingState = working.orState("editing");
    OMLeafState& selected = editingState.leaf("selected");
    OMLeafState& deselected = editingState.leaf("deselected");
    working.setDefault(sewing).setHistory();
    editingState.setDefault(selected).setHistory();
    itsWorking = &working;
    itsSewing = &sewing;

    working.on<evSwcPostProcessing>(working, [this] { postProcess(); })
        .on<evSwcReadyToConfirmStartSewing>([this] { confirmReadyForStart(0); });
    sewing.on<evSWCEnterEditing>(editingState).on<evSWCStartSewing>(sewing, [this] {
        post<evSwcReadyToConfirmStartSewing>(*this);
    });
    editingState.onEntry([this] { editing = true; })
        .onExit([this] { editing = false; })
        .on(toSwcQuitEditing_CStitchManager_Event::Id, [this, &sewing](OMEvent&) {
            transitionTo(sewing);
            return true;
        });
    selected.on<evSWCSelectionInvalidated>(deselected).on<evSWCStartSewing>(sewing, [this] {
        startFromEditing(false);
    });
    deselected.on<evSWCSelectionValidated>(selected).on<evSWCStartSewing>(
        sewing, [this] { startFromEditing(true); });
}

bool CStitchManager::startBehavior()
{
    return CObservableReactive::startBehavior();
}

void CStitchManager::startFromEditing(bool fromStart)
{
    if (fromStart)
    {
        static_cast<void>(CSWCHelper::rewind(-1, -1, -1));
        if (itsCSewingController != nullptr)
        {
            itsCSewingController->forceProcessTrigger();
            itsCSewingController->refreshSewingWorker();
        }
    }
    rewindToSelection();
    if (itsCSewingController != nullptr)
        itsCSewingController->onMachineStarted();
    post<evSwcReadyToConfirmStartSewing>(*this);
}

void CStitchManager::postProcess()
{
    const int pattern = CSWCHelper::getCurrentPatternIndex();
    USP::AElementPtr combination;
    if (itsCurrentSupplier != nullptr)
        itsCurrentSupplier->getCombination(combination);
    if (!applyElongation(combination))
        return;
    static_cast<IStitchManager*>(this)->setCombination(combination, itsCSewingController);
    if (itsCSewingController == nullptr)
        return;
    if (CSwcCombinationStarter* starter = itsCSewingController->getCombinationStarter())
        starter->rewindAndStart(pattern, -1, -1);
    itsCSewingController->selectPattern(0);
    itsCSewingController->updateThreadTension();
}

// ---- modes ----

void CStitchManager::switchToCombinationMode(CSewingController* controller)
{
    TCSI_ASSERT_TEXT(itsCombiModeSupplier != nullptr, "no combination-mode supplier");
    itsCurrentSupplier = itsCombiModeSupplier.get();
    combinationMode = true;
    if (controller == nullptr)
        return;
    USP::AElementPtr combination;
    itsCombiModeSupplier->getEditedCombination(combination);
    if (combination.isNull())
        itsCombiModeSupplier->getEmptyCombination(combination);
    USP::AElementPtr root;
    getUspTreeEditor()->getCombination(root);
    static_cast<void>(setCombination(root, controller));
}

void CStitchManager::switchToSingleMode(CSewingController* controller)
{
    TCSI_ASSERT_TEXT(itsSingleModeSupplier != nullptr, "no single-mode supplier");
    itsCurrentSupplier = itsSingleModeSupplier.get();
    combinationMode = false;
    if (controller != nullptr)
    {
        USP::AElementPtr combination;
        itsSingleModeSupplier->getCombination(combination);
        static_cast<void>(controller->selectCombination(combination));
    }
    quitEditing();
}

void CStitchManager::reapplyMode()
{
    if (itsCSewingController == nullptr)
        return;
    if (combinationMode)
        itsCSewingController->enterCombinationMode();
    else
        itsCSewingController->enterSingleMode();
}

bool CStitchManager::isEmpty() const
{
    return itsCurrentSupplier == nullptr || itsCurrentSupplier->isEmpty();
}

// ---- editing and the start of sewing ----

void CStitchManager::startSewing(int value)
{
    post<evSWCStartSewing>(*this, value);
}

void CStitchManager::confirmReadyForStart(int value)
{
    if (itsCSewingController != nullptr)
        itsCSewingController->confirmReadyForStart(value);
}

void CStitchManager::requestEditing()
{
    if (evSWCEnterEditing::getNrOfInstances() == 0)
        post<evSWCEnterEditing>(*this);
}

void CStitchManager::invalidateSelection()
{
    post<evSWCSelectionInvalidated>(*this);
}

void CStitchManager::validateSelection()
{
    post<evSWCSelectionValidated>(*this);
}

void CStitchManager::requestPostProcessing()
{
    if (evSwcPostProcessing::getNrOfInstances() == 0)
        post<evSwcPostProcessing>(*this);
}

void CStitchManager::quitEditing()
{
    static_cast<void>(triggerEvent(new toSwcQuitEditing_CStitchManager_Event()));
}

void CStitchManager::rewindToSelection()
{
    int pattern = -1;
    int segment = -1;
    int action = -1;
    CSWCHelper::getCurrentIndices(pattern, segment, action);
    if (pattern < 0)
        return;
    static_cast<void>(CSWCHelper::rewind(pattern, segment, action));
    if (itsCSewingController == nullptr)
        return;
    if (action >= 0)
        itsCSewingController->forceProcessTrigger();
    else
        static_cast<void>(itsCSewingController->restartSegment());
}

void CStitchManager::rewind(int pattern, int segment, int action)
{
    static_cast<void>(CSWCHelper::rewind(pattern, segment, action));
}

void CStitchManager::changePatternOffset(PARI::CParameterPtr parameter)
{
    if (parameter.isNull() || itsCurrentSupplier == nullptr)
        return;
    PARI::CParameterPtr copy(PARI::CParameter::clone(parameter.get()));
    requestEditing();
    bool changed = false;
    int previous = -1;
    int next = -1;
    {
        CSwcEditorConnectingStitches editor(itsCurrentSupplier, this);
        static_cast<void>(editor.changeParameter(copy, changed, previous, next));
    }
    if (changed)
    {
        int position = CSWCHelper::getCurrentPatternIndex();
        if (PARI::CParameter::getIdOf(copy) == PARI::SEW_ELEMENT_PATTERN_INDEX &&
            PARI::CParameter::hasValue(copy, PARI::TEMP, true))
            position = copy->getValue(PARI::TEMP, true)->getLong();
        USP::AElementPtr root;
        getUspTreeEditor()->getCombination(root);
        static_cast<void>(setCombination(root, itsCSewingController));
        static_cast<void>(CSWCHelper::rewind(position, -1, -1));
        return;
    }
    if (itsCSewingController == nullptr)
        return;
    for (int index : {previous, next})
    {
        if (index < 0)
            continue;
        itsCSewingController->updateSnapshot(false, index);
        itsCSewingController->sendSnapshot();
    }
}

bool CStitchManager::updateConnectingStitches(USP::AElementPtr combination)
{
    if (combination.isNull() || itsCurrentSupplier == nullptr)
        return false;
    CSwcEditorConnectingStitches editor(itsCurrentSupplier, this);
    return editor.updateAllConnectingStitches(combination);
}

bool CStitchManager::applyElongation(USP::AElementPtr& combination)
{
    if (combination.isNull() || combination->getChildCount() == 0 || itsCurrentSupplier == nullptr)
        return false;
    requestEditing();
    USP::IElementTreeEditor* treeEditor = getUspTreeEditor();
    USP::AElementPtr kept;
    treeEditor->getCombination(kept);
    treeEditor->setCombination(combination);
    bool result = false;
    {
        CSwcEditorElongation editor(itsCurrentSupplier, this);
        result = editor.execute();
    }
    treeEditor->getCombination(combination);
    treeEditor->setCombination(kept);
    return result;
}

// ---- the bus operations ----

bool CStitchManager::loadNewCombination(const SDDI::CReaderHandle& reader,
                                        CSewingController* controller)
{
    if (controller == nullptr || itsCurrentSupplier == nullptr)
        return false;
    itsLoadedReader = reader;
    USP::AElementPtr loaded;
    itsCurrentSupplier->loadCombination(loaded, reader, true);
    if (loaded.isNull())
        return false;
    return setCombination(loaded, controller);
}

void CStitchManager::loadAndInsertCombination(const SDDI::CReaderHandle& reader, int position,
                                              CSewingController* controller)
{
    if (controller == nullptr || itsCurrentSupplier == nullptr)
        return;
    requestEditing();
    invalidateSelection();
    itsCurrentSupplier->loadAndInsertCombination(reader, position, controller, nullptr);
}

void CStitchManager::loadCombinationAndReplacePattern(const SDDI::CReaderHandle& reader,
                                                      int position, CSewingController* controller)
{
    if (controller == nullptr || itsCurrentSupplier == nullptr)
        return;
    requestEditing();
    itsCurrentSupplier->loadCombinationAndReplacePattern(reader, position, controller);
}

bool CStitchManager::prepareRemovePattern(int index, int& second)
{
    USP::AElementPtr combination;
    itsCurrentSupplier->getCombination(combination);
    USP::AElement* pattern = combination.isNull() ? nullptr : combination->getChild(index);
    if (pattern == nullptr)
        return true;
    if (patternTypeOf(pattern) != CONNECTING_STITCH &&
        !ownsProperty(pattern, PARI::SEW_CHANGE_PATTERN_OFFSET_X) &&
        !ownsProperty(pattern, PARI::SEW_CHANGE_PATTERN_OFFSET_Y))
        return true;
    CSwcEditorConnectingStitches editor(itsCurrentSupplier, this);
    return editor.prepareRemoval(index, second);
}

void CStitchManager::removePatternFromCombination(int index, CSewingController* controller)
{
    if (controller == nullptr || itsCurrentSupplier == nullptr || controller->isMachineRunning())
        return;
    requestEditing();
    invalidateSelection();
    int second = -1;
    if (!prepareRemovePattern(index, second))
        return;
    if (itsCurrentSupplier->removePatternFromCombination(index, controller, false) &&
        index < second)
        --second;
    // A connecting stitch in front of the first pattern stands at index 0: it goes too.
    if (second >= 0)
        static_cast<void>(
            itsCurrentSupplier->removePatternFromCombination(second, controller, false));
}

void CStitchManager::resetStitchSettings(int layer)
{
    USP::IProcessor* processor = getUspProcessor();
    std::vector<PARI::CParameterPtr> kept;
    for (int id : {PARI::SEW_CHANGE_PATTERN_OFFSET_X, PARI::SEW_CHANGE_PATTERN_OFFSET_Y})
    {
        const PARI::CParameterPtr offset = processor->getControlLinkParameter(id);
        if (PARI::CParameter::hasValue(offset, PARI::TEMP, true))
            kept.push_back(PARI::CParameterPtr(PARI::CParameter::clone(offset.get())));
    }
    if (itsCurrentSupplier != nullptr)
        itsCurrentSupplier->clearParameterLayer(layer);
    for (const PARI::CParameterPtr& offset : kept)
        static_cast<void>(processor->setControlLinkValue(offset, true, true, false, PARI::TEMP));
    if (itsCSewingController != nullptr)
        static_cast<void>(itsCSewingController->setMaxDifferenceCoords(false));
}

void CStitchManager::rewindToStart()
{
    if (itsCurrentSupplier != nullptr)
        itsCurrentSupplier->rewindToStart(itsCSewingController != nullptr
                                              ? itsCSewingController->getCombinationStarter()
                                              : nullptr);
}

void CStitchManager::saveCombination(const SDDI::CWriterHandle& writer)
{
    if (itsCurrentSupplier != nullptr)
        itsCurrentSupplier->saveCombination(writer);
}

void CStitchManager::prepareSaveSettings()
{
    static_cast<void>(CSWCHelper::rewind(0, -1, -1));
}

void CStitchManager::saveSettings()
{
    if (itsCurrentSupplier != nullptr)
        itsCurrentSupplier->saveSettings();
}

void CStitchManager::resetToFactory(int appScope)
{
    if (appScope != 8 && appScope != 12 && appScope != 16)
        return;
    PLAI::IPersistenceMGR* persistence = PLAI::IPersistenceMGR::getInstance();
    PLAI::IStorageHandler* handler =
        persistence != nullptr ? persistence->getStorageHandler() : nullptr;
    TCSI_ASSERT_TEXT(handler != nullptr, "a reset to factory without storage handler");
    if (appScope == 16)
    {
        static_cast<void>(CResetSingleSetting::removeFromAllStored(THREAD_TENSION_SETTING));
        return;
    }
    PLAI::CAccessSynch synch;
    handler->deleteAllOfClass(CPropertyStream::CLASS_NAME, &synch);
    synch.wait();
    if (itsSingleModeSupplier != nullptr)
        itsSingleModeSupplier->clearAllSettings(appScope);
    if (itsCombiModeSupplier != nullptr)
        itsCombiModeSupplier->clearAllSettings(appScope);
}

std::string CStitchManager::getCombinationTitle() const
{
    return itsCurrentSupplier != nullptr ? itsCurrentSupplier->getCombinationTitle() : "";
}

uint16_t CStitchManager::getCombinationObjectId() const
{
    return itsCurrentSupplier != nullptr ? itsCurrentSupplier->getCombinationObjectId() : 0;
}

// ---- IStitchManager ----

void CStitchManager::createConnectingStitch(USP::AElementPtr& out)
{
    out = USP::AElementPtr();
    if (itsConnectingStitch.isNull())
        loadUtilityPatterns();
    // Without the utility pattern no connecting stitch is inserted (reported by the load).
    if (itsConnectingStitch.isNull() || itsCurrentSupplier == nullptr)
        return;
    itsCurrentSupplier->getPatternCopy(itsConnectingStitch, out, 0);
    TCSI_ASSERT_TEXT(!out.isNull(), "the connecting stitch could not be copied");
    clearConnectingStitchCopy(out);
}

void CStitchManager::clearConnectingStitchCopy(USP::AElementPtr& copy)
{
    if (USP::AElement* segment = copy->getChild(0))
    {
        PARI::CParameterHandle amount;
        segment->getOwnProperty(amount, PARI::SEW_MM_COUNTER_AMOUNT);
        if (PARI::CParameter::hasValue(amount, PARI::TEMP, true))
        {
            amount->setTempFloat(0.0F);
            segment->setProperty(amount);
        }
    }
    for (int id :
         {PARI::SEW_CHANGE_PATTERN_OFFSET_X, PARI::SEW_CHANGE_PATTERN_OFFSET_Y,
          PARI::SEW_CHANGE_PATTERN_OFFSET_BALANCE_X, PARI::SEW_CHANGE_PATTERN_OFFSET_BALANCE_Y})
        copy->removeProperty(id);
}

bool CStitchManager::setCombination(USP::AElementPtr combination, CSewingController* controller)
{
    if (controller == nullptr)
        return false;
    TCSI_ASSERT_TEXT(!combination.isNull(), "no combination to set");
    static_cast<void>(applyElongation(combination));
    return controller->reselectCombination(combination);
}

// ---- utility patterns ----

void CStitchManager::report(const char* text)
{
    trace(TCSI::eInfo, text);
    if (EXMI::IExmMGR* exceptions = EXMI::IExmMGR::getInstance())
        exceptions->throwException(new EXMI::CTAV_DataNotFound(text, 0, 0));
}

void CStitchManager::loadUtilityPattern(USP::AElementPtr& out, const char* deviceName, int type)
{
    out = USP::AElementPtr();
    SDDI::CSynchronousStorageDeviceCatalog catalog(deviceName);
    if (catalog.getDevice() == nullptr)
    {
        report(UNKNOWN_DEVICE);
        return;
    }
    const SDDI::CFolderHandle root = catalog.getRootFolder();
    if (root.isNull())
    {
        report(NO_CATALOG_ROOT);
        return;
    }
    const SDDI::CEntryHandle entry = catalog.findEntryByProperty(
        root, PARI::CParameterPtr(
                  new PARI::CParameter(PARI::SEW_PATTERN_TYPE, new PARI::CVariant(int32_t{type}))));
    if (entry.isNull())
        return;
    const SDDI::CReaderHandle reader = catalog.openReader(entry);
    // A device that answered the request with an error leaves no reader: nothing is loaded.
    if (reader.isNull())
    {
        report(READ_FAILED);
        return;
    }
    USP::IElementTreePacker* packer = USP::CUspManager::getInstance()->getPacker();
    TCSI_ASSERT_TEXT(packer != nullptr, "no pattern tree packer");
    packer->reset();
    if (reader->readObject(packer))
        packer->getCombination(out);
    packer->reset();
    if (out.isNull())
        report(READ_FAILED);
}

void CStitchManager::loadCached(USP::AElementPtr& field, int type, const char* missingText)
{
    loadUtilityPattern(field, UTILITY_DEVICE, type);
    if (field.isNull() && missingText != nullptr)
        report(missingText);
}

void CStitchManager::loadUtilityPatterns()
{
    loadCached(itsTieUpRegular, TIE_UP_STITCHES_REGULAR,
               "Tie Up Stitch PARI::Csew_pattern_type::TIE_UP_STITCHES_REGULAR not found - "
               "basic securing will be used instead");
    loadCached(itsTieUpStepStitch, TIE_UP_STITCHES_STEP_STITCH,
               "Tie Up Stitch PARI::Csew_pattern_type::TIE_UP_STITCHES_STEP_STITCH not found - "
               "basic securing will be used instead");
    loadCached(itsTieUpDecorativeStitch, TIE_UP_STITCHES_DECORATIVE_STITCH,
               "Tie Up Stitch PARI::Csew_pattern_type::TIE_UP_STITCHES_DECORATIVE_STITCH not "
               "found - basic securing will be used instead");
    loadCached(itsTieUpButtonhole, TIE_UP_STITCHES_BUTTONHOLE,
               "Tie Up Stitch PARI::Csew_pattern_type::TIE_UP_STITCHES_BUTTONHOLE not found - "
               "basic securing will be used instead");
    loadCached(itsSecuring, SECURING,
               "Securing Stitch PARI::Csew_pattern_type::SECURING not found - basic securing "
               "will be used instead");
    loadCached(itsSecuringInLineStyle, SECURING_IN_LINE_STYLE,
               "Securing Stitch PARI::Csew_pattern_type::SECURING_IN_LINE_STYLE not found - "
               "basic securing will be used instead");
    loadCached(itsSecuringOnPositionStyle, SECURING_ON_POSITION_STYLE,
               "Securing Stitch PARI::Csew_pattern_type::SECURING_ON_POSITION_STYLE not found - "
               "basic securing will be used instead");
    const bool feedX = itsCSewingController != nullptr && itsCSewingController->hasFabricFeedX();
    loadCached(itsConnectingStitch, CONNECTING_STITCH,
               feedX ? "Securing Stitch PARI::Csew_pattern_type::CONNECTING_STITCH not found - "
                       "basic securing will be used instead"
                     : nullptr);
}

namespace
{

void answerCached(CStitchManager& manager, const USP::AElementPtr& field, USP::AElementPtr& out)
{
    if (field.isNull())
        manager.loadUtilityPatterns();
    out = field;
}

} // namespace

void CStitchManager::getUtilitySecuring(USP::AElementPtr& out)
{
    answerCached(*this, itsSecuring, out);
}

void CStitchManager::getSecuringOnPositionStyle(USP::AElementPtr& out)
{
    answerCached(*this, itsSecuringOnPositionStyle, out);
}

void CStitchManager::getSecuringInLineStyle(USP::AElementPtr& out)
{
    answerCached(*this, itsSecuringInLineStyle, out);
}

void CStitchManager::getTieUpRegular(USP::AElementPtr& out)
{
    answerCached(*this, itsTieUpRegular, out);
}

void CStitchManager::getTieUpStepStitch(USP::AElementPtr& out)
{
    answerCached(*this, itsTieUpStepStitch, out);
}

void CStitchManager::getTieUpDecorativeStitch(USP::AElementPtr& out)
{
    answerCached(*this, itsTieUpDecorativeStitch, out);
}

void CStitchManager::getTieUpButtonhole(USP::AElementPtr& out)
{
    answerCached(*this, itsTieUpButtonhole, out);
}

void CStitchManager::getSecuringStitchData(USP::AElementPtr& out)
{
    loadUtilityPattern(out, UTILITY_DEVICE, SECURING_STITCH_DATA);
    if (out.isNull())
        report(SECURING_STITCH_DATA_MISSING);
}

} // namespace SWC

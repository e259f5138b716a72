/*
 * Selects, loads, saves and deletes stitches and combinations for the sewing screens and keeps the
 * models those screens show. Touches on a catalog come in as callbacks and are posted as events,
 * and the statechart built in the constructor decides by its active state what an entry is used
 * for. One catalog at a time is linked to the control; states that need another link it and put
 * the stitch catalog back on leaving. A reader or writer opened for an entry returns as a further
 * event and goes to the sewing controller over the bus.
 */
#include "ui_subapps/UICSew/CUICSewControl.h"

#include "parameters/PARI/EParameterId.h"
#include "persistence/PCC/CCatalogEntry.h"
#include "persistence/PCC/CCatalogFolder.h"
#include "persistence/SDDI/CDeviceCatalogReader.h"
#include "persistence/SDDI/CDeviceCatalogWriter.h"
#include "persistence/SDDI/CNodePropertySet.h"
#include "persistence/SDDI/CSynchronousStorageDeviceCatalog.h"
#include "platform/peg/PegThing.h"
#include "runtime/MSBI/CMsgSewLoadAndInsertCombination.h"
#include "runtime/MSBI/CMsgSewLoadCombinationAndReplacePattern.h"
#include "runtime/MSBI/CMsgSewLoadNewCombination.h"
#include "runtime/MSBI/CMsgSewSaveCombination.h"
#include "runtime/MSBI/CMsgSewStitchSnapShot.h"
#include "runtime/MSBI/CMsgUIMessageBox.h"
#include "runtime/MSBI/IMsgBus.h"
#include "runtime/MSBI/IMsgBusMGR.h"
#include "serialisation/TCSI/assertionFailed.h"
#include "ui_framework/UIF/CUIFSimpleTextProvider.h"
#include "ui_framework/UIF/CUIFStreamedBitmapProvider.h"
#include "ui_subapps/UICSew/CUICSewModelHistory.h"
#include "ui_subapps/UICSew/CUICSewStitchSnapshotCombination.h"
#include "ui_subapps/UICSew/UICSewEvents.h"
#include "ui_subapps/UICSew/UICSewTraceZone.h"
#include "ui_utilities/UICI/CUIThingContainer.h"
#include "ui_utilities/UICUtil/IUIWinMsgBox.h"
#include "ui_utilities/UICUtil/UICUtilWindowRoot.h"

#include <cstdio>
#include <strings.h>

namespace UICSew
{

namespace
{

// Indexed by the category number, so the order is fixed: 1 gives Practical, 5 Quilt, 13
// PTButtonhole. Slots 0 and 8 have no device.
constexpr const char* kCategoryDevices[] = {nullptr,
                                            "Practical",
                                            "Decorative",
                                            "SewAlphabets",
                                            "Buttonhole",
                                            "Quilt",
                                            "Personal",
                                            "MyCombination",
                                            nullptr,
                                            "ZLT",
                                            "SrcFeedDogBalanceStitches",
                                            "SrcDurationRunStitches",
                                            "PTFeedDogBalanceStitches",
                                            "PTButtonhole"};
constexpr int kCategoryCount = static_cast<int>(sizeof kCategoryDevices / sizeof *kCategoryDevices);

// Sort and folder-kind properties, and the page size of the personal listing.
constexpr int kNoSort = -1;

// Pattern selection types.
constexpr int kTypeBack = 0;
// Type 1 has no constant of its own: it is what onFolderChanged sets for a folder that is none of
// the others.
constexpr int kTypeFolders = 2;
constexpr int kTypeAlphabet = 3;
constexpr int kTypeOverlay = 4;
// getPatternSelectionType answers this in place of the stored type while the selection is locked,
// so the stored one is there again afterwards.
constexpr int kTypeLocked = 5;
constexpr int kTypeBanner = 6;
constexpr int kTypeHistory = 7;

// How often one single-mode load goes out again while the controller shows nothing loaded: once
// for its first notification after it began to listen, once more should a notification from
// before that still have been on its way.
constexpr int kLostLoadRepeats = 2;

// The arguments match those of the getValue calls in this file, so a true answer here is the
// precondition for reading through the returned variant.
bool isDefined(const PARI::CParameterPtr& parameter)
{
    return PARI::CParameter::hasValue(parameter, PARI::TEMP, true);
}

// Builds the property and value pair that the catalog lookups compare against, for example
// combination number 12 or node index 1.
PARI::CParameterPtr makeKey(int id, int32_t value)
{
    return PARI::CParameterPtr(new PARI::CParameter(id, new PARI::CVariant(value)));
}

// The entry's combination number as the models show it; empty without one.
std::string numberText(const SDDI::CEntryHandle& entry)
{
    if (entry.isNull())
        return {};
    const PARI::CParameterPtr number = entry->getProperty(PARI::SEW_COMBINATION_NUMBER);
    if (!isDefined(number))
        return {};
    const PARI::CVariant* value = number->getValue(PARI::TEMP, true);
    char buffer[32];
    // A float number is shown with two decimals, a whole one plainly and a text cut to 99
    // characters: 12.5 becomes "12.50" and 7 becomes "7". Any other kind of value gives the empty
    // text.
    if (value->isFloat())
    {
        std::snprintf(buffer, sizeof buffer, "%.2f", static_cast<double>(value->getFloat()));
        return buffer;
    }
    if (value->isLong())
    {
        std::snprintf(buffer, sizeof buffer, "%d", static_cast<int>(value->getLong()));
        return buffer;
    }
    if (value->isString())
        return value->getString().substr(0, 99);
    return {};
}

} // namespace

const char* CUICSewControl::getCategoryDevice(int category)
{
    // Both an index outside the table and an empty slot give null, which openStitchCategory takes
    // as no device to acquire.
    return category >= 0 && category < kCategoryCount ? kCategoryDevices[category] : nullptr;
}

// ---- models

CUICSewControl::CModel::CModel(CUICSewControl* control) : m_control(control)
{
    TCSI_ASSERT(control != nullptr);
}

float CUICSewControl::CModelPatternSelectionType::getValue()
{
    return static_cast<float>(m_control->getPatternSelectionType());
}

void CUICSewControl::CModelPatternSelectionType::setValue(float value)
{
    m_control->setPatternSelectionType(static_cast<int>(value));
}

bool CUICSewControl::CModelPatternSelectionType::isEnabled()
{
    return m_control->getPatternSelectionType() != kTypeLocked;
}

float CUICSewControl::CModelStitchCategory::getValue()
{
    // The history lies over the stored category, so it is reported as the category while it is
    // shown; the stored one is reported again as soon as the type changes.
    if (m_control->getPatternSelectionType() == kTypeHistory)
        return static_cast<float>(eHistory);
    return static_cast<float>(m_control->getStitchCategory());
}

void CUICSewControl::CModelStitchCategory::setValue(float value)
{
    const int category = static_cast<int>(value);
    m_control->openStitchCategory(category, PARI::CParameterPtr(), true);
    if (category == eHistory)
    {
        m_control->setPatternSelectionType(kTypeHistory);
        if (m_control->getPatternSelectionType() == kTypeOverlay)
            m_control->setPatternSelectionType(kTypeBack);
        return;
    }
    // A category picked while the overlay or the history is open closes it. A folder type set
    // meanwhile was only remembered by setPatternSelectionType, and going back makes it the shown
    // one.
    const int type = m_control->getPatternSelectionType();
    if (type == kTypeOverlay || type == kTypeHistory)
        m_control->setPatternSelectionType(kTypeBack);
}

bool CUICSewControl::CModelStitchCategory::isEnabled()
{
    return m_control->getPatternSelectionType() != kTypeLocked;
}

float CUICSewControl::CModelIsCombiModified::getValue()
{
    return m_control->isCombiModified() ? 1.0F : 0.0F;
}

float CUICSewControl::CModelIsPersonalStitchSelected::getValue()
{
    return m_control->isPersonalStitchSelected() ? 1.0F : 0.0F;
}

void CUICSewControl::CModelFileAction::setValue(float value)
{
    // Values outside 0 to 2 are ignored, and a fraction is cut off: 1.9 sets action 1.
    if (value >= 0.0F && value <= 2.0F)
        setFileAction(static_cast<int>(value));
}

void CUICSewControl::CModelFileAction::setFileAction(int action)
{
    if (action == m_action)
        return;
    m_action = action;
    notifyObservers();
}

void CUICSewControl::CModelTutorialIsActive::setValue(float value)
{
    // A positive value toggles instead of setting: a first 1 turns the flag on, a second 1 turns
    // it off. Zero or less turns it off in either case. Observers are told even when nothing
    // changed.
    m_active = value > 0.0F ? !m_active : false;
    notifyObservers();
}

CUICSewControl::CModelSelectedStitch::CModelSelectedStitch(CUICSewControl* control)
    : m_control(control)
{
    TCSI_ASSERT(control != nullptr);
}

CUICSewControl::CModelSelectedStitch::~CModelSelectedStitch()
{
    releaseProviders();
}

void CUICSewControl::CModelSelectedStitch::releaseProviders()
{
    if (m_textProvider != nullptr)
        m_textProvider->release();
    m_textProvider = nullptr;
    if (m_bitmapProvider != nullptr)
        m_bitmapProvider->release();
    m_bitmapProvider = nullptr;
}

void CUICSewControl::CModelSelectedStitch::setEntry(const CEntryHandle& entry)
{
    // The cached providers belong to the old entry, so they go before the observers are told; an
    // observer that asks at once gets ones built from the new entry.
    m_entry = entry;
    releaseProviders();
    notifyObservers();
}

UIF::IUIFTextProvider* CUICSewControl::CModelSelectedStitch::getTextProvider()
{
    // The provider is made on the first request and held by the model's own reference until the
    // entry changes. Without an entry the answer is null; an entry without a number gives a
    // provider with an empty text.
    if (m_textProvider == nullptr && !m_entry.isNull())
    {
        m_textProvider = new UIF::CUIFSimpleTextProvider(numberText(m_entry).c_str(), true);
        m_textProvider->addRef();
    }
    return m_textProvider;
}

UIF::IUIFBitmapProvider* CUICSewControl::CModelSelectedStitch::getBitmapProvider()
{
    if (m_bitmapProvider == nullptr && !m_entry.isNull())
    {
        const PARI::CParameterPtr thumbnail = m_entry->getProperty(PARI::TAV_THUMBNAIL);
        // Without a usable thumbnail nothing is cached and the answer is null, so the next request
        // looks at the entry again.
        if (!isDefined(thumbnail))
            return nullptr;
        const PARI::CVariant* value = thumbnail->getValue(PARI::TEMP, true);
        if (!value->isByteArray() || value->getByteArray() == nullptr)
            return nullptr;
        const BTI::CByteArray* bytes = value->getByteArray();
        m_bitmapProvider = new UIF::CUIFStreamedBitmapProvider();
        m_bitmapProvider->setTransparentColorIndex(CUICSewModelHistory::kThumbnailTransparent);
        m_bitmapProvider->loadFromStream(bytes->getData(), bytes->getSize());
        m_bitmapProvider->addRef();
    }
    return m_bitmapProvider;
}

// ---- actions, the number callback and the delayer

CUICSewControl::CActionSelectStitchCategory::CActionSelectStitchCategory(CUICSewControl* control,
                                                                         int category)
    : m_control(control), m_category(category)
{
    TCSI_ASSERT(control != nullptr);
}

void CUICSewControl::CActionSelectStitchCategory::doExecute(int)
{
    if (m_category == eHistory)
    {
        // The stored category stays: the history is an overlay over it.
        m_control->setPatternSelectionType(kTypeHistory);
        // With the overlay (4) open, the call above only stores 7 as the type to return to and
        // leaves 4 shown. The step back then takes that 7, so the history appears in the overlay's
        // place.
        if (m_control->getPatternSelectionType() == kTypeOverlay)
            m_control->setPatternSelectionType(kTypeBack);
        return;
    }
    m_control->openStitchCategory(m_category, PARI::CParameterPtr(), true);
    const int type = m_control->getPatternSelectionType();
    if (type == kTypeOverlay || type == kTypeHistory)
        m_control->setPatternSelectionType(kTypeBack);
}

CUICSewControl::CActionSelectUtilityPattern::CActionSelectUtilityPattern(CUICSewControl* control,
                                                                         int patternType)
    : m_control(control), m_patternType(patternType)
{
    TCSI_ASSERT(control != nullptr);
}

void CUICSewControl::CActionSelectUtilityPattern::doExecute(int)
{
    // The pattern type becomes a lookup key; the utility catalog is searched only when the
    // statechart takes the event, which it does in selectOrRemovePattern alone.
    m_control->selectUtilityEntry(makeKey(PARI::SEW_PATTERN_TYPE, m_patternType));
}

CUICSewControl::CSelectPatternByNumberCB::CSelectPatternByNumberCB(CUICSewControl* control)
    : m_control(control)
{
    TCSI_ASSERT(control != nullptr);
}

void CUICSewControl::CSelectPatternByNumberCB::onNumberFinished(float number)
{
    // The fraction is cut off, so 12.7 looks up pattern 12.
    m_control->selectPatternByNumber(static_cast<int>(number));
}

CUICSewControl::CDriveStartDelayer::CDriveStartDelayer(CUICSewControl* control, OMThread* thread)
    : OMReactive(thread), m_control(control)
{
    TCSI_ASSERT(control != nullptr);
    // A chart of two states: a start moves it to started, and after kLockDelayMs it returns to
    // stopped and refreshes the locked selection. A stop of the machine does not cancel the
    // time-out; refreshLockedSelection checks the lock itself.
    OMLeafState& stopped = root().leaf("CDriveStartDelayer_stopped");
    OMLeafState& started = root().leaf("CDriveStartDelayer_started");
    stopped.on<evUICSewEscape>(started);
    started.timeout(1, kLockDelayMs, [this, &stopped] {
        transitionTo(stopped, [this] { m_control->refreshLockedSelection(); });
    });
    // A start while started is not taken: the running time-out goes on.
    started.on<evUICSewEscape>([] {});
}

void CUICSewControl::CDriveStartDelayer::start()
{
    // The class is the one the control uses for its escape; in this chart it only means start. A
    // start that cannot be queued is a broken invariant.
    const bool queued = sendKept(new evUICSewEscape());
    TCSI_ASSERT(queued);
}

// ---- life cycle

CUICSewControl::CUICSewControl(OMThread* thread) : UICI::IUIReactiveAndMsgHandler(thread)
{
    // The drive state is followed only while the control is active.
    UMSI::CMsgUMSDriveState::CMsgUMSDriveStateReceiver::unregisterFromChannel();
    // The history exists from the start: the sub-application frames set its capacity before
    // the control's things are made.
    m_history = new CUICSewModelHistory(this);
    // The control's own reference, given back in terminateThings or, when that did not run, in the
    // destructor.
    m_history->addRef();
    buildSewingStates();
}

// Builds the whole chart once, from the constructor. Both modes have a resting state,
// selectPattern and selectOrRemovePattern, in which touches on the stitch catalog are taken. The
// states beside them wait for a reader, a writer, the controller or a choice among the saved
// combinations, and lead back to the resting state of their mode.
void CUICSewControl::buildSewingStates()
{
    OMOrState& started = getStartedState();
    OMOrState& singleMode = started.orState("CUICSewControl_singleMode");
    OMLeafState& selectPattern = singleMode.leaf("CUICSewControl_selectPattern");
    OMLeafState& selectFamilyPattern = singleMode.leaf("CUICSewControl_selectFamilyPattern");
    OMLeafState& savePattern = singleMode.leaf("CUICSewControl_savePattern");
    OMOrState& combiMode = started.orState("CUICSewControl_combiMode");
    OMLeafState& selectOrRemovePattern = combiMode.leaf("CUICSewControl_selectOrRemovePattern");
    OMLeafState& waitCombinationChanged = combiMode.leaf("CUICSewControl_waitCombinationChanged");
    OMLeafState& selectUtilityPattern = combiMode.leaf("CUICSewControl_selectUtilityPattern");
    OMLeafState& combiSelectFamilyPattern =
        combiMode.leaf("CUICSewControl_combiMode_selectFamilyPattern");
    OMLeafState& insertFamilyPattern = combiMode.leaf("CUICSewControl_insertFamilyPattern");
    OMOrState& loadOrOverwriteDelete = combiMode.orState("CUICSewControl_loadOrOverwriteDelete");
    OMLeafState& loadNewCombination =
        loadOrOverwriteDelete.leaf("CUICSewControl_loadNewCombination");
    OMLeafState& overwriteCombination =
        loadOrOverwriteDelete.leaf("CUICSewControl_overwriteCombination");
    OMLeafState& deleteCombination = loadOrOverwriteDelete.leaf("CUICSewControl_deleteCombination");

    // A state that needs another catalog links it while it is active.
    auto linkWhileActive = [this](OMState& state, UICUtil::CUIStorageDeviceCatalog* const* which) {
        // The address of the member is passed, not its value, because this chart is built in the
        // constructor and the catalogs are made only in createThings. The pointer is read when the
        // state is entered.
        state.onEntry([this, which] { link(*which); });
        state.onExit([this] { link(m_catalogStitches); });
    };
    auto entryFamily = [](const CEntryHandle& entry) {
        return entry.isNull() ? PARI::CParameterPtr()
                              : entry->getProperty(PARI::SEW_PATTERN_FAMILY);
    };

    started.onEntry([this, &started, &singleMode, &combiMode] {
        // The start child is chosen when the chart starts, from the last mode parameter seen, so a
        // control that starts in combination mode does not pass through single mode.
        started.setDefault(isCombinationMode() ? static_cast<OMState&>(combiMode)
                                               : static_cast<OMState&>(singleMode));
    });

    // ---- single mode
    singleMode.onEntry([this] {
        // All patterns are listed; the current pattern's category opens with it selected.
        setFilterParameter(PARI::CParameterPtr(
            new PARI::CParameter(PARI::SEW_PATTERN_IS_ALLOWED_IN_COMBINATION_MODE)));
        // The first lookup uses the entry's own object id; only when no category holds it is the
        // pattern family tried. Both pass notify as false, unlike the calls that are meant to load
        // an entry.
        if (!m_currentEntry.isNull() &&
            !selectStitchByKey(m_currentEntry->getProperty(PARI::TAV_PERSISTENT_OBJECT_ID), false))
            selectStitchByKey(m_patternFamily, false);
    });
    singleMode.on<evUICSewCombiMode>(combiMode);

    selectPattern
        .on<evUICSewSelectCatalogEntry>(
            [this](evUICSewSelectCatalogEntry& event) { resolveFamily(event.entry, false); })
        .on<evUICSewLoadCombination>([this, entryFamily](evUICSewLoadCombination& event) {
            // A load without an entry keeps the family last known, while the current entry is
            // still replaced by the empty one.
            if (!event.entry.isNull())
                m_patternFamily = entryFamily(event.entry);
            setCurrentEntry(event.entry);
            if (m_history != nullptr)
                m_history->selectEntry(m_currentEntry);
            // This call also remembers the reader for a repeat. The history entry is selected
            // before the load goes out, and its settings are applied after it.
            sendLoadNewCombination(event.reader);
            if (m_history != nullptr)
                m_history->applySelectedSettings();
            // The service pages' lists keep no entry selected: the stitch touched is loaded to
            // be sewn, not a place the list stays at.
            if (m_stitchCategory >= eSrcFeedDogBalance && m_catalogStitches != nullptr)
                m_catalogStitches->setValue(-1.0F);
        })
        .on<evUICSewSelectFamilyEntry>(selectFamilyPattern,
                                       [this](evUICSewSelectFamilyEntry& event) {
                                           // The family catalog is linked before the reader is
                                           // opened, so that the request goes to it. The target
                                           // state's entry links it once more, which link() sees
                                           // and skips.
                                           link(m_catalogPatternFamilies);
                                           openEntryReader(event.entry);
                                       })
        .on<evUICSewAddPatternToPersonalProgram>(savePattern)
        .on<evUICSewRemovePatternFromPersonalProgram>([this] { removeFromPersonalProgram(); })
        .on<evUICSewAddPatternToHistory>([this] {
            // The pending mark is cleared here and not where the event is posted, so it falls only
            // when the entry has been handed to the history.
            if (m_history != nullptr)
                m_history->addEntry(m_currentEntry);
            m_historyPending = false;
        });

    linkWhileActive(selectFamilyPattern, &m_catalogPatternFamilies);
    selectFamilyPattern
        .on<evUICSewLoadCombination>(selectPattern,
                                     [this, entryFamily](evUICSewLoadCombination& event) {
                                         m_patternFamily = entryFamily(event.entry);
                                         sendLoadNewCombination(event.reader);
                                     })
        .on<evUICSewError>(selectPattern);

    // The way through this state: enterSavePattern asks for a free name, the name event creates an
    // entry with the current entry's properties, and the writer event sends the save and leaves.
    // An error event leaves at any of these steps.
    savePattern.onEntry([this] {
        link(m_catalogPersonal);
        enterSavePattern();
    });
    savePattern.onExit([this] { link(m_catalogStitches); });
    savePattern
        .on<evUICSewUniqueEntryName>([this](evUICSewUniqueEntryName& event) {
            if (m_currentEntry.isNull())
            {
                post(new evUICSewError());
                return;
            }
            // The new entry gets a property set of its own, filled from the current entry's,
            // instead of sharing that entry's set.
            SDDI::CNodePropertySetHandle properties(new SDDI::CNodePropertySet());
            properties->assign(m_currentEntry->getProperties());
            createEntry(event.name.c_str(), properties);
        })
        .on<evUICSewSaveCombination>(
            selectPattern,
            [this](evUICSewSaveCombination& event) {
                sendToController([&] { return new MSBI::CMsgSewSaveCombination(event.writer); });
            })
        .on<evUICSewError>(selectPattern);

    // ---- combination mode
    combiMode.onEntry([this] {
        // A single-mode load is no longer what the screen shows.
        m_unansweredLoad = SDDI::CReaderHandle();
        setFilterParameter(PARI::CParameterPtr(new PARI::CParameter(
            PARI::SEW_PATTERN_IS_ALLOWED_IN_COMBINATION_MODE, new PARI::CVariant(true))));
        // -1 takes the selection off the list, since in this mode a touched entry is added to the
        // combination and is not the one current stitch.
        if (m_catalogStitches != nullptr)
            m_catalogStitches->setValue(-1.0F);
    });
    combiMode.on<evUICSewSingleMode>(singleMode, [this] {
        // When no category was chosen since the activation, the practical stitches open here and,
        // without a current entry, the first of them is loaded.
        if (!m_categoryChosen)
            selectStitchCategory(ePractical, false);
    });

    selectOrRemovePattern
        .on<evUICSewSelectCatalogEntry>(
            [this](evUICSewSelectCatalogEntry& event) { resolveFamily(event.entry, true); })
        .on<evUICSewLoadCombination>(waitCombinationChanged,
                                     [this, entryFamily](evUICSewLoadCombination& event) {
                                         // A full combination sends nothing, yet the transition
                                         // still enters the wait; the next snapshot or the
                                         // time-out leads back.
                                         if (!canAddPattern())
                                             return;
                                         m_patternFamily = entryFamily(event.entry);
                                         loadIntoCombination(event);
                                         if (m_history != nullptr)
                                             m_history->applySelectedSettings();
                                     })
        .on<evUICSewSelectUtilityEntry>(selectUtilityPattern,
                                        [this](evUICSewSelectUtilityEntry& event) {
                                            link(m_catalogUtility);
                                            // Without a key or a match the error event is posted,
                                            // so it is handled when selectUtilityPattern is
                                            // active, which has the handler that leads back. A
                                            // match opens the reader, and its load event is taken
                                            // there too.
                                            const CEntryHandle found =
                                                event.parameter.isNull()
                                                    ? CEntryHandle()
                                                    : m_catalogUtility->selectListedEntry(
                                                          event.parameter, false);
                                            if (found.isNull())
                                                post(new evUICSewError());
                                            else
                                                openEntryReader(found);
                                        })
        .on<evUICSewSelectFamilyEntry>(combiSelectFamilyPattern,
                                       [this](evUICSewSelectFamilyEntry& event) {
                                           // A family member picked by its index replaces the
                                           // selected pattern, while a family touched in the
                                           // catalog is inserted as a new one: hence two states
                                           // with the same reader step.
                                           link(m_catalogPatternFamilies);
                                           openEntryReader(event.entry);
                                       })
        .on<evUICSewInsertFamilyEntry>(insertFamilyPattern,
                                       [this](evUICSewInsertFamilyEntry& event) {
                                           link(m_catalogPatternFamilies);
                                           openEntryReader(event.entry);
                                       })
        .on<evUICSewRemovePattern>(waitCombinationChanged, [this] { removeSelectedPattern(); })
        .on<evUICSewRemoveAllPatterns>([this] { removeAllPatternsAsked(); })
        .on<evUICSewModeLoadNewCombination>(loadNewCombination)
        .on<evUICSewModeOverwriteCombination>(overwriteCombination)
        .on<evUICSewModeDeleteCombination>(deleteCombination);

    // Touches and the other combination events are dropped while the controller answers.
    waitCombinationChanged
        .timeout(kCombinationChangedTimeoutId, kCombinationChangedTimeoutMs, selectOrRemovePattern)
        .on<evUICSewCombinationChanged>(selectOrRemovePattern);

    linkWhileActive(selectUtilityPattern, &m_catalogUtility);
    selectUtilityPattern
        .on<evUICSewLoadCombination>(waitCombinationChanged,
                                     [this](evUICSewLoadCombination& event) {
                                         if (canAddPattern())
                                             loadIntoCombination(event);
                                     })
        .on<evUICSewError>(selectOrRemovePattern);

    linkWhileActive(combiSelectFamilyPattern, &m_catalogPatternFamilies);
    combiSelectFamilyPattern
        .on<evUICSewLoadCombination>(
            waitCombinationChanged,
            [this, entryFamily](evUICSewLoadCombination& event) {
                setCombiModified(true);
                m_patternFamily = entryFamily(event.entry);
                // The snapshot's value is the index of the selected pattern; without a snapshot
                // index 0 is sent.
                const int32_t selected =
                    m_snapshot != nullptr ? static_cast<int32_t>(m_snapshot->getValue()) : 0;
                sendToController([&] {
                    return new MSBI::CMsgSewLoadCombinationAndReplacePattern(event.reader,
                                                                             selected);
                });
            })
        .on<evUICSewError>(selectOrRemovePattern);

    linkWhileActive(insertFamilyPattern, &m_catalogPatternFamilies);
    insertFamilyPattern
        .on<evUICSewLoadCombination>(waitCombinationChanged,
                                     [this, entryFamily](evUICSewLoadCombination& event) {
                                         if (!canAddPattern())
                                             return;
                                         m_patternFamily = entryFamily(event.entry);
                                         loadIntoCombination(event);
                                     })
        .on<evUICSewError>(selectOrRemovePattern);

    loadOrOverwriteDelete.onEntry([this] {
        link(m_catalogMyCombination);
        // The preset follows the changed flag: 1 with unsaved changes, 0 without. Another value
        // can still be set through the model.
        if (m_modelFileAction != nullptr)
            m_modelFileAction->setFileAction(m_combiModified ? 1 : 0);
    });
    loadOrOverwriteDelete.onExit([this] { link(m_catalogStitches); });
    // Escape and error are taken by the parent, so the three file states share one way back.
    // Loading and overwriting post an escape when their message is out; deleting stays in its
    // state for the next touch.
    loadOrOverwriteDelete.on<evUICSewEscape>(selectOrRemovePattern)
        .on<evUICSewError>(selectOrRemovePattern);

    loadNewCombination
        .on<evUICSewSelectCatalogEntry>(
            [this](evUICSewSelectCatalogEntry& event) { openEntryReader(event.entry); })
        .on<evUICSewLoadCombination>([this](evUICSewLoadCombination& event) {
            // Loading replaces the whole combination, so no unsaved change is left to keep.
            setCombiModified(false);
            sendToController([&] { return new MSBI::CMsgSewLoadNewCombination(event.reader); });
            post(new evUICSewEscape());
        })
        .on<evUICSewModeOverwriteCombination>(overwriteCombination)
        .on<evUICSewModeDeleteCombination>(deleteCombination);

    overwriteCombination
        .on<evUICSewSelectCatalogEntry>(
            [this](evUICSewSelectCatalogEntry& event) { saveCombinationInto(event.entry); })
        .on<evUICSewSaveCombination>([this](evUICSewSaveCombination& event) {
            setCombiModified(false);
            sendToController([&] { return new MSBI::CMsgSewSaveCombination(event.writer); });
            post(new evUICSewEscape());
        })
        .on<evUICSewModeLoadNewCombination>(loadNewCombination)
        .on<evUICSewModeDeleteCombination>(deleteCombination);

    deleteCombination
        .on<evUICSewSelectCatalogEntry>(
            [this](evUICSewSelectCatalogEntry& event) { deleteSavedCombination(event.entry); })
        .on<evUICSewModeLoadNewCombination>(loadNewCombination)
        .on<evUICSewModeOverwriteCombination>(overwriteCombination);
}

// ---- the statechart's actions

void CUICSewControl::link(UICUtil::CUIStorageDeviceCatalog* catalog)
{
    UICUtil::CUIStorageDeviceCatalog* linked = getCatalog();
    if (linked == catalog)
        return;
    // The old catalog loses its callback before the new one gets it, so only one catalog at a time
    // reports to the control. Linking the catalog that is already linked changes nothing, and null
    // just unlinks.
    if (linked != nullptr)
        linked->setCatalogCB(nullptr);
    if (catalog != nullptr)
        catalog->setCatalogCB(this);
}

// Finds what a touched entry stands for. For an entry with a family, the family member of the
// current index is looked up and posted as a family event; without a family, an index or a
// matching member the entry itself is opened. In single mode the personal category skips the
// family step, so its entries are opened as they are.
void CUICSewControl::resolveFamily(const CEntryHandle& entry, bool combination)
{
    if (entry.isNull())
        return;
    UICUtil::CUIStorageDeviceCatalog* linked = getCatalog();
    const char* device = linked != nullptr ? linked->getDeviceName() : nullptr;
    const std::string deviceName = device != nullptr ? device : "";
    std::string& remembered = combination ? m_familyDeviceCombi : m_familyDeviceSingle;
    const PARI::CParameterPtr family = entry->getProperty(PARI::SEW_PATTERN_FAMILY);
    const bool personal = !combination && m_stitchCategory == ePersonal;
    if (!personal && isDefined(family) && isDefined(m_patternFamilyIndex) &&
        m_catalogPatternFamilies != nullptr)
    {
        // A family touched in another category than the last starts at its first member.
        const PARI::CParameterPtr index = !remembered.empty() && remembered != deviceName
                                              ? makeKey(PARI::SEW_PATTERN_FAMILY_INDEX, 0)
                                              : m_patternFamilyIndex;
        // After Practical, a family touched in Quilt takes index 0; the next one in Quilt keeps
        // the current index, because Quilt is now the remembered device. An empty name, before the
        // first family, keeps the index too. Each mode remembers its own device.
        remembered = deviceName;
        m_catalogPatternFamilies->setFilterParameter(family);
        const CEntryHandle member = m_catalogPatternFamilies->selectListedEntry(index, false);
        if (!member.isNull())
        {
            if (combination)
            {
                post(new evUICSewInsertFamilyEntry(member));
                return;
            }
            // The touched entry, not the member, becomes the current one: the load that follows in
            // selectFamilyPattern sets only the family and leaves the current entry alone.
            setCurrentEntry(entry);
            if (m_history != nullptr)
                m_history->selectEntry(m_currentEntry);
            post(new evUICSewSelectFamilyEntry(member));
            return;
        }
    }
    if (combination && isDefined(family))
        remembered = deviceName;
    openEntryReader(entry);
}

// With pattern 2 selected the result is 2; with pattern 0 selected and the insert mark before the
// first it is -1. The lower limit keeps a value of -1 with that mark from becoming -2.
int32_t CUICSewControl::getInsertPosition() const
{
    if (m_snapshot == nullptr)
        return -1;
    int32_t position = static_cast<int32_t>(m_snapshot->getValue());
    if (m_snapshot->isInsertBeforeFirst())
        --position;
    return position < -1 ? -1 : position;
}

void CUICSewControl::sendToController(const std::function<MSBI::IMsg*()>& make)
{
    // The message is built only when there is a bus to take it; findBus has traced the failure
    // otherwise. The callers' lambdas capture by reference, which holds because make is run before
    // this call returns and is not kept.
    if (MSBI::IMsgBus* bus = findBus())
        bus->sendMsg(make());
}

void CUICSewControl::sendLoadNewCombination(const SDDI::CReaderHandle& reader)
{
    // Each new load gets the full number of repeats, and repeats of an earlier one end because its
    // reader is overwritten.
    m_unansweredLoad = reader;
    m_loadRepeats = 0;
    sendToController([&] { return new MSBI::CMsgSewLoadNewCombination(reader); });
}

// The controller hears the bus only from the start of its sewing on, and the system starts it
// and the user interface in parallel: the load of Sewing's entry may reach the bus before the
// controller listens, and is then lost while the screen shows its stitch selected. Such a
// controller's first notifications show nothing loaded; the load goes out again, with the same
// reader (a reader reads its entry anew each time). Only until the controller has shown a
// pattern since the control's activation, and a bounded number of times, so that a stitch the
// controller cannot load is not asked for over and over.
void CUICSewControl::repeatLostLoad(const MSBI::CMsgSewStitchSnapShot& message)
{
    const MSBI::CSewCombinationStitchesPtr stitches = message.getStitches();
    if (!stitches.isNull() && stitches->getPatternCount() > 0)
    {
        // From here on an empty snapshot is taken as a combination that really is empty, so
        // nothing is repeated until the next activation clears the flag.
        m_controllerShowedPattern = true;
        m_unansweredLoad = SDDI::CReaderHandle();
        return;
    }
    // A repeat needs a complete message and single mode. The count runs 0, 1, 2, so with
    // kLostLoadRepeats at 2 one load goes out at most three times: once when asked for and twice
    // from here.
    if (m_controllerShowedPattern || !message.isComplete() || m_unansweredLoad.isNull() ||
        m_loadRepeats >= kLostLoadRepeats || !isIn("CUICSewControl_singleMode"))
        return;
    ++m_loadRepeats;
    const SDDI::CReaderHandle reader = m_unansweredLoad;
    sendToController([&] { return new MSBI::CMsgSewLoadNewCombination(reader); });
}

void CUICSewControl::loadIntoCombination(const evUICSewLoadCombination& event)
{
    // This method does not test for room; its callers ask canAddPattern first.
    setCombiModified(true);
    sendToController([&] {
        return new MSBI::CMsgSewLoadAndInsertCombination(event.reader, getInsertPosition());
    });
}

void CUICSewControl::getThumbnailSize(int& width, int& height)
{
    width = 0;
    height = 0;
    if (PegThing* root = UICUtil::getWindowRoot())
    {
        // With whole-number sides a root of 800 by 480 gives 600 by 53. Without a root both stay
        // 0.
        width = root->mReal.width() * 3 / 4;
        height = root->mReal.height() / 9;
    }
}

void CUICSewControl::removeSelectedPattern()
{
    if (m_snapshot == nullptr)
        return;
    const int32_t selected = static_cast<int32_t>(m_snapshot->getValue());
    const int32_t last = static_cast<int32_t>(m_snapshot->getMaximum());
    // An empty combination has nothing selected, whatever its index says.
    if (selected < 0 || selected > last)
        return;
    // last is the highest index, so 0 means that the only pattern goes and an empty combination
    // remains, which counts as unchanged. With last at 3 the combination is marked as changed.
    setCombiModified(last != 0);
    m_snapshot->removePattern(selected);
}

void CUICSewControl::removeAllPatternsAsked()
{
    if (m_snapshot == nullptr)
        return;
    int width = 0;
    int height = 0;
    getThumbnailSize(width, height);
    PARI::CParameterPtr thumbnail;
    // The user is shown a picture of what would be lost before agreeing. The box gives its answer
    // as the return value, so this step of the statechart ends only after the answer.
    m_snapshot->renderThumbnail(thumbnail, width, height, true, true);
    if (UICUtil::IUIWinMsgBox::showMessageBox(kThumbnailBox, nullptr, thumbnail) !=
        UICUtil::IUIWinMsgBox::kConfirmed)
        return;
    setCombiModified(false);
    // -1 asks for all patterns, where removeSelectedPattern passes an index.
    m_snapshot->removePattern(-1);
}

void CUICSewControl::removeFromPersonalProgram()
{
    if (m_catalogPersonal == nullptr)
        return;
    // The personal catalog is linked for the deletion only, and the stitch catalog again at the
    // end, because the state stays selectPattern and takes its touches from there.
    link(m_catalogPersonal);
    // Without a node at the personal listing's selection the current entry's name decides; with
    // neither nothing is deleted.
    const UICUtil::CUIStorageDeviceCatalog::CNodeHandle selected =
        m_catalogPersonal->getNodeAt(static_cast<int>(m_catalogPersonal->getValue()));
    if (!selected.isNull())
        deleteEntry(selected->getName().c_str());
    else if (!m_currentEntry.isNull())
        deleteEntry(m_currentEntry->getName().c_str());
    link(m_catalogStitches);
}

void CUICSewControl::enterSavePattern()
{
    if (m_currentEntry.isNull())
    {
        // The event is posted because this runs in the entry of savePattern; once that state is
        // active it takes the error and returns to selectPattern.
        post(new evUICSewError());
        return;
    }
    // The listing's maximum is its highest index: 99 means 100 entries pass the filter.
    if (m_catalogPersonal != nullptr &&
        m_catalogPersonal->getMaximum() >= static_cast<float>(kMaxPersonalEntries - 1))
    {
        if (MSBI::IMsgBus* bus = findBus())
            bus->sendMsg(new MSBI::CMsgUIMessageBox(kPersonalFull, kNoFreeSpacePicture));
        post(new evUICSewError());
        return;
    }
    makeUniqueEntryName();
}

// Each way out that saves nothing posts an escape, which leads back to selectOrRemovePattern. The
// way that saves goes on through overwriteEntry, and the writer event then sends the save message
// and posts the escape.
void CUICSewControl::saveCombinationInto(const CEntryHandle& entry)
{
    if (entry.isNull())
    {
        post(new evUICSewEscape());
        return;
    }
    const PARI::CParameterPtr readOnly = entry->getProperty(PARI::TAV_CATALOG_IS_READ_ONLY);
    if (isDefined(readOnly))
    {
        UICUtil::CUIStorageDeviceCatalog* linked = getCatalog();
        if (linked != nullptr && linked->getFreeSpaceModel() != nullptr &&
            linked->getFreeSpaceModel()->isSelected())
        {
            if (MSBI::IMsgBus* bus = findBus())
                bus->sendMsg(new MSBI::CMsgUIMessageBox(kNoFreeSpace, kNoFreeSpacePicture));
            post(new evUICSewEscape());
            return;
        }
        if (readOnly->getValue(PARI::TEMP, true)->getBool())
        {
            UICUtil::IUIWinMsgBox::showMessageBox(kTextBox, kReadOnlyCombination,
                                                  PARI::CParameterHandle());
            post(new evUICSewEscape());
            return;
        }
    }
    // A slot that holds a combination is overwritten only when the user agrees.
    const PARI::CParameterPtr existing = entry->getProperty(PARI::TAV_THUMBNAIL);
    if (isDefined(existing) &&
        UICUtil::IUIWinMsgBox::showMessageBox(kThumbnailBox, entry->getName().c_str(), existing) !=
            UICUtil::IUIWinMsgBox::kConfirmed)
    {
        post(new evUICSewEscape());
        return;
    }
    PARI::CParameterPtr thumbnail;
    // A maximum below 0 is an empty combination, for which there is nothing to draw. Whenever no
    // picture results, the slot is written with a thumbnail parameter that has no value.
    if (m_snapshot != nullptr && m_snapshot->getMaximum() >= 0.0F)
    {
        int width = 0;
        int height = 0;
        getThumbnailSize(width, height);
        m_snapshot->renderThumbnail(thumbnail, width, height, true, true);
    }
    if (thumbnail.isNull())
        thumbnail = PARI::CParameterPtr(new PARI::CParameter(PARI::TAV_THUMBNAIL));
    SDDI::CNodePropertySetHandle properties(new SDDI::CNodePropertySet());
    properties->addParameter(thumbnail);
    if (getCatalog() == nullptr)
    {
        post(new evUICSewEscape());
        return;
    }
    overwriteEntry(entry, properties);
}

// Empties a slot instead of removing it: the entry is changed to carry a thumbnail parameter
// without a value. A defined thumbnail is the sign of a filled slot, here and in
// saveCombinationInto, so only such a slot brings up the question.
void CUICSewControl::deleteSavedCombination(const CEntryHandle& entry)
{
    if (!entry.isNull())
    {
        const PARI::CParameterPtr thumbnail = entry->getProperty(PARI::TAV_THUMBNAIL);
        const bool agreed =
            !isDefined(thumbnail) ||
            UICUtil::IUIWinMsgBox::showMessageBox(kThumbnailBox, entry->getName().c_str(),
                                                  thumbnail) == UICUtil::IUIWinMsgBox::kConfirmed;
        if (agreed)
        {
            SDDI::CNodePropertySetHandle properties(new SDDI::CNodePropertySet());
            properties->addParameter(
                PARI::CParameterPtr(new PARI::CParameter(PARI::TAV_THUMBNAIL)));
            changeEntry(entry, properties, true);
        }
    }
    // The selection is taken off after a refusal too, so no slot stays marked.
    if (UICUtil::CUIStorageDeviceCatalog* linked = getCatalog())
        linked->setValue(-1.0F);
}

CUICSewControl::~CUICSewControl()
{
    // terminateThings nulls these pointers after releasing them, so the destructor gives back only
    // what is left when that did not run, such as the history of a control whose things were never
    // made.
    if (m_history != nullptr)
        m_history->release();
    for (UIF::CUIFModel* model : std::initializer_list<UIF::CUIFModel*>{
             m_modelFileAction, m_modelIsCombiModified, m_modelIsPersonalStitchSelected,
             m_modelPatternSelectionType, m_modelSelectedStitch, m_modelStitchCategory,
             m_modelTutorialIsActive})
        if (model != nullptr)
            model->release();
    delete m_numberCB;
}

bool CUICSewControl::setThread(OMThread* thread)
{
    // Only a real thread is passed to the message receiver; the base class gets a null as well.
    if (thread)
        MSGI::IMsgReceiverThread::setThread(thread);
    return UICI::IUIReactiveAndMsgHandler::setThread(thread);
}

bool CUICSewControl::createThings()
{
    auto addCatalog = [this](UICUtil::CUIStorageDeviceCatalog*& catalog) {
        catalog = new UICUtil::CUIStorageDeviceCatalog();
        // The container takes the catalog over and ends it with the other children; the member is
        // a borrowed pointer.
        getContainer()->add(static_cast<UICI::IUIBehavior*>(catalog));
    };
    addCatalog(m_catalogStitches);
    m_catalogStitches->setFolderTextProperty(PARI::SEW_COMBINATION_NUMBER);
    addCatalog(m_catalogPersonal);
    addCatalog(m_catalogMyCombination);
    addCatalog(m_catalogPatternFamilies);
    addCatalog(m_catalogUtility);
    m_snapshot = new CUICSewStitchSnapshotCombination(nullptr);
    getContainer()->add(static_cast<UICI::IUIBehavior*>(m_snapshot));
    auto hold = [](auto* model) {
        // The models held this way are not children of the container: each has one reference of
        // the control's, which terminateThings gives back.
        model->addRef();
        return model;
    };
    m_modelPatternSelectionType = hold(new CModelPatternSelectionType(this));
    m_modelStitchCategory = hold(new CModelStitchCategory(this));
    m_modelIsCombiModified = hold(new CModelIsCombiModified(this));
    m_modelIsPersonalStitchSelected = hold(new CModelIsPersonalStitchSelected(this));
    m_modelFileAction = hold(new CModelFileAction(this));
    m_modelText = new UICUtil::CUIModelText();
    getContainer()->add(m_modelText);
    m_numberCB = new CSelectPatternByNumberCB(this);
    m_modelSelectedStitch = hold(new CModelSelectedStitch(this));
    m_modelTutorialIsActive = hold(new CModelTutorialIsActive(this));
    // The children are created here, so each add has to stand above this line.
    return getContainer()->createThings();
}

void CUICSewControl::startThings()
{
    UICI::IUIReactiveAndMsgHandler::startThings();
    m_catalogPersonal->setSortMode(PARI::SEW_COMBINATION_NUMBER, true);
    // A program is shown by the name its header renames (SEW_PATTERN_ID), so that a rename is
    // seen in the program list and the header at once.
    m_catalogPersonal->setFolderTextProperty(PARI::SEW_PATTERN_ID);
    // This catalog and the three below acquire their device once, here; m_catalogStitches gets a
    // device with each category that has one.
    m_catalogPersonal->acquireDevice("Personal", PARI::CParameterPtr(), true);
    m_catalogMyCombination->setSortMode(PARI::TAV_CATALOG_NODE_INDEX, true);
    m_catalogMyCombination->setFolderTextProperty(PARI::TAV_CATALOG_NODE_INDEX);
    m_catalogMyCombination->acquireDevice("MyCombination", PARI::CParameterPtr(), true);
    m_catalogPatternFamilies->acquireDevice("PatternFamilies", PARI::CParameterPtr(), true);
    m_catalogUtility->acquireDevice("Utility", PARI::CParameterPtr(), true);
}

void CUICSewControl::terminateThings()
{
    m_unansweredLoad = SDDI::CReaderHandle();
    // The callback is taken off first, because the catalogs end as children in the base call below
    // and must not report to a control that is letting its models go.
    if (getCatalog() != nullptr)
        getCatalog()->setCatalogCB(nullptr);
    auto drop = [](auto*& model) {
        if (model != nullptr)
            model->release();
        model = nullptr;
    };
    drop(m_modelFileAction);
    drop(m_modelIsCombiModified);
    drop(m_modelIsPersonalStitchSelected);
    drop(m_modelPatternSelectionType);
    drop(m_modelSelectedStitch);
    drop(m_modelStitchCategory);
    drop(m_modelTutorialIsActive);
    // The history is made in the constructor and not in createThings, so it stays null from here
    // on; the methods that use it check for that.
    drop(m_history);
    delete m_numberCB;
    m_numberCB = nullptr;
    // The delayer is ended here because its time-out calls back into the control.
    if (m_driveStartDelayer != nullptr)
        m_driveStartDelayer->terminate();
    m_driveStartDelayer = nullptr;
    UICI::IUIReactiveAndMsgHandler::terminateThings();
}

void CUICSewControl::activate(UICI::CUIConfirmationPtr handle)
{
    // Cleared before the subscription, so that repeatLostLoad judges the first snapshot of this
    // activation afresh.
    m_controllerShowedPattern = false;
    setSubscription(MSBI::CMsgSewStitchSnapShot::ID, true);
    UMSI::CMsgUMSDriveState::CMsgUMSDriveStateReceiver::registerAtChannel();
    for (int id :
         {PARI::SEW_COMBINATION_ID, PARI::SEW_MODE_IS_COMBINATION, PARI::SEW_PATTERN_FAMILY,
          PARI::SEW_PATTERN_FAMILY_INDEX, PARI::TAV_UPPER_FEED_IS_ACTIVATED})
        PARI::CMsgPARParameterChanged::CMsgPARParameterChangedReceiver::subscribe(id, true);
    // The last known value is applied directly, so the filter is right even if the parameter does
    // not change again.
    const PARI::CParameterPtr upperFeed =
        PARI::CMsgPARParameterChanged::getLastParameter(PARI::TAV_UPPER_FEED_IS_ACTIVATED);
    if (!upperFeed.isNull())
        applyUpperFeedFilter(upperFeed);
    for (int id : {PARI::SEW_PATTERN_FAMILY_INDEX, PARI::SEW_PATTERN_MIRROR_HORIZONTAL,
                   PARI::SEW_PATTERN_MIRROR_VERTICAL, PARI::SEW_COMBINATION_MIRROR_HORIZONTAL,
                   PARI::SEW_CHANGE_PATTERN_OFFSET_X, PARI::SEW_CHANGE_PATTERN_OFFSET_Y})
        PARI::CMsgPARChangeParameter::CMsgPARChangeParameterReceiver::subscribe(id, true);
    // The history's parameters are subscribed as well: a change of one makes the current stitch
    // due for the history again.
    const PARI::CParameterIdSet& ids = CUICSewModelHistory::getHistoryParameterIds();
    PARI::CParameterIdSet::Iterator it;
    ids.begin(it);
    while (ids.findNext(it))
        PARI::CMsgPARChangeParameter::CMsgPARChangeParameterReceiver::subscribe(ids.next(it), true);
    if (m_catalogStitches != nullptr)
        m_catalogStitches->setCatalogCB(this);
    if (m_modelText != nullptr)
        m_modelText->addTextCB(m_numberCB);
    // The children are initialised last, when the callback and the subscriptions stand.
    getContainer()->initialize(handle);
}

void CUICSewControl::deactivate(UICI::CUIConfirmationPtr handle)
{
    UMSI::CMsgUMSDriveState::CMsgUMSDriveStateReceiver::unregisterFromChannel();
    PARI::CMsgPARParameterChanged::CMsgPARParameterChangedReceiver::subscribeAll(false);
    PARI::CMsgPARChangeParameter::CMsgPARChangeParameterReceiver::subscribeAll(false);
    // The current entry, the category and the chosen mark are forgotten, so in single mode the
    // next selectStitchCategory opens its category again and asks for the first entry.
    m_currentEntry = CEntryHandle();
    m_unansweredLoad = SDDI::CReaderHandle();
    m_categoryChosen = false;
    m_stitchCategory = eNone;
    if (m_catalogStitches != nullptr && m_catalogStitches->getCatalogCB() == this)
        m_catalogStitches->setCatalogCB(nullptr);
    if (m_modelText != nullptr)
        m_modelText->removeTextCB(m_numberCB);
    getContainer()->deInitialize(handle);
}

// ---- services

bool CUICSewControl::isLinkedToStitches() const
{
    return m_catalogStitches != nullptr && getCatalog() == m_catalogStitches;
}

void CUICSewControl::openStitchCategory(int category, const PARI::CParameterPtr& key, bool notify)
{
    // While another catalog is linked, as in savePattern or the file states, the call is ignored
    // and neither the stored category nor the device changes.
    if (!isLinkedToStitches())
        return;
    m_stitchCategory = category;
    // The sort is set back for each category, so the number sort of the personal stitches does not
    // stay when another one opens; only ePersonal and eMyCombination set one again below.
    m_catalogStitches->setSortMode(PARI::TAV_CATALOG_NODE_INDEX, true);
    m_catalogStitches->setSortMode(kNoSort, true);
    if (category == ePersonal)
        m_catalogStitches->setSortMode(PARI::SEW_COMBINATION_NUMBER, true);
    else if (category == eMyCombination)
        m_catalogStitches->setSortMode(PARI::TAV_CATALOG_NODE_INDEX, true);
    // A category without a device leaves the catalog on the device it has; the stored category
    // changes and the observers are told all the same.
    if (const char* device = getCategoryDevice(category))
        m_catalogStitches->acquireDevice(device, key, notify);
    if (m_modelStitchCategory != nullptr)
        m_modelStitchCategory->notifyObservers();
}

void CUICSewControl::selectStitchCategory(int category, bool force)
{
    // Choosing the same category again is ignored, even with force.
    if (m_categoryChosen && category == m_stitchCategory)
        return;
    // The mark is set even when nothing opens below: in single mode with a current entry and
    // without force the choice is only noted.
    m_categoryChosen = true;
    if (isCombinationMode())
    {
        // In combination mode a category is opened only when none is stored yet, and without a key
        // or notification, since a loaded entry would be added to the combination.
        if (m_stitchCategory == eNone)
            openStitchCategory(category, PARI::CParameterPtr(), false);
    }
    else if (m_currentEntry.isNull() || force)
    {
        // The first entry of the category is selected and loaded.
        openStitchCategory(category, makeKey(PARI::TAV_CATALOG_NODE_INDEX, 1), true);
    }
}

int CUICSewControl::findCategoryOfKey(const PARI::CParameterPtr& key,
                                      std::initializer_list<int> categories)
{
    // Each device is searched from its root in turn, and the first hit ends the search, so the
    // order of the list is the order of preference. eNone is the answer when none of them has the
    // key.
    for (int category : categories)
    {
        SDDI::CSynchronousStorageDeviceCatalog catalog(getCategoryDevice(category));
        if (!catalog.findEntryByProperty(catalog.getRootFolder(), key).isNull())
            return category;
    }
    return eNone;
}

bool CUICSewControl::selectPatternByNumber(int number)
{
    const PARI::CParameterPtr key = makeKey(PARI::SEW_COMBINATION_NUMBER, number);
    // A number found in both Practical and Quilt opens Practical.
    const int category = findCategoryOfKey(key, {ePractical, eButtonhole, eQuilt, eDecorative});
    if (category != eNone)
    {
        openStitchCategory(category, key, true);
        if (m_modelText != nullptr)
            m_modelText->setText("");
        return true;
    }
    if (m_modelText != nullptr)
    {
        // The message stands in the number field itself, so it is marked to vanish with the next
        // input instead of being added to.
        m_modelText->setText(kUnknownNumber);
        m_modelText->setClearOnNextInput();
    }
    return false;
}

bool CUICSewControl::selectStitchByKey(const PARI::CParameterPtr& key, bool notify)
{
    if (key.isNull())
        return false;
    // The personal stitches are looked up in the listing the control already holds and not by
    // opening the device, and the alphabets are searched only when everything before them has
    // failed.
    int category = findCategoryOfKey(key, {ePractical, eButtonhole, eQuilt, eDecorative});
    if (category == eNone && !findEntryByProperty(m_catalogPersonal, key).isNull())
        category = ePersonal;
    if (category == eNone)
        category = findCategoryOfKey(key, {eSewAlphabets});
    if (category == eNone)
        return false;
    openStitchCategory(category, key, notify);
    return true;
}

CUICSewControl::CEntryHandle
CUICSewControl::findEntryByProperty(UICUtil::CUIStorageDeviceCatalog* catalog,
                                    const PARI::CParameterPtr& key)
{
    if (catalog == nullptr || key.isNull())
        return {};
    UICUtil::CUIStorageDeviceCatalog::CCheckCatalogNodeType check;
    // The maximum is the highest index, so one is added for the count; a maximum of -1 gives no
    // step at all.
    const int count = static_cast<int>(catalog->getMaximum()) + 1;
    for (int index = 0; index < count; ++index)
    {
        const UICUtil::CUIStorageDeviceCatalog::CNodeHandle node = catalog->getNodeAt(index);
        if (node.isNull())
            continue;
        const PARI::CParameterPtr property = node->getProperty(key->getId());
        if (!property.isNull() && property->isEqual(key.get()))
        {
            // A folder may carry the same property; it gives a null entry here and the search goes
            // on.
            const CEntryHandle entry = check.asEntry(node);
            if (!entry.isNull())
                return entry;
        }
    }
    return {};
}

int CUICSewControl::getPatternSelectionType() const
{
    return m_selectionEnabled ? m_patternSelectionType : kTypeLocked;
}

// A plain type is shown at once, back (0) returns to the remembered type, and the overlay (4)
// remembers the shown type and covers it; a second 4 counts as back. While the overlay or the
// history is shown, another list type is only remembered. Starting from 1, the calls 4, 3 and 0
// show 4, still 4, and then 3. Observers are told only when the shown type changes.
void CUICSewControl::setPatternSelectionType(int type)
{
    if (type == kTypeOverlay && m_patternSelectionType == kTypeOverlay)
        type = kTypeBack;
    if (type == m_patternSelectionType)
        return;
    if (type == kTypeBack)
    {
        type = m_previousSelectionType;
    }
    else if (m_patternSelectionType == kTypeOverlay)
    {
        m_previousSelectionType = type;
        return;
    }
    else if (type == kTypeOverlay)
    {
        m_previousSelectionType = m_patternSelectionType;
    }
    else if (m_patternSelectionType == kTypeHistory)
    {
        m_previousSelectionType = type;
        return;
    }
    m_patternSelectionType = type;
    if (m_modelPatternSelectionType != nullptr)
        m_modelPatternSelectionType->notifyObservers();
}

bool CUICSewControl::isCombinationMode() const
{
    bool combination = false;
    // The mode is read from the last parameter message on each call and not stored, so it can
    // already have changed while the mode event still waits in the statechart's queue. Without a
    // value it counts as single mode.
    const PARI::CParameterPtr mode =
        PARI::CMsgPARParameterChanged::getLastParameter(PARI::SEW_MODE_IS_COMBINATION);
    if (isDefined(mode))
        combination = mode->getValue(PARI::TEMP, true)->getBool();
    return combination;
}

bool CUICSewControl::isPersonalStitchSelected()
{
    if (m_currentEntry.isNull() || m_catalogPersonal == nullptr)
        return false;
    // The test is whether the personal listing holds the current entry's persistent object id; an
    // entry without one counts as not personal.
    const PARI::CParameterPtr objectId =
        m_currentEntry->getProperty(PARI::TAV_PERSISTENT_OBJECT_ID);
    if (objectId.isNull())
        return false;
    return !m_catalogPersonal->selectListedEntry(objectId, false).isNull();
}

void CUICSewControl::setCombiModified(bool modified)
{
    if (modified == m_combiModified)
        return;
    m_combiModified = modified;
    if (m_modelIsCombiModified != nullptr)
        m_modelIsCombiModified->notifyObservers();
    // A change presets the file action to 1; clearing the flag leaves the action as it is.
    if (modified && m_modelFileAction != nullptr)
        m_modelFileAction->setFileAction(1);
}

bool CUICSewControl::canAddPattern()
{
    if (m_snapshot == nullptr)
        return true;
    // The maximum is the highest index: with a limit of 10, an index of 8 still leaves room for
    // the tenth pattern and 9 leaves none.
    return m_snapshot->getMaximum() < static_cast<float>(m_maxCombinationPatterns - 1);
}

void CUICSewControl::setFilterParameter(const PARI::CParameterPtr& parameter)
{
    // The three lists share the filter, so that a stitch hidden in the catalog does not turn up in
    // the history.
    if (m_catalogStitches != nullptr)
        m_catalogStitches->setFilterParameters(parameter);
    if (m_catalogPersonal != nullptr)
        m_catalogPersonal->setFilterParameters(parameter);
    if (m_history != nullptr)
        m_history->setFilter(parameter);
}

void CUICSewControl::applyUpperFeedFilter(const PARI::CParameterPtr& upperFeed)
{
    // An undefined parameter counts as not active. When active, the lists are filtered for a
    // sideway-motion property of false; otherwise the parameter goes out without a value, which
    // lifts that filter.
    const bool active = isDefined(upperFeed) && upperFeed->getValue(PARI::TEMP, true)->getBool();
    if (active)
        setFilterParameter(PARI::CParameterPtr(
            new PARI::CParameter(PARI::SEW_PATTERN_HAS_SIDEWAY_MOTION, new PARI::CVariant(false))));
    else
        setFilterParameter(
            PARI::CParameterPtr(new PARI::CParameter(PARI::SEW_PATTERN_HAS_SIDEWAY_MOTION)));
}

void CUICSewControl::setMaxHistoryItems(int count)
{
    if (m_history != nullptr)
        m_history->setCapacity(count);
}

void CUICSewControl::refreshLockedSelection()
{
    // Only a lock that still holds is reported. If the machine stopped within the delay, the
    // selection is enabled again and the observers have been told already.
    if (!m_selectionEnabled && m_modelPatternSelectionType != nullptr)
        m_modelPatternSelectionType->notifyObservers();
}

CUICSewControl::CActionSelectStitchCategory*
CUICSewControl::createSelectStitchCategoryAction(int category)
{
    // The control keeps no pointer to the new action, while the action keeps one to the control,
    // which must outlive it.
    return new CActionSelectStitchCategory(this, category);
}

CUICSewControl::CActionSelectUtilityPattern*
CUICSewControl::createSelectUtilityPatternAction(int patternType)
{
    return new CActionSelectUtilityPattern(this, patternType);
}

void CUICSewControl::setCurrentEntry(const CEntryHandle& entry)
{
    m_currentEntry = entry;
    // A new entry is due for the history; it is added once the drive next reports state 0 in
    // single mode.
    m_historyPending = true;
    if (m_modelSelectedStitch != nullptr)
        m_modelSelectedStitch->setEntry(entry);
}

// This and the requests below are only posted, so they take effect when the statechart reaches
// them and are dropped in states without a handler. An escape counts only in the three file
// states.
void CUICSewControl::escape()
{
    post(new evUICSewEscape());
}

void CUICSewControl::modeDeleteCombination()
{
    post(new evUICSewModeDeleteCombination());
}

void CUICSewControl::modeLoadNewCombination()
{
    post(new evUICSewModeLoadNewCombination());
}

void CUICSewControl::modeOverwriteCombination()
{
    post(new evUICSewModeOverwriteCombination());
}

void CUICSewControl::removeAllPatterns()
{
    post(new evUICSewRemoveAllPatterns());
}

void CUICSewControl::removePattern()
{
    post(new evUICSewRemovePattern());
}

void CUICSewControl::removePatternFromPersonalProgram()
{
    post(new evUICSewRemovePatternFromPersonalProgram());
}

void CUICSewControl::addPatternToHistory()
{
    post(new evUICSewAddPatternToHistory());
}

void CUICSewControl::selectUtilityEntry(const PARI::CParameterPtr& parameter)
{
    PARI::CParameterPtr copy;
    // The event is handled later, so it gets a copy that the caller cannot change meanwhile. A
    // null parameter goes on as null and ends in the error event.
    if (!parameter.isNull())
        copy = PARI::CParameterPtr(PARI::CParameter::clone(parameter.get()));
    post(new evUICSewSelectUtilityEntry(copy));
}

void CUICSewControl::addPatternToPersonalProgram()
{
    UICUtil::CUIStorageDeviceCatalog* linked = getCatalog();
    // A selected free-space model is taken as no space left. The message box is asked for over the
    // bus, so this call does not wait for the user as showMessageBox does.
    if (linked != nullptr && linked->getFreeSpaceModel() != nullptr &&
        linked->getFreeSpaceModel()->isSelected())
    {
        if (MSBI::IMsgBus* bus = findBus())
            bus->sendMsg(new MSBI::CMsgUIMessageBox(kNoFreeSpace, kNoFreeSpacePicture));
        return;
    }
    post(new evUICSewAddPatternToPersonalProgram());
}

MSBI::IMsgBus* CUICSewControl::findBus()
{
    // Looked up on each call; a missing manager and a missing bus both give null, which the
    // callers have to check.
    MSBI::IMsgBusMGR* manager = MSBI::IMsgBusMGR::getInstance();
    MSBI::IMsgBus* bus = manager != nullptr ? manager->getMsgBus() : nullptr;
    if (bus == nullptr)
        traceError("CUICSewControl: no message bus; a message for the bus is not sent");
    return bus;
}

// ---- the catalog callback

void CUICSewControl::visitEntry(const PCC::CCatalogEntryConstHandle& entry)
{
    // What a touched entry is used for is left to the active state: it is loaded, added,
    // overwritten or deleted there.
    post(new evUICSewSelectCatalogEntry(PCC::writable(entry)));
}

void CUICSewControl::visitFolder(const PCC::CCatalogFolderConstHandle& folder)
{
    const CFolderHandle writable = PCC::writable(folder);
    if (UICUtil::CUIStorageDeviceCatalog* linked = getCatalog())
        linked->openFolder(writable);
    // In the personal category both catalogs show the same device, so the folder is opened in
    // both; removeFromPersonalProgram takes its selection from m_catalogPersonal.
    if (m_stitchCategory == ePersonal && m_catalogPersonal != nullptr)
        m_catalogPersonal->openFolder(writable);
}

void CUICSewControl::onCatalogError()
{
    // Brings a waiting state back to its resting state; states without an error handler drop it.
    post(new evUICSewError());
}

void CUICSewControl::onCatalogSuccess()
{
    post(new evUICSewSuccess());
}

// The lock is checked when the reader arrives, as the machine may have started since the touch.
// The error event lets a state that waits for the reader return.
void CUICSewControl::onReaderOpened(const SDDI::CReaderHandle& reader, const CEntryHandle& entry)
{
    // No pattern is loaded while the machine runs.
    if (m_selectionEnabled)
        post(new evUICSewLoadCombination(reader, entry));
    else
        post(new evUICSewError());
}

void CUICSewControl::onWriterOpened(const SDDI::CWriterHandle& writer, const CEntryHandle& entry)
{
    post(new evUICSewSaveCombination(writer, entry));
}

bool CUICSewControl::acceptFolder(const CFolderHandle&)
{
    return true;
}

void CUICSewControl::onUniqueEntryName(const std::string& name)
{
    post(new evUICSewUniqueEntryName(name));
}

void CUICSewControl::onFolderChanged(const CFolderHandle& folder)
{
    if (!isLinkedToStitches())
        return;
    // The tests have an order: a folder with subfolders is type 2 even among the alphabets, then
    // the alphabet category gives 3, then two folder names, compared without regard to case, give
    // 6. What is left is the plain list, 1.
    int type = 1;
    if (!folder.isNull() &&
        UICUtil::CUIStorageDeviceCatalog::CCheckCatalogNodeType::hasSubFolders(folder))
        type = kTypeFolders;
    else if (m_stitchCategory == eSewAlphabets)
        type = kTypeAlphabet;
    else if (!folder.isNull() &&
             (strcasecmp(folder->getName().c_str(), "23_BannerStitches") == 0 ||
              strcasecmp(folder->getName().c_str(), "23_BannerStitches large") == 0))
        type = kTypeBanner;
    setPatternSelectionType(type);
    if (isCombinationMode() || m_currentEntry.isNull())
        return;
    // In single mode the current stitch is looked for in the newly opened folder, by its object id
    // or else by its family. The second result is dropped, as without a match there is nothing
    // more to try.
    const PARI::CParameterPtr objectId =
        m_currentEntry->getProperty(PARI::TAV_PERSISTENT_OBJECT_ID);
    if (!objectId.isNull() && !m_catalogStitches->selectListedEntry(objectId, false).isNull())
        return;
    if (!m_patternFamily.isNull())
        static_cast<void>(m_catalogStitches->selectListedEntry(m_patternFamily, false));
}

// ---- the receivers and the bus

void CUICSewControl::receive(const PARI::CMsgPARParameterChanged& message)
{
    const PARI::CParameterPtr parameter = message.getParameter();
    if (parameter.isNull())
        return;
    switch (parameter->getId())
    {
    case PARI::SEW_MODE_IS_COMBINATION:
        // A mode parameter without a value posts nothing, so the chart stays in its mode.
        if (isDefined(parameter))
        {
            if (parameter->getValue(PARI::TEMP, true)->getBool())
                post(new evUICSewCombiMode());
            else
                post(new evUICSewSingleMode());
        }
        break;
    case PARI::SEW_PATTERN_FAMILY:
        m_patternFamily = parameter;
        break;
    case PARI::SEW_PATTERN_FAMILY_INDEX:
        m_patternFamilyIndex = parameter;
        break;
    case PARI::TAV_UPPER_FEED_IS_ACTIVATED:
        applyUpperFeedFilter(parameter);
        break;
    case PARI::SEW_COMBINATION_ID:
        if (!isCombinationMode() && isDefined(parameter) &&
            m_modelIsPersonalStitchSelected != nullptr)
            m_modelIsPersonalStitchSelected->notifyObservers();
        break;
    default:
        break;
    }
}

void CUICSewControl::receive(const PARI::CMsgPARChangeParameter& message)
{
    const PARI::CParameterPtr parameter = message.getParameter();
    if (parameter.isNull())
        return;
    const int id = parameter->getId();
    if (id == PARI::SEW_PATTERN_FAMILY_INDEX && isDefined(parameter) &&
        m_catalogPatternFamilies != nullptr)
    {
        // The family listing shows the members of the current family.
        m_catalogPatternFamilies->setFilterParameter(m_patternFamily);
        const CEntryHandle entry = m_catalogPatternFamilies->selectListedEntry(parameter, false);
        // The index is taken over only when the family has a member for it; otherwise the old
        // index and the loaded stitch stay.
        if (!entry.isNull())
        {
            m_patternFamilyIndex = parameter;
            post(new evUICSewSelectFamilyEntry(entry));
        }
    }
    // Mirroring and offsets change the combination without a load or a removal, so the changed
    // flag has to be set from here.
    if ((id == PARI::SEW_COMBINATION_MIRROR_HORIZONTAL ||
         id == PARI::SEW_PATTERN_MIRROR_HORIZONTAL || id == PARI::SEW_PATTERN_MIRROR_VERTICAL ||
         id == PARI::SEW_CHANGE_PATTERN_OFFSET_X || id == PARI::SEW_CHANGE_PATTERN_OFFSET_Y) &&
        isCombinationMode())
        setCombiModified(true);
    // The mark is set here and not cleared, so a later parameter that is not the history's does
    // not undo it.
    if (!m_historyPending)
        m_historyPending = CUICSewModelHistory::isHistoryParameter(id);
}

void CUICSewControl::receive(const USSI::CMsgUSSSet& message)
{
    // The family and utility catalogs are not disabled; a reader opened from them is still turned
    // away in onReaderOpened.
    UICUtil::CUIStorageDeviceCatalog* locked[] = {m_catalogStitches, m_catalogMyCombination,
                                                  m_catalogPersonal};
    if (message.getActivate())
    {
        m_selectionEnabled = false;
        for (UICUtil::CUIStorageDeviceCatalog* catalog : locked)
            if (catalog != nullptr)
                catalog->setEnabled(false);
        if (m_driveStartDelayer == nullptr)
        {
            // Made on the first start and used again for later ones. It runs on the control's own
            // thread, so its time-out does not cut into the control's event handling.
            m_driveStartDelayer = new CDriveStartDelayer(this, OMReactive::getThread());
            m_driveStartDelayer->startBehavior();
        }
        // The selection type's observers are told of the lock only after the delay; on a stop they
        // are told at once.
        m_driveStartDelayer->start();
    }
    else
    {
        m_selectionEnabled = true;
        for (UICUtil::CUIStorageDeviceCatalog* catalog : locked)
            if (catalog != nullptr)
                catalog->setEnabled(true);
        if (m_modelPatternSelectionType != nullptr)
            m_modelPatternSelectionType->notifyObservers();
    }
    // Told at once in both cases, because this model's isEnabled depends on the lock.
    if (m_modelStitchCategory != nullptr)
        m_modelStitchCategory->notifyObservers();
}

void CUICSewControl::receive(const UMSI::CMsgUMSDriveState& message)
{
    // The call only posts. In combination mode no state takes the event, so the mark stays and the
    // next report of state 0 posts it again.
    if (message.getState() == 0 && m_historyPending)
        addPatternToHistory();
}

bool CUICSewControl::takeEvent(OMEvent& event)
{
    // The observer sees the event before the statechart does, and so also sees events that no
    // state handles.
    if (m_eventObserver)
        m_eventObserver(event);
    return UICI::IUIReactiveAndMsgHandler::takeEvent(event);
}

void CUICSewControl::handle(MSBI::CMsgSewStitchSnapShot& message)
{
    // The repeat check looks at the mode the chart is in now, before the event below is handled;
    // that event then ends a wait in combination mode.
    repeatLostLoad(message);
    post(new evUICSewCombinationChanged());
}

} // namespace UICSew

/*
 * Sewn stitches are kept as reference-counted items, the newest at index 0. addEntry captures the
 * settings from the last published parameters and writes the file at once. A pick runs in two
 * steps: setValue selects the item and asks the control for its stitch, and the settings go out
 * only when applySelectedSettings is called later. m_settingsApplied joins these steps, so one
 * pick sends its settings at most once. addEntry, selectEntry and getMaximum read the file on
 * demand, while getItem and setValue work on what is already in memory.
 */
#include "ui_subapps/UICSew/CUICSewModelHistory.h"

#include "parameters/PARI/CMsgPARParameterChanged.h"
#include "parameters/PARI/CParameterEEPromArchive.h"
#include "parameters/PARI/EParameterId.h"
#include "persistence/PCC/CCatalogEntry.h"
#include "serialisation/SERI/CSimpleAttribute.h"
#include "serialisation/SERI/CTextFileInput.h"
#include "serialisation/SERI/CTextFileOutput.h"
#include "serialisation/TCSI/assertionFailed.h"
#include "ui_framework/UIF/CUIFSimpleTextProvider.h"
#include "ui_framework/UIF/CUIFStreamedBitmapProvider.h"
#include "ui_subapps/UICSew/CUICSewControl.h"
#include "ui_subapps/UICSew/UICSewTraceZone.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace UICSew
{

namespace
{

// The catalog properties an item keeps of its entry.
constexpr int kEntryIds[] = {
    PARI::SEW_COMBINATION_NUMBER, PARI::TAV_THUMBNAIL, PARI::TAV_PERSISTENT_OBJECT_ID,
    PARI::SEW_PATTERN_IS_ALLOWED_IN_COMBINATION_MODE, PARI::SEW_PATTERN_HAS_SIDEWAY_MOTION};

bool isEntryId(int id)
{
    return std::find(std::begin(kEntryIds), std::end(kEntryIds), id) != std::end(kEntryIds);
}

bool hasValue(const PARI::CParameterPtr& parameter)
{
    // With true, a value that is not the parameter's own at TEMP counts too; captureSettings
    // passes false where only an own one will do. Callers dereference the pointer after a true
    // result without a null check of their own.
    return PARI::CParameter::hasValue(parameter, PARI::TEMP, true);
}

PARI::CParameterPtr parameterOf(const PARI::IParameterSet& set, int id)
{
    // Can come back null when the set lacks the id, so callers test the result with isNull or
    // hasValue before using it.
    PARI::CParameterPtr parameter;
    set.getParameter(parameter, static_cast<int16_t>(id));
    return parameter;
}

} // namespace

CUICSewModelHistory::CHistoryItem::CHistoryItem(CUICSewControl* control,
                                                const PARI::IParameterSet& entryProperties,
                                                const PARI::IParameterSet* historyValues)
    : m_control(control)
{
    TCSI_ASSERT(control != nullptr);
    for (const PARI::CParameterHandle& property : entryProperties.snapshot())
    {
        // Catalog properties outside kEntryIds, and those without a value, are dropped here and so
        // never reach the file.
        if (isEntryId(property->getId()) && PARI::CParameter::hasValue(property, PARI::TEMP, true))
            m_entryValues.addParameter(property);
    }
    if (historyValues != nullptr)
    {
        for (const PARI::CParameterHandle& value : historyValues->snapshot())
            m_historyValues.addParameter(value);
    }
    // Looked up in m_entryValues, so the loop above must have run. An id that is missing or not
    // numeric leaves m_objectId at 0.
    const PARI::CParameterPtr objectId = parameterOf(m_entryValues, PARI::TAV_PERSISTENT_OBJECT_ID);
    if (hasValue(objectId) && objectId->getValue(PARI::TEMP, true)->isNumeric())
        m_objectId = objectId->getValue(PARI::TEMP, true)->getLong();
}

CUICSewModelHistory::CHistoryItem::~CHistoryItem()
{
    // Gives back the one reference the getter took; a provider that was never asked for is still
    // null.
    if (m_textProvider != nullptr)
        m_textProvider->release();
    if (m_bitmapProvider != nullptr)
        m_bitmapProvider->release();
}

UIF::IUIFTextProvider* CUICSewModelHistory::CHistoryItem::getTextProvider()
{
    if (m_textProvider == nullptr)
    {
        // Stays empty when the number is missing or of a type not handled below; the provider made
        // from it is kept all the same, so the lookup happens once per item.
        std::string text;
        const PARI::CParameterPtr number = parameterOf(m_entryValues, PARI::SEW_COMBINATION_NUMBER);
        if (hasValue(number))
        {
            const PARI::CVariant* value = number->getValue(PARI::TEMP, true);
            char buffer[32];
            if (value->isLong())
            {
                // A long 12 becomes "12", a float 3.14159 becomes "3.14" below, and a string of
                // 120 characters keeps its first 99.
                std::snprintf(buffer, sizeof buffer, "%d", static_cast<int>(value->getLong()));
                text = buffer;
            }
            else if (value->isFloat())
            {
                std::snprintf(buffer, sizeof buffer, "%.2f",
                              static_cast<double>(value->getFloat()));
                text = buffer;
            }
            else if (value->isString())
            {
                text = value->getString().substr(0, kTextLength);
            }
        }
        m_textProvider = new UIF::CUIFSimpleTextProvider(text.c_str(), true);
        m_textProvider->addRef();
    }
    return m_textProvider;
}

UIF::IUIFBitmapProvider* CUICSewModelHistory::CHistoryItem::getBitmapProvider()
{
    if (m_bitmapProvider == nullptr)
    {
        const PARI::CParameterPtr thumbnail = parameterOf(m_entryValues, PARI::TAV_THUMBNAIL);
        if (!hasValue(thumbnail))
            return nullptr;
        const PARI::CVariant* value = thumbnail->getValue(PARI::TEMP, true);
        // The type is checked first, then the pointer, since a byte array value may still hold no
        // array.
        if (!value->isByteArray() || value->getByteArray() == nullptr)
            return nullptr;
        // The provider keeps the bytes without copying them: they live in the item's own clone.
        const BTI::CByteArray* bytes = value->getByteArray();
        auto* provider = new UIF::CUIFStreamedBitmapProvider();
        provider->setTransparentColorIndex(kThumbnailTransparent);
        provider->loadFromStream(bytes->getData(), bytes->getSize());
        provider->addRef();
        m_bitmapProvider = provider;
    }
    return m_bitmapProvider;
}

void CUICSewModelHistory::CHistoryItem::captureSettings()
{
    // Cleared first, so a setting that no longer has a value of its own does not linger from an
    // earlier capture.
    m_historyValues.clear();
    const PARI::CParameterIdSet& ids = getHistoryParameterIds();
    PARI::CParameterIdSet::Iterator it;
    ids.begin(it);
    while (ids.findNext(it))
    {
        const int id = ids.next(it);
        const PARI::CParameterPtr last = PARI::CMsgPARParameterChanged::getLastParameter(id);
        if (!hasValue(last))
            continue;
        // A thread tension without its own TEMP value is left out, so recalling the stitch sends
        // no tension. The family index is exempt from this test and is kept whenever it has a
        // value.
        if (id == PARI::SEW_PATTERN_FAMILY_INDEX ||
            PARI::CParameter::hasValue(last, PARI::TEMP, false))
            m_historyValues.addParameter(last);
    }
}

CUICSewModelHistory::CUICSewModelHistory(CUICSewControl* control) : m_control(control)
{
    TCSI_ASSERT(control != nullptr);
}

CUICSewModelHistory::~CUICSewModelHistory()
{
    releaseItems();
    m_selectedIndex = -1;
    notifyObservers();
}

const PARI::CParameterIdSet& CUICSewModelHistory::getHistoryParameterIds()
{
    // Built on the first call and then handed out by reference, so callers share one set that they
    // cannot change.
    static const PARI::CParameterIdSet ids = [] {
        PARI::CParameterIdSet set;
        for (int id : {PARI::SEW_BALANCE_X,
                       PARI::SEW_BALANCE_Y,
                       PARI::SEW_THREAD_TENSION,
                       PARI::SEW_PATTERN_REPEAT_COUNT,
                       PARI::SEW_PATTERN_MIRROR_HORIZONTAL,
                       PARI::SEW_PATTERN_MIRROR_VERTICAL,
                       PARI::SEW_PATTERN_CUTTING_SPACE_WIDTH,
                       PARI::SEW_PATTERN_CUTTING_SPACE_LENGTH,
                       PARI::SEW_ELONGATION_FACTOR,
                       PARI::SEW_PATTERN_DARNING_LENGTH,
                       PARI::SEW_PATTERN_FAMILY_INDEX,
                       PARI::SEW_SKIP_STITCHES_COUNT,
                       PARI::SEW_OFFSET_X,
                       PARI::SEW_SCALE_X,
                       PARI::SEW_SCALE_Y,
                       PARI::SEW_PATTERN_TAPERING_CENTER_LINE_POSITION,
                       PARI::SEW_PATTERN_TAPERING_ANGLE,
                       PARI::SEW_PATTERN_TAPERING_LENGTH,
                       PARI::SEW_PATTERN_ORIENTATION_ANGLE,
                       PARI::SEW_BALANCE_UPPER_Y})
            set.insert(id);
        return set;
    }();
    return ids;
}

bool CUICSewModelHistory::isHistoryParameter(int id)
{
    // The set is asked only about ids from 0 to 511; -1 or 512 gives false before contains is
    // reached.
    return id >= 0 && id < 512 && getHistoryParameterIds().contains(id);
}

void CUICSewModelHistory::releaseItems()
{
    // Only the list's own reference is given back, so an item that someone else still holds
    // outlives the list.
    for (CHistoryItem* item : m_items)
        item->release();
    m_items.clear();
}

void CUICSewModelHistory::load()
{
    // A list that already has items is never overwritten from the file, because it may hold
    // additions that could not be saved.
    if (!m_items.empty() || m_capacity == 0 || m_brokenFile)
        return;
    SERI::CTextFileInput input(kFileName, SERI::CTextFileOutput::eBinary);
    if (!input.isOk())
        return;
    int32_t version = 0;
    SERI::CSimpleAttribute<int32_t> versionAttribute("Version", &version);
    input.stream(versionAttribute);
    // A file of another version leaves the list empty and does not count as broken, so the next
    // use opens it again; the next successful save replaces it.
    if (!input.isOk() || version != kVersion)
        return;
    int32_t count = 0;
    SERI::CSimpleAttribute<int32_t> countAttribute("NrOfHistoryItems", &count);
    input.stream(countAttribute);
    // With 30 items in the file and a capacity of 20, the first 20 are read, which are the most
    // recent because save writes from the front. A negative count reads none.
    count = std::min(count, static_cast<int32_t>(m_capacity));
    for (int32_t i = 0; i < count && input.isOk(); ++i)
    {
        PARI::CRwParamSet entryValues;
        PARI::CRwParamSet historyValues;
        PARI::CParameterEEPromArchive::CValueStreamer entryStreamer("EntryValues", entryValues);
        input.stream(entryStreamer);
        PARI::CParameterEEPromArchive::CValueStreamer historyStreamer("HistoryValues",
                                                                      historyValues);
        input.stream(historyStreamer);
        // An item the file breaks off inside is not taken half-read.
        if (!input.isOk())
        {
            traceError("Sewing history: \"" + std::string(kFileName) + "\" breaks off in item " +
                       std::to_string(i + 1) + " of " + std::to_string(count) +
                       "; the items before it are kept");
            // Read once: a list left empty would read the broken file again at every use.
            m_brokenFile = m_items.empty();
            break;
        }
        auto* item = new CHistoryItem(m_control, entryValues, &historyValues);
        item->addRef();
        // The filter may have been set before the file was read, so loaded items are checked
        // against it here.
        item->setEnabled(matchesFilter(item->getEntryValues()));
        m_items.push_back(item);
    }
    // Observers that ask the list again when told must not be told of an empty read: they
    // would read the file again and again.
    if (!m_items.empty())
        notifyObservers();
}

void CUICSewModelHistory::save()
{
    // The names and the order streamed here must match what load reads: version, count, then entry
    // values before history values for each item. A change to this layout needs a new kVersion,
    // which load compares.
    SERI::CTextFileOutput output(kFileName, SERI::CTextFileOutput::eBinary);
    if (output.isOk())
    {
        int32_t version = kVersion;
        SERI::CSimpleAttribute<int32_t> versionAttribute("Version", &version);
        output.stream(versionAttribute);
        int32_t count = static_cast<int32_t>(m_items.size());
        SERI::CSimpleAttribute<int32_t> countAttribute("NrOfHistoryItems", &count);
        output.stream(countAttribute);
        for (CHistoryItem* item : m_items)
        {
            // The streamer also serves load to fill a set, so it is given a modifiable copy
            // instead of the item's const set.
            PARI::CRwParamSet entryValues(item->getEntryValues());
            PARI::CParameterEEPromArchive::CValueStreamer entryStreamer("EntryValues", entryValues);
            output.stream(entryStreamer);
            PARI::CRwParamSet historyValues(item->getHistoryValues());
            PARI::CParameterEEPromArchive::CValueStreamer historyStreamer("HistoryValues",
                                                                          historyValues);
            output.stream(historyStreamer);
        }
        // The new file takes the old one's place only when every byte of it is kept.
        if (output.close())
        {
            // The file on disk is now whole, so load may read it again; after a failed write the
            // flag keeps its value.
            m_brokenFile = false;
            return;
        }
    }
    traceError("Sewing history: \"" + std::string(kFileName) +
               "\" could not be written; the previous file stays and the change is kept in "
               "memory only");
}

int CUICSewModelHistory::findByObjectId(const PARI::CParameterPtr& objectId) const
{
    for (std::size_t i = 0; i < m_items.size(); ++i)
    {
        const PARI::CParameterPtr own =
            parameterOf(m_items[i]->getEntryValues(), PARI::TAV_PERSISTENT_OBJECT_ID);
        // Compares the parameters themselves and not getObjectId, so the match does not depend on
        // the id being numeric.
        if (!own.isNull() && own->isEqual(objectId.get()))
            return static_cast<int>(i);
    }
    return -1;
}

void CUICSewModelHistory::addEntry(const SDDI::CEntryHandle& entry)
{
    // Must come first: without the stored items in memory, the save below would replace the whole
    // file with the new entry alone.
    load();
    if (entry.isNull() || m_capacity == 0)
        return;
    const PARI::CParameterPtr objectId = entry->getProperty(PARI::TAV_PERSISTENT_OBJECT_ID);
    if (!hasValue(objectId))
        return;
    const int found = findByObjectId(objectId);
    // Neither the order nor the selection changes here, so observers are not notified.
    if (found == 0)
    {
        m_items.front()->captureSettings();
        save();
        return;
    }
    CHistoryItem* item = nullptr;
    if (found > 0)
    {
        // The list's reference moves with the item.
        item = m_items[static_cast<std::size_t>(found)];
        // With items A, B, C and C sewn again, found is 2: erasing leaves A, B and the insertion
        // below gives C, A, B. The item keeps its old entry values; only its settings are captured
        // anew.
        m_items.erase(m_items.begin() + found);
    }
    else
    {
        // No history values are passed because captureSettings fills them below, for new and moved
        // items alike.
        item = new CHistoryItem(m_control, entry->getProperties(), nullptr);
        item->addRef();
    }
    m_items.insert(m_items.begin(), item);
    item->setEnabled(matchesFilter(item->getEntryValues()));
    item->captureSettings();
    // A loop, because the capacity may have been lowered: going from 10 to 5 with ten items, the
    // insertion makes eleven and six are dropped. The capacity is at least 1 here, so the new
    // front item stays.
    while (m_items.size() > static_cast<std::size_t>(m_capacity))
    {
        m_items.back()->release();
        m_items.pop_back();
    }
    m_selectedIndex = 0;
    notifyObservers();
    save();
}

void CUICSewModelHistory::selectEntry(const SDDI::CEntryHandle& entry)
{
    load();
    // Reset first, so a null entry, an id that is not numeric or a stitch not in the list all end
    // with no selection. m_settingsApplied is left alone, so a pick still waiting for its settings
    // keeps waiting.
    m_selectedIndex = -1;
    if (!entry.isNull())
    {
        const PARI::CParameterPtr objectId = entry->getProperty(PARI::TAV_PERSISTENT_OBJECT_ID);
        if (hasValue(objectId) && objectId->getValue(PARI::TEMP, true)->isNumeric())
        {
            const int32_t wanted = objectId->getValue(PARI::TEMP, true)->getLong();
            for (std::size_t i = 0; i < m_items.size(); ++i)
            {
                if (m_items[i]->getObjectId() == wanted)
                {
                    m_selectedIndex = static_cast<int>(i);
                    break;
                }
            }
        }
    }
    notifyObservers();
}

void CUICSewModelHistory::applySelectedSettings()
{
    if (m_settingsApplied)
        return;
    // Set before sending, so a call made while the set goes out sends nothing more. It is also set
    // when the index is out of range: the pick is then used up.
    m_settingsApplied = true;
    if (m_selectedIndex >= 0 && m_selectedIndex < getItemCount())
        static_cast<void>(
            sendSet(m_items[static_cast<std::size_t>(m_selectedIndex)]->getHistoryValues()));
}

bool CUICSewModelHistory::matchesFilter(const PARI::IParameterSet& entryValues) const
{
    // All filter parameters must match, so an empty filter passes everything. An item that lacks a
    // wanted property is not rejected for it.
    for (const PARI::CParameterHandle& wanted : m_filter.snapshot())
    {
        const PARI::CParameterPtr own = parameterOf(entryValues, wanted->getId());
        if (own.isNull())
            continue;
        if (wanted->getId() == PARI::TAV_THUMBNAIL)
        {
            // Pictures are compared by presence only, not by their bytes.
            if (hasValue(own) != PARI::CParameter::hasValue(wanted, PARI::TEMP, true))
                return false;
        }
        else if (!own->isEqual(wanted.get()))
        {
            return false;
        }
    }
    return true;
}

void CUICSewModelHistory::setFilter(const PARI::CParameterPtr& parameter)
{
    if (parameter.isNull())
        m_filter.clear();
    else if (hasValue(parameter))
        m_filter.addParameter(parameter);
    else
        m_filter.removeParameter(parameter->getId());
    // Items that fail the filter are only disabled and stay in the list, so indices and the
    // selection remain valid.
    for (CHistoryItem* item : m_items)
        item->setEnabled(matchesFilter(item->getEntryValues()));
    notifyObservers();
}

float CUICSewModelHistory::getMaximum()
{
    load();
    // Three items give 2; an empty list gives -1, the same number getValue returns for no
    // selection.
    return static_cast<float>(m_items.size()) - 1.0F;
}

UIF::CUIFPresentationModel* CUICSewModelHistory::getItem(float value)
{
    // The cast drops the fraction, so 2.9 means index 2.
    const int index = static_cast<int>(value);
    if (index < 0 || index >= getItemCount())
        return nullptr;
    // Handed out without an extra reference; a caller that keeps the item must add its own, since
    // a later addEntry may release it.
    return m_items[static_cast<std::size_t>(index)];
}

void CUICSewModelHistory::setValue(float value)
{
    m_selectedIndex = static_cast<int>(value);
    if (m_selectedIndex >= 0 && m_selectedIndex < getItemCount())
    {
        // Cleared before the control is asked, so the pick is already pending if the settings are
        // applied from within that call.
        m_settingsApplied = false;
        const PARI::CParameterPtr objectId =
            parameterOf(m_items[static_cast<std::size_t>(m_selectedIndex)]->getEntryValues(),
                        PARI::TAV_PERSISTENT_OBJECT_ID);
        m_control->selectStitchByKey(objectId, true);
    }
    notifyObservers();
}

} // namespace UICSew

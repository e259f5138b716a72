// The sewing history: the stitches sewn last, most recent first, each with the catalog
// properties that identify and show it and the stitch settings the user had changed for it. The
// sewing control adds its current entry when the machine stops after sewing; when the user picks
// an item, the history asks the control to select that stitch again and, once the control has
// loaded it, sends the remembered settings back as change requests, once.
//
// The list is a value model (value: the selected index, maximum: the last index) whose items are
// presentation models. It is kept in "sewhistory.bin" in the current folder as a binary object
// stream: "Version" (1), "NrOfHistoryItems", then per item the parameter value collections
// "EntryValues" and "HistoryValues". It is read lazily on the first use while the list is empty
// and the capacity is not 0, and written whole after every addition through a replacement file,
// so a failed write leaves the previous file as it was. A file that breaks off before its first
// item is read once and then left until the next write; an empty read tells no observer, since
// an observer that asks again would read the file again. Window thread.
#pragma once

#include "parameters/PARI/CMsgPARChangeParameter.h"
#include "parameters/PARI/CParameterIdSet.h"
#include "parameters/PARI/CReadParamSet.h"
#include "parameters/PARI/CRwParamSet.h"
#include "persistence/SDDI/SDDIHandles.h"
#include "ui_framework/UIF/CUIFDefaultPresentationModel.h"
#include "ui_framework/UIF/CUIFValueModel.h"

#include <cstdint>
#include <vector>

namespace UIF
{
class CUIFSimpleTextProvider;
class CUIFStreamedBitmapProvider;
} // namespace UIF

namespace UICSew
{

class CUICSewControl;

class CUICSewModelHistory : public UIF::CUIFValueModel,
                            public PARI::CMsgPARChangeParameter::CMsgPARChangeParameterSender
{
public:
    static constexpr const char* kFileName = "sewhistory.bin";
    static constexpr int32_t kVersion = 1;
    // Thumbnails are keyed white.
    static constexpr uint16_t kThumbnailTransparent = 0xffff;
    // The longest item text.
    static constexpr std::size_t kTextLength = 99;

    // One remembered stitch. Its entry values are clones of the entry's identifying properties
    // (combination number, thumbnail, persistent object id, the combination-mode and sideways
    // flags) that have a value; its history values clones of the remembered settings.
    class CHistoryItem : public UIF::CUIFDefaultPresentationModel
    {
    public:
        // A null control is a broken invariant; without history values the item remembers none.
        CHistoryItem(CUICSewControl* control, const PARI::IParameterSet& entryProperties,
                     const PARI::IParameterSet* historyValues);
        ~CHistoryItem() override;

        // The combination number as text ("%d", "%.2f" or the string), made once.
        UIF::IUIFTextProvider* getTextProvider() override;
        // The thumbnail, made on the first call that finds one; null otherwise.
        UIF::IUIFBitmapProvider* getBitmapProvider() override;

        const PARI::CRwParamSet& getEntryValues() const { return m_entryValues; }
        const PARI::CRwParamSet& getHistoryValues() const { return m_historyValues; }
        // The entry's persistent object id; 0 without one.
        int32_t getObjectId() const { return m_objectId; }
        // Remembers the last published history parameters that carry a TEMP value of their
        // own, and the family index whenever it has a value.
        void captureSettings();

    private:
        PARI::CRwParamSet m_historyValues;
        int32_t m_objectId = 0;
        PARI::CRwParamSet m_entryValues;
        CUICSewControl* m_control;
        UIF::CUIFSimpleTextProvider* m_textProvider = nullptr;
        UIF::CUIFStreamedBitmapProvider* m_bitmapProvider = nullptr;
    };

    // A null control is a broken invariant.
    explicit CUICSewModelHistory(CUICSewControl* control);
    ~CUICSewModelHistory() override;
    CUICSewModelHistory(const CUICSewModelHistory&) = delete;
    CUICSewModelHistory& operator=(const CUICSewModelHistory&) = delete;

    // The settings an item can remember, in ascending id; the set is shared.
    static const PARI::CParameterIdSet& getHistoryParameterIds();
    static bool isHistoryParameter(int id);

    // A smaller capacity takes effect at the next addition; 0 (and a negative one) disables
    // reading and adding.
    void setCapacity(int capacity) { m_capacity = capacity < 0 ? 0 : capacity; }
    int getCapacity() const { return m_capacity; }

    // Puts the entry's stitch at the front with the settings in force now, drops the oldest
    // beyond the capacity, selects it and writes the file. An entry already at the front only
    // has its settings refreshed (and the file written). Entries without a persistent object id
    // are not remembered.
    void addEntry(const SDDI::CEntryHandle& entry);
    // Selects the item of the entry's persistent object id, or none (-1); notifies.
    void selectEntry(const SDDI::CEntryHandle& entry);
    // After the user picked an item: sends its settings once, in ascending id.
    void applySelectedSettings();
    // An empty pointer empties the filter; a parameter with a value joins it (replacing its
    // id), one without removes its id. The items' enabled flags follow; notifies.
    void setFilter(const PARI::CParameterPtr& parameter);
    // Whether the entry values pass the filter.
    bool matchesFilter(const PARI::IParameterSet& entryValues) const;

    float getMaximum() override;
    float getMinimum() override { return 0.0F; }
    UIF::CUIFPresentationModel* getItem(float value) override;
    float getValue() override { return static_cast<float>(m_selectedIndex); }
    // The user picks an item: it is selected and the control asked to select its stitch
    // again, with notification. Observers hear of it in every case.
    void setValue(float value) override;

    int getItemCount() const { return static_cast<int>(m_items.size()); }
    int getSelectedIndex() const { return m_selectedIndex; }
    bool isSettingsApplied() const { return m_settingsApplied; }
    const PARI::CReadParamSet& getFilter() const { return m_filter; }

private:
    void load();
    void save();
    // The position of the first item whose object id's parameter equals the given one.
    int findByObjectId(const PARI::CParameterPtr& objectId) const;
    void releaseItems();

    PARI::CReadParamSet m_filter;
    bool m_settingsApplied = true;
    int m_capacity = 0;
    // The file broke off before its first item: not read again until the history writes it.
    bool m_brokenFile = false;
    int m_selectedIndex = -1;
    // One reference on each item.
    std::vector<CHistoryItem*> m_items;
    CUICSewControl* m_control;
};

} // namespace UICSew

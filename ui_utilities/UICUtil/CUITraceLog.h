// The machine's recent trace as the user interface shows and saves it. A snapshot copies the
// trace controller's readable log (both log files) into the list; the list is a value model
// whose items are the entries, oldest first (errors count as selected, warnings as highlighted,
// for their look). writeSnapshotToFile writes the snapshot with the values of all published
// public parameters to "PC_CARD\log.txt", lines ended by CR LF:
//
//     *** Params Begin ***
//     <KEY>: <value>            one per public parameter with a value, in key-table order
//     *** Params End ***
//     <level prefix><zone>/<thread>><message>   one per entry, the prefix 10 characters long
//
// The file is written beside the old one and put in its place only when every byte and the
// close succeeded, so a full card or a missing card folder leaves an earlier log as it was; the
// failure is traced with the path and reported as a data error ("Write Trace Log failed").
//
// The exceptions, service and setup windows each own one; their log pages take the two actions.
// Window thread; the snapshot blocks it until the trace controller's thread has read the log.
#pragma once

#include "serialisation/TCS/CLogEntry.h"
#include "ui_framework/UIF/CUIFSimpleTextProvider.h"
#include "ui_framework/UIF/CUIFValueModel.h"
#include "ui_utilities/UICI/IUIAction.h"
#include "ui_utilities/UICI/IUIThing.h"

#include <string>
#include <vector>

namespace PARI
{
class CVariant;
}

namespace UICUtil
{

class CUITraceLog : public UIF::CUIFValueModel, public UICI::IUIThing
{
public:
    // One line of the snapshot, handed to a list item.
    class CTraceEntry : public UIF::CUIFPresentationModel
    {
    public:
        explicit CTraceEntry(const TCS::CLogEntry& entry) : m_entry(entry) {}

        // zone "/" thread ">" message; made on first request.
        UIF::IUIFTextProvider* getTextProvider() override;
        // Fatal errors and errors (levels 1 and 2).
        bool isSelected() override;
        // Warnings (level 3).
        bool isHighlighted() override;

        const TCS::CLogEntry& getEntry() const { return m_entry; }

    private:
        TCS::CLogEntry m_entry;
        UIF::TUIFRef<UIF::CUIFSimpleTextProvider> m_text;
    };

    // Takes a new snapshot; the argument is ignored.
    class CActionDoSnapshot : public UICI::IUIAction
    {
    public:
        // A null trace log is a broken invariant.
        explicit CActionDoSnapshot(CUITraceLog* log);
        void doExecute(int argument) override;

    private:
        CUITraceLog* m_log;
    };

    // Writes the log file; the argument is ignored.
    class CActionWriteSnapshotToUSBStick : public UICI::IUIAction
    {
    public:
        // A null trace log is a broken invariant.
        explicit CActionWriteSnapshotToUSBStick(CUITraceLog* log);
        void doExecute(int argument) override;

    private:
        CUITraceLog* m_log;
    };

    static constexpr const char* LOG_FILE = "PC_CARD\\log.txt";
    static constexpr const char* PARAMS_BEGIN = "*** Params Begin ***";
    static constexpr const char* PARAMS_END = "*** Params End ***";
    // The data error a failed write reports.
    static constexpr const char* WRITE_FAILED_TEXT = "Write Trace Log failed";
    // Longest value text of a string (or a list's text form) in the parameter block.
    static constexpr std::size_t VALUE_TEXT_LIMIT = 60;

    CUITraceLog() = default;
    ~CUITraceLog() override;

    // Both actions with one reference each, and one reference on the log itself.
    bool createThings() override;
    // Releases both actions and the reference of createThings.
    void terminate() override;

    CActionDoSnapshot* getDoSnapshotAction() const { return m_doSnapshot.get(); }
    CActionWriteSnapshotToUSBStick* getWriteSnapshotAction() const { return m_write.get(); }

    // Replaces the entries by the trace controller's log (none without a controller), then
    // tells the observers.
    void doSnapshot();
    // Takes a snapshot first when none is held. False when the file could not be written
    // (reported), and without a file-access factory (nothing written, nothing reported).
    bool writeSnapshotToFile();

    // Entries numbered from 0; maximum and value are one past the last entry (the count), so a
    // list scrolled to the end shows an empty current row after the last entry.
    float getMaximum() override;
    float getMinimum() override;
    float getValue() override;
    // A new entry (the caller takes it over), or none outside 0 .. count - 1.
    UIF::CUIFPresentationModel* getItem(float value) override;

    std::size_t getEntryCount() const { return m_entries.size(); }

    // The file's parameter block, without line ends: the two block lines around the values.
    static std::vector<std::string> collectParameterLines();
    // A value as the parameter block writes it.
    static std::string valueText(const PARI::CVariant& value);
    // "!!Fatal:  ", "!!Error:  ", "!Warning: " or "Info:     ".
    static const char* levelPrefix(int level);

private:
    bool reportWriteFailure(const char* what);

    std::vector<TCS::CLogEntry> m_entries;
    UIF::TUIFRef<CActionDoSnapshot> m_doSnapshot;
    UIF::TUIFRef<CActionWriteSnapshotToUSBStick> m_write;
    bool m_created = false;
};

} // namespace UICUtil

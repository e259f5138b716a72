#include "persistence/PLA/CStoreGroupJournal.h"

#include "persistence/FSAI/CMachineFiles.h"
#include "persistence/FSAI/IAbstractFactory.h"
#include "persistence/PLA/CStorageHandler.h"
#include "persistence/PLA/PLATraceZone.h"
#include "platform/win/WinFileCalls.h"
#include "platform/win/WinFolders.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <memory>
#include <sstream>

namespace PLA
{

namespace
{

// How much of a line the reports show, and how many lines they name.
constexpr size_t kShownLineLength = 40;
constexpr size_t kShownLines = 8;
// The longest name of an archive a group keeps.
constexpr size_t kLongestArchiveName = 64;

FSAI::IAbstractFactory* files()
{
    return FSAI::IAbstractFactory::getInstance();
}

// The whole file; false when it cannot be read or holds more than limit bytes.
bool readWhole(const std::string& name, std::string& bytes, uint32_t limit = UINT32_MAX)
{
    std::unique_ptr<FSAI::IReader> reader(files()->createReader(false, name));
    if (!reader || !reader->isOk())
        return false;
    reader->seek(0, 2);
    const int size = reader->tell();
    reader->seek(0, 0);
    if (size < 0 || static_cast<uint32_t>(size) > limit || !reader->isOk())
        return false;
    bytes.assign(static_cast<size_t>(size), '\0');
    return size == 0 || reader->read(bytes.data(), size) == size;
}

// The bytes in the file's place, durably: the old bytes or all the new ones.
bool replaceWhole(const std::string& name, const std::string& bytes)
{
    std::unique_ptr<FSAI::IWriter> writer(files()->createReplacement(name, ""));
    if (!writer || !writer->isOk())
        return false;
    const bool written =
        bytes.empty() || writer->write(bytes.data(), static_cast<int>(bytes.size())) ==
                             static_cast<int>(bytes.size());
    return writer->close() && written;
}

// The names of the journal's folder (the current one) put on the medium: a deletion lasts a
// power cut only from here on. File systems that cannot sync a folder keep their order their own
// way.
bool syncFolder()
{
    return WinFileCalls::syncFolder(WinFolders::getCurrentFolder()) || errno == EINVAL;
}

std::string lower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

bool endsWith(const std::string& text, const std::string& end)
{
    return text.size() >= end.size() &&
           text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// Lines of names only: printable characters and line feeds.
bool isJournalText(const std::string& text)
{
    return std::all_of(text.begin(), text.end(),
                       [](unsigned char c) { return c == '\n' || (c >= 0x20 && c < 0x7f); });
}

// A line as the reports show it: quoted and cut to a sensible length.
std::string shown(const std::string& line)
{
    if (line.size() <= kShownLineLength)
        return "\"" + line + "\"";
    return "\"" + line.substr(0, kShownLineLength) + "...\"";
}

std::string shownList(const std::vector<std::string>& lines)
{
    std::string list;
    for (size_t i = 0; i < lines.size() && i < kShownLines; ++i)
        list += (list.empty() ? "" : ", ") + shown(lines[i]);
    if (lines.size() > kShownLines)
        list += " and " + std::to_string(lines.size() - kShownLines) + " more";
    return list;
}

// The journal under another name, where no start acts on it again, or else gone; what became of
// it, as a report says it.
std::string keepAside()
{
    const std::string aside =
        std::string(CStoreGroupJournal::FILE_NAME) + CStoreGroupJournal::ASIDE_SUFFIX;
    if (files()->replaceFile(CStoreGroupJournal::FILE_NAME, aside))
        return "it is kept aside as " + aside;
    if (files()->deleteFile(CStoreGroupJournal::FILE_NAME) && syncFolder())
        return "it cannot be put aside and is deleted";
    return "it cannot be put aside, the next start looks at it again";
}

void keepAsideSaying(const std::string& why)
{
    reportLostData(std::string(CStoreGroupJournal::FILE_NAME) + " " + why + "; " + keepAside());
}

} // namespace

bool CStoreGroupJournal::isGroupFile(const std::string& name)
{
    const std::string low = lower(name);
    if (low == lower(FSAI::CMachineFiles::EEPROM_IMAGE) ||
        low == lower(FSAI::CMachineFiles::PARAMETER_BACKUP))
        return true;
    // An object archive is a plain name of this folder: no folder part, no hidden name.
    if (!endsWith(low, ".oba") || low.size() == 4 || low.size() > kLongestArchiveName ||
        low.front() == '.' || low == lower(CStorageHandler::CATALOG_ARCHIVE))
        return false;
    return std::all_of(low.begin(), low.end(), [](unsigned char c) {
        return std::isalnum(c) || c == '_' || c == '-' || c == '.';
    });
}

CStoreGroupJournal::~CStoreGroupJournal()
{
    if (isOpen())
        commit();
}

bool CStoreGroupJournal::enter(uint32_t groupId, const std::vector<std::string>& names)
{
    if (groupId == 0 || files() == nullptr)
        return true;
    bool added = false;
    for (const std::string& name : names)
    {
        if (m_kept.count(name) != 0)
            continue;
        // The undo would not act on it.
        if (!isGroupFile(name))
        {
            reportWriteError(name, 0, "no store of several sets keeps a file of that name");
            return false;
        }
        std::string bytes;
        if (!files()->exists(name))
            m_lines.push_back("-" + name);
        else if (readWhole(name, bytes) && replaceWhole(name + COPY_SUFFIX, bytes))
            m_lines.push_back(name);
        else
        {
            reportWriteError(name + COPY_SUFFIX, 0,
                             "the copy that would undo a cut store of several sets cannot be "
                             "made");
            return false;
        }
        m_kept.insert(name);
        added = true;
    }
    if (added && !writeJournal())
    {
        reportWriteError(FILE_NAME, 0, "the journal of a store of several sets cannot be written");
        return false;
    }
    m_groups.insert(groupId);
    return true;
}

void CStoreGroupJournal::end(uint32_t groupId)
{
    if (m_groups.erase(groupId) != 0 && m_groups.empty())
        commit();
}

bool CStoreGroupJournal::writeJournal() const
{
    std::string text;
    for (const std::string& line : m_lines)
        text += line + "\n";
    return replaceWhole(FILE_NAME, text);
}

void CStoreGroupJournal::commit()
{
    m_groups.clear();
    // The journal's going, on the medium, is the commit; copies left by a kill or a power cut
    // after it are never read. A journal that stays keeps its copies: the next start undoes the
    // group whole.
    bool committed = true;
    if (files() != nullptr && files()->exists(FILE_NAME))
    {
        if (!files()->deleteFile(FILE_NAME))
        {
            reportWriteError(FILE_NAME, 0, "the journal of a finished store cannot be deleted");
            committed = false;
        }
        else if (!syncFolder())
        {
            reportWriteError(FILE_NAME, 0,
                             "the deletion of the journal of a finished store cannot be put on "
                             "the medium");
            committed = false;
        }
    }
    for (const std::string& line : m_lines)
        if (committed && line.front() != '-' && files() != nullptr)
            files()->deleteFile(line + COPY_SUFFIX);
    m_lines.clear();
    m_kept.clear();
}

void CStoreGroupJournal::undoUnfinished()
{
    if (files() == nullptr || !files()->exists(FILE_NAME))
        return;
    std::string text;
    if (!readWhole(FILE_NAME, text, MAX_BYTES))
        return keepAsideSaying("cannot be read or is longer than " + std::to_string(MAX_BYTES) +
                               " bytes: nothing is undone");
    if (!isJournalText(text))
        return keepAsideSaying("holds bytes that are no names of files: nothing is undone");
    std::istringstream lines(text);
    std::string undone;
    std::vector<std::string> ignored;
    bool whole = true;
    for (std::string line; std::getline(lines, line);)
    {
        if (line.empty())
            continue;
        const bool absent = line.front() == '-';
        const std::string name = absent ? line.substr(1) : line;
        // A store of several sets keeps nothing else: any other name is no undo of this machine.
        if (!isGroupFile(name))
        {
            ignored.push_back(line);
            continue;
        }
        const std::string copy = name + COPY_SUFFIX;
        bool ok = true;
        if (absent)
            ok = !files()->exists(name) || files()->deleteFile(name);
        // A copy already gone was put back by an undo cut short: the commit never removes a copy
        // before the journal's deletion is on the medium.
        else if (files()->exists(copy))
            ok = files()->replaceFile(copy, name);
        whole = whole && ok;
        undone += (undone.empty() ? "" : ", ") + name;
    }
    // The files put back, on the medium, before the journal that would put them back goes.
    whole = whole && syncFolder();
    if (!whole)
    {
        reportLostData("a store of several sets was cut short and cannot be undone for all of " +
                       undone + "; the next start tries again");
        return;
    }
    if (!ignored.empty())
    {
        keepAsideSaying("names what no store of several sets keeps, left alone: " +
                        shownList(ignored));
    }
    else if (files()->deleteFile(FILE_NAME))
        syncFolder();
    if (!undone.empty())
        reportLostData("a store of several sets was cut short: " + undone + " are as before it");
}

} // namespace PLA

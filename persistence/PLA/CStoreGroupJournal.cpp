#include "persistence/PLA/CStoreGroupJournal.h"

#include "persistence/FSAI/IAbstractFactory.h"
#include "persistence/PLA/PLATraceZone.h"

#include <memory>
#include <sstream>

namespace PLA
{

namespace
{

FSAI::IAbstractFactory* files()
{
    return FSAI::IAbstractFactory::getInstance();
}

// The whole file; false when it cannot be read.
bool readWhole(const std::string& name, std::string& bytes)
{
    std::unique_ptr<FSAI::IReader> reader(files()->createReader(false, name));
    if (!reader || !reader->isOk())
        return false;
    reader->seek(0, 2);
    const int size = reader->tell();
    reader->seek(0, 0);
    if (size < 0 || !reader->isOk())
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

} // namespace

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
    // The journal's going is the commit; copies left by a kill after it are never read.
    if (files() != nullptr && files()->exists(FILE_NAME) && !files()->deleteFile(FILE_NAME))
        reportWriteError(FILE_NAME, 0, "the journal of a finished store cannot be deleted");
    for (const std::string& line : m_lines)
        if (line.front() != '-' && files() != nullptr)
            files()->deleteFile(line + COPY_SUFFIX);
    m_lines.clear();
    m_kept.clear();
}

void CStoreGroupJournal::undoUnfinished()
{
    if (files() == nullptr || !files()->exists(FILE_NAME))
        return;
    std::string text;
    if (!readWhole(FILE_NAME, text))
    {
        reportLostData(std::string(FILE_NAME) +
                       " cannot be read: a store of several sets cut short is not undone");
        return;
    }
    std::istringstream lines(text);
    std::string undone;
    bool whole = true;
    for (std::string line; std::getline(lines, line);)
    {
        if (line.empty())
            continue;
        const bool absent = line.front() == '-';
        const std::string name = absent ? line.substr(1) : line;
        // A name of the journal is a file of the machine's own folder, never a path.
        if (name.empty() || name.find_first_of("/\\:") != std::string::npos)
            continue;
        const std::string copy = name + COPY_SUFFIX;
        bool ok = true;
        if (absent)
            ok = !files()->exists(name) || files()->deleteFile(name);
        // A copy already gone was put back by an undo cut short.
        else if (files()->exists(copy))
            ok = files()->replaceFile(copy, name);
        whole = whole && ok;
        undone += (undone.empty() ? "" : ", ") + name;
    }
    if (!whole)
    {
        reportLostData("a store of several sets was cut short and cannot be undone for all of " +
                       undone + "; the next start tries again");
        return;
    }
    files()->deleteFile(FILE_NAME);
    reportLostData("a store of several sets was cut short: " + undone + " are as before it");
}

} // namespace PLA

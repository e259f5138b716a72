// Keeps the stores of one group all or nothing: the sets that every owner stores on one save
// request, which a kill between two owners' stores would otherwise leave part new and part old.
// Before the group's first store touches a file (an archive, the EEPROM image, the parameter
// backup), the file is copied to "<file>.before" and the journal "StoreGroup.journal" names it
// (a line "<file>", or "-<file>" for a file that did not exist); both are written as every kept
// file is (a replacement: old bytes or all new). Ending the group deletes the journal first (the
// commit) and then the copies. A start that finds the journal finishes the undo: every file it
// names is put back from its copy, a file that did not exist is deleted, and that is said; an
// undo cut short is done again at the next start. Only the storage handler's "PLA" thread uses a
// journal; undoUnfinished runs once at start-up, before anything reads the files.
#pragma once

#include <set>
#include <string>
#include <vector>

namespace PLA
{

class CStoreGroupJournal
{
public:
    static constexpr const char* FILE_NAME = "StoreGroup.journal";
    static constexpr const char* COPY_SUFFIX = ".before";

    CStoreGroupJournal() = default;
    // An open group is ended as it goes: what it stored stays.
    ~CStoreGroupJournal();
    CStoreGroupJournal(const CStoreGroupJournal&) = delete;
    CStoreGroupJournal& operator=(const CStoreGroupJournal&) = delete;

    // Before a store of group groupId (not 0) writes the files (names in the current folder):
    // the files not yet kept are copied and named in the journal. False when that could not be
    // made: the store must not go on, as it could not be undone.
    bool enter(uint32_t groupId, const std::vector<std::string>& files);
    // The group's stores are done: once no group that stored is open any more, the journal and
    // the copies go. A group that never stored changes nothing.
    void end(uint32_t groupId);
    bool isOpen() const { return !m_groups.empty(); }

    // At start-up: the undo of a group that a kill cut short, when the journal is there.
    static void undoUnfinished();

private:
    bool writeJournal() const;
    void commit();

    std::set<uint32_t> m_groups;
    // The journal's lines, in the order the files were kept.
    std::vector<std::string> m_lines;
    std::set<std::string> m_kept;
};

} // namespace PLA

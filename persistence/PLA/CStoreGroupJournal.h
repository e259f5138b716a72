// Keeps the stores of one group all or nothing: the sets that every owner stores on one save
// request, which a kill or a power cut between two owners' stores would otherwise leave part new
// and part old.
//
// Before the group's first store touches a file (an archive, the EEPROM image, the parameter
// backup), the file is copied to "<file>.before" and the journal "StoreGroup.journal" names it
// (a line "<file>", or "-<file>" for a file that did not exist); both are written as every kept
// file is (a replacement that is on the medium before it is used: old bytes or all new), the
// copies before the journal that names them. Ending the group deletes the journal and puts the
// folder on the medium (the commit) before any copy goes, so a journal found at a start always
// has every copy it names. A start that finds the journal finishes the undo: every file it names
// is put back from its copy, a file that did not exist is deleted, the folder is put on the
// medium, and only then does the journal go; an undo cut short is done again at the next start.
// Against a kill (nothing written is lost) and a power cut (what was not put on the medium is)
// the promise is the same: the next start finds every file of the group as before it, or every
// file as the group left it.
//
// The journal is the machine's own, but it lies in a folder others can write to: the undo acts
// only on the files a group may keep (isGroupFile), names any other line and leaves it alone,
// and a journal that is no text of this shape is kept aside ("StoreGroup.journal.damaged")
// without any file touched. Only the storage handler's "PLA" thread uses a journal;
// undoUnfinished runs once at start-up (CPersistenceMGR::recoverStoredFiles), before anything
// reads the files.
#pragma once

#include <cstdint>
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
    static constexpr const char* ASIDE_SUFFIX = ".damaged";
    // A journal names a few files; one longer than this is none of this machine's.
    static constexpr uint32_t MAX_BYTES = 64 * 1024;

    CStoreGroupJournal() = default;
    // An open group is ended as it goes: what it stored stays.
    ~CStoreGroupJournal();
    CStoreGroupJournal(const CStoreGroupJournal&) = delete;
    CStoreGroupJournal& operator=(const CStoreGroupJournal&) = delete;

    // Before a store of group groupId (not 0) writes the files (names in the current folder):
    // the files not yet kept are copied and named in the journal. False when that could not be
    // made, or a name is no file a group keeps: the store must not go on, as it could not be
    // undone.
    bool enter(uint32_t groupId, const std::vector<std::string>& files);
    // The group's stores are done: once no group that stored is open any more, the journal and
    // the copies go. A group that never stored changes nothing.
    void end(uint32_t groupId);
    bool isOpen() const { return !m_groups.empty(); }

    // At start-up: the undo of a group that a kill or a power cut cut short, when the journal is
    // there.
    static void undoUnfinished();
    // Whether a bare name, in any letter case, is a file a group keeps: the EEPROM image, the
    // parameter backup or an object archive ("<name>.oba", a plain name of letters, digits, '_',
    // '-' and '.' of at most 64 characters) other than the class catalog.
    static bool isGroupFile(const std::string& name);

private:
    bool writeJournal() const;
    void commit();

    std::set<uint32_t> m_groups;
    // The journal's lines, in the order the files were kept.
    std::vector<std::string> m_lines;
    std::set<std::string> m_kept;
};

} // namespace PLA

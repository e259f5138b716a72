// Many stored objects in one file, addressed by class id and object id. The file is a run of
// records (class id, object id, length: 2 + 2 + 4 bytes little-endian, then the data padded with
// zeros to a multiple of 16); a deleted record keeps its length with both ids 0. The file is
// append-only: a stored object is always appended, and the record it replaces is flagged
// deleted only after the file was synced, so a process killed (or a power cut) at any point
// leaves the old or the new object; of two live records of one object the later one holds.
// An index in memory maps every live object (object id << 16 | class id) to its record. Once
// enough space is wasted, or when a class is dropped, the live records are copied to
// "xx" + name, which is synced and replaces the archive through "yy" + name, so that a later
// start can finish or undo the exchange. Every write is checked to its close: a full disk
// fails the operation and leaves the stored objects as they were.
//
// The scan trusts no length: a record running past the end of the file (the tail of an
// append cut short), a length that cannot be a record, or a header without length anywhere but
// at the start (the archive writes one only as the whole of an empty file; a file of zeros has
// them throughout) ends the scan with a reported data error, and the rest of the file is
// flagged as one deleted record so that later appends are found again. Used on its owner's
// thread only (the storage handler's "PLA" thread). Dropping a class (deleteAllOfClass) needs
// room for the compacted copy; without it the drop is refused.
#pragma once

#include "persistence/FSAI/IArchiveAccess.h"

#include <cstdint>
#include <map>
#include <string>

namespace FSAI
{
class IReader;
class IWriter;
class IAbstractFactory;
} // namespace FSAI

namespace PLA
{

class CFlashFileArchive : public FSAI::IArchiveAccess
{
public:
    static constexpr uint32_t HEADER_SIZE = 8;
    static constexpr uint32_t RECORD_LIMIT = 1048576;
    static constexpr uint32_t SCAN_BLOCK = 8192;
    static constexpr uint32_t GARBAGE_THRESHOLD = 5000;
    static constexpr float COMPACTION_RESERVE = 1000000.0f;
    static constexpr const char* DAMAGED_SUFFIX = ".damaged";

    explicit CFlashFileArchive(const std::string& name);
    // The creator of archive kind 1.
    static FSAI::IArchiveAccess* create(const std::string& name)
    {
        return new CFlashFileArchive(name);
    }
    ~CFlashFileArchive() override = default;

    bool deleteAllOfClass(unsigned short clsId) override;
    bool getFirst(unsigned short& objId, unsigned short& clsId) override;
    bool getNext(unsigned short& objId, unsigned short& clsId) override;
    bool remove(unsigned short clsId, unsigned short objId) override;
    bool read(unsigned short clsId, unsigned short objId, std::string& data) override;
    bool write(unsigned short clsId, unsigned short objId, const std::string& data) override;
    // fsync of the archive file and its folder when it changed since the last sync; true also
    // when there is nothing to put on the medium.
    bool sync() override;
    // Copies the file as it is to "<name>.damaged" (replacing an older copy) the first time it
    // is asked: a later copy would be of a file already being repaired. The copy's name, also
    // on later calls; empty without a file or when it could not be copied.
    std::string keepDamagedCopy() override;
    // Forgets what it read of its file (after the file was moved aside); the next use scans
    // the file of its name again.
    void rescan();

    const std::string& getArchiveName() const { return m_name; }
    uint32_t getGarbage() const { return m_garbage; }
    uint32_t getUsed() const { return m_used; }
    // Record position of a live object; -1 when the index does not hold it.
    int32_t findPosition(unsigned short clsId, unsigned short objId);
    // The record length of n data bytes: 8 + n rounded up to 16.
    static uint32_t recordLength(uint32_t dataSize) { return (dataSize + 23u) & ~15u; }
    static uint32_t makeKey(unsigned short clsId, unsigned short objId)
    {
        return (static_cast<uint32_t>(objId) << 16) | clsId;
    }

private:
    struct SHeader
    {
        uint16_t clsId = 0;
        uint16_t objId = 0;
        uint32_t length = 0;
    };
    struct SFound
    {
        bool found = false;
        uint32_t dataPos = 0;
        uint32_t length = 0;
    };

    static FSAI::IAbstractFactory& factory();
    // A writer updating the archive in place; one that cannot be opened (a full disk, a
    // refused link in the archive's place) is reported once here, naming why.
    std::unique_ptr<FSAI::IWriter> openWriter();
    static void decode(const unsigned char* bytes, SHeader& header);
    static void encode(const SHeader& header, unsigned char* bytes);

    void scan();
    // Flags [position, fileSize) as one deleted record after a damaged tail.
    void sealDamagedTail(uint32_t position, uint32_t fileSize, const char* why);
    SFound find(FSAI::IReader* reader, unsigned short clsId, unsigned short objId);
    bool append(unsigned short clsId, unsigned short objId, const std::string& data);
    void sealAfterFailedAppend(uint32_t position);
    bool readHeader(uint32_t position, SHeader& header);
    // syncFirst: the file is put on the medium before the record is flagged.
    bool deleteInPlace(uint32_t dataPos, uint32_t length, bool syncFirst);
    bool compact(unsigned short dropClsId);

    std::map<uint32_t, uint32_t> m_index;
    // The key the iteration stands on; kept as a key so that compaction (which rebuilds the
    // index) never leaves it dangling.
    uint32_t m_iterationKey = 0;
    bool m_iterating = false;
    std::string m_name;
    uint32_t m_garbage = 0;
    bool m_loaded = false;
    // A record was appended or flagged, or the file renamed, and that is not known to be on
    // the medium yet.
    bool m_unsynced = false;
    // keepDamagedCopy has run for this object, and what it kept.
    bool m_damagedCopyTried = false;
    std::string m_damagedCopy;
    uint32_t m_used = 0;
    // Why the archive could not be opened for writing, as last said; empty once it opened.
    std::string m_openFailureSaid;
};

} // namespace PLA

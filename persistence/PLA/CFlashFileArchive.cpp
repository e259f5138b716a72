#include "persistence/PLA/CFlashFileArchive.h"

#include "persistence/FSAI/IAbstractFactory.h"
#include "persistence/PLA/PLATraceZone.h"
#include "platform/win/WinFileCalls.h"
#include "platform/win/WinFiles.h"
#include "platform/win/WinPath.h"
#include "serialisation/SERI/SERIUtilities.h"
#include "serialisation/TCSI/assertionFailed.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <vector>

namespace PLA
{

namespace
{

// Kind 1: every archive name of the class catalog other than "Eeprom".
const bool s_flashArchiveCreatorRegistered =
    (FSAI::IArchiveAccess::registerArchiveCreator(FSAI::IArchiveAccess::eFlashFile,
                                                  &CFlashFileArchive::create),
     true);

} // namespace

CFlashFileArchive::CFlashFileArchive(const std::string& name) : m_name(name)
{
    (void)s_flashArchiveCreatorRegistered;
}

FSAI::IAbstractFactory& CFlashFileArchive::factory()
{
    FSAI::IAbstractFactory* instance = FSAI::IAbstractFactory::getInstance();
    TCSI_ASSERT(instance != nullptr);
    return *instance;
}

std::unique_ptr<FSAI::IWriter> CFlashFileArchive::openWriter()
{
    std::unique_ptr<FSAI::IWriter> writer(factory().createWriter(false, m_name, false));
    TCSI_ASSERT(writer != nullptr);
    // Each store tries again: the same reason is said once, until the archive opens.
    std::string why;
    if (!writer->isOk() && (why = WinFiles::lastError()) != m_openFailureSaid)
        reportWriteError(m_name, 0, why);
    m_openFailureSaid = why;
    return writer;
}

void CFlashFileArchive::decode(const unsigned char* bytes, SHeader& header)
{
    header.clsId = static_cast<uint16_t>(bytes[0] | (bytes[1] << 8));
    header.objId = static_cast<uint16_t>(bytes[2] | (bytes[3] << 8));
    header.length = static_cast<uint32_t>(bytes[4]) | (static_cast<uint32_t>(bytes[5]) << 8) |
                    (static_cast<uint32_t>(bytes[6]) << 16) |
                    (static_cast<uint32_t>(bytes[7]) << 24);
}

void CFlashFileArchive::encode(const SHeader& header, unsigned char* bytes)
{
    bytes[0] = static_cast<unsigned char>(header.clsId);
    bytes[1] = static_cast<unsigned char>(header.clsId >> 8);
    bytes[2] = static_cast<unsigned char>(header.objId);
    bytes[3] = static_cast<unsigned char>(header.objId >> 8);
    for (int i = 0; i < 4; ++i)
        bytes[4 + i] = static_cast<unsigned char>(header.length >> (8 * i));
}

void CFlashFileArchive::scan()
{
    m_loaded = true;
    FSAI::IAbstractFactory& files = factory();
    const std::string previous = "yy" + m_name;
    if (!files.exists(m_name) && files.exists(previous))
        TCSI_ASSERT(files.moveFile(previous, m_name));
    else if (files.exists(previous))
        // A compaction that was cut short after its new file took the archive's place.
        files.deleteFile(previous);
    // A compaction target left by a cut: the archive (or its previous file, just moved back)
    // holds everything it held.
    const std::string target = "xx" + m_name;
    if (files.exists(target))
        files.deleteFile(target);

    std::unique_ptr<FSAI::IReader> reader(files.createReader(false, m_name));
    TCSI_ASSERT(reader != nullptr);
    if (!reader->isOk())
        return;
    reader->seek(0, 2);
    const int told = reader->tell();
    if (told <= 0)
        return;
    const uint32_t fileSize = static_cast<uint32_t>(told);

    std::vector<unsigned char> buffer(SCAN_BLOCK);
    std::vector<uint32_t> stale;
    uint32_t bufferStart = 0;
    uint32_t bufferLength = 0;
    uint32_t position = 0;
    while (position < fileSize)
    {
        if (position + 9 > bufferStart + bufferLength || position < bufferStart)
        {
            const uint32_t wanted = std::min<uint32_t>(SCAN_BLOCK, fileSize - position);
            reader->seek(static_cast<int>(position), 0);
            const int got = reader->read(buffer.data(), static_cast<int>(wanted));
            bufferStart = position;
            bufferLength = got > 0 ? static_cast<uint32_t>(got) : 0;
            if (bufferLength != wanted)
            {
                sealDamagedTail(position, fileSize, "the file could not be read");
                break;
            }
        }
        if (position + HEADER_SIZE > bufferStart + bufferLength)
        {
            sealDamagedTail(position, fileSize, "a record header is cut short");
            break;
        }
        SHeader header;
        decode(buffer.data() + (position - bufferStart), header);
        const bool live = header.clsId != 0 && header.objId != 0;
        if (header.length != 0 &&
            (header.length < HEADER_SIZE || header.length > fileSize - position ||
             (live && header.length >= RECORD_LIMIT)))
        {
            sealDamagedTail(position, fileSize, "a record runs past the end of the file");
            break;
        }
        if (header.length == 0 && position > 0)
        {
            sealDamagedTail(position, fileSize, "a record has no length");
            break;
        }
        if (live)
        {
            m_used += header.length;
            auto [entry, fresh] =
                m_index.try_emplace(makeKey(header.clsId, header.objId), position);
            if (!fresh)
            {
                // A rewrite cut before its old record was flagged: the later record holds the
                // new value, the earlier one is flagged once the scan is done.
                stale.push_back(entry->second);
                entry->second = position;
            }
        }
        else
        {
            m_garbage += header.length;
        }
        position += header.length != 0 ? header.length : HEADER_SIZE;
    }
    reader.reset();
    for (uint32_t earlier : stale)
    {
        SHeader header;
        if (readHeader(earlier, header))
            deleteInPlace(earlier + HEADER_SIZE, header.length, true);
    }
}

bool CFlashFileArchive::readHeader(uint32_t position, SHeader& header)
{
    std::unique_ptr<FSAI::IReader> reader(factory().createReader(false, m_name));
    TCSI_ASSERT(reader != nullptr);
    unsigned char bytes[HEADER_SIZE];
    if (!reader->isOk())
        return false;
    reader->seek(static_cast<int>(position), 0);
    if (!reader->isOk() || reader->read(bytes, HEADER_SIZE) != static_cast<int>(HEADER_SIZE))
        return false;
    decode(bytes, header);
    return true;
}

void CFlashFileArchive::sealDamagedTail(uint32_t position, uint32_t fileSize, const char* why)
{
    const uint32_t length = std::max<uint32_t>(HEADER_SIZE, fileSize - position);
    reportDataError(m_name, position, why);
    std::unique_ptr<FSAI::IWriter> writer = openWriter();
    if (!writer->isOk())
        return;
    writer->seek(static_cast<int>(position), 0);
    unsigned char bytes[HEADER_SIZE];
    SHeader header;
    header.length = length;
    encode(header, bytes);
    if (writer->isOk() && writer->write(bytes, HEADER_SIZE) == static_cast<int>(HEADER_SIZE) &&
        writer->close())
        m_garbage += length;
}

CFlashFileArchive::SFound CFlashFileArchive::find(FSAI::IReader* reader, unsigned short clsId,
                                                  unsigned short objId)
{
    SFound result;
    if (reader == nullptr || !reader->isOk())
        return result;
    // The index holds every live record, so an object it does not hold is not in the file.
    auto entry = m_index.find(makeKey(clsId, objId));
    if (entry == m_index.end())
        return result;
    reader->seek(static_cast<int>(entry->second), 0);
    unsigned char bytes[HEADER_SIZE];
    if (!reader->isOk() || reader->read(bytes, HEADER_SIZE) != static_cast<int>(HEADER_SIZE))
        return result;
    SHeader header;
    decode(bytes, header);
    result.length = header.length;
    result.dataPos = entry->second + HEADER_SIZE;
    result.found = header.clsId == clsId && header.objId == objId && header.length >= HEADER_SIZE &&
                   header.length < RECORD_LIMIT;
    return result;
}

int32_t CFlashFileArchive::findPosition(unsigned short clsId, unsigned short objId)
{
    if (!m_loaded)
        scan();
    auto entry = m_index.find(makeKey(clsId, objId));
    return entry != m_index.end() ? static_cast<int32_t>(entry->second) : -1;
}

bool CFlashFileArchive::getFirst(unsigned short& objId, unsigned short& clsId)
{
    if (!m_loaded)
        scan();
    m_iterating = !m_index.empty();
    if (!m_iterating)
        return false;
    m_iterationKey = m_index.begin()->first;
    objId = static_cast<unsigned short>(m_iterationKey >> 16);
    clsId = static_cast<unsigned short>(m_iterationKey & 0xFFFF);
    return true;
}

bool CFlashFileArchive::getNext(unsigned short& objId, unsigned short& clsId)
{
    if (!m_loaded)
        scan();
    if (!m_iterating)
        return false;
    auto next = m_index.upper_bound(m_iterationKey);
    m_iterating = next != m_index.end();
    if (!m_iterating)
        return false;
    m_iterationKey = next->first;
    objId = static_cast<unsigned short>(m_iterationKey >> 16);
    clsId = static_cast<unsigned short>(m_iterationKey & 0xFFFF);
    return true;
}

bool CFlashFileArchive::read(unsigned short clsId, unsigned short objId, std::string& data)
{
    if (!m_loaded)
        scan();
    std::unique_ptr<FSAI::IReader> reader(factory().createReader(false, m_name));
    TCSI_ASSERT(reader != nullptr);
    const SFound record = find(reader.get(), clsId, objId);
    if (!record.found)
        return false;
    const uint32_t size = ((record.length + 15u) & ~15u) - HEADER_SIZE;
    data.assign(size, '\0');
    reader->seek(static_cast<int>(record.dataPos), 0);
    const int got = reader->read(data.data(), static_cast<int>(size));
    if (got < 0 || static_cast<uint32_t>(got) < record.length - HEADER_SIZE)
    {
        reportDataError(m_name, record.dataPos, "a record comes short");
        data.clear();
        return false;
    }
    // Padding past the end of the file (a record length that is no multiple of 16) reads as zeros.
    return true;
}

bool CFlashFileArchive::write(unsigned short clsId, unsigned short objId, const std::string& data)
{
    TCSI_ASSERT(clsId != 0 && objId != 0);
    if (!m_loaded)
        scan();
    SFound record;
    {
        std::unique_ptr<FSAI::IReader> reader(factory().createReader(false, m_name));
        TCSI_ASSERT(reader != nullptr);
        record = find(reader.get(), clsId, objId);
    }
    // Never over the old record, not even when the new one fits: a cut between two blocks of
    // the host would leave the new start over the old end. The new record goes to the end of
    // the file first; only once it is on the medium is the old one flagged, so a cut at any
    // point leaves the old or the new object (a scan takes the later of two live records).
    if (!append(clsId, objId, data))
        return false;
    if (record.found)
        deleteInPlace(record.dataPos, record.length, true);
    compact(0);
    return true;
}

bool CFlashFileArchive::sync()
{
    FSAI::IAbstractFactory& files = factory();
    if (!m_unsynced || !files.exists(m_name))
        return true;
    std::unique_ptr<FSAI::IWriter> writer = openWriter();
    if (!writer->isOk() || !writer->sync() || !writer->close())
        return false;
    // A new archive file lasts a power cut only once its folder holds its name on the medium.
    if (!WinFileCalls::syncFolder(WinFileCalls::folderOf(WinPath::toHost(m_name))) &&
        errno != EINVAL)
        return false;
    m_unsynced = false;
    return true;
}

std::string CFlashFileArchive::keepDamagedCopy()
{
    if (!m_damagedCopyTried)
    {
        m_damagedCopyTried = true;
        const std::string copy = m_name + DAMAGED_SUFFIX;
        if (factory().exists(m_name) && SERI::copyFile(m_name, copy))
            m_damagedCopy = copy;
    }
    return m_damagedCopy;
}

void CFlashFileArchive::rescan()
{
    m_index.clear();
    m_iterating = false;
    m_garbage = 0;
    m_used = 0;
    m_loaded = false;
    m_unsynced = false;
}

bool CFlashFileArchive::append(unsigned short clsId, unsigned short objId, const std::string& data)
{
    const uint32_t length = recordLength(static_cast<uint32_t>(data.size()));
    TCSI_ASSERT(data.size() < RECORD_LIMIT && length < RECORD_LIMIT);
    std::unique_ptr<FSAI::IWriter> writer = openWriter();
    if (!writer->isOk())
        return false;
    writer->seek(0, 2);
    const int position = writer->tell();
    if (!writer->isOk() || position < 0)
        return false;
    // Header, data and padding go out as one block, so the record reaches the file whole or
    // as one damaged tail that the next scan seals.
    std::string record(length, '\0');
    SHeader header{clsId, objId, length};
    encode(header, reinterpret_cast<unsigned char*>(record.data()));
    std::memcpy(record.data() + HEADER_SIZE, data.data(), data.size());
    errno = 0;
    const int written = writer->write(record.data(), static_cast<int>(length));
    // A full disk may refuse the last buffered bytes only when the file is closed.
    if (!writer->close() || written != static_cast<int>(length))
    {
        reportWriteError(m_name, static_cast<uint32_t>(position), errno != 0 ? errno : EIO);
        // Whatever part of the record reached the file is a damaged tail: sealed now, so the
        // next append is found again, or by the next scan.
        sealAfterFailedAppend(static_cast<uint32_t>(position));
        return false;
    }
    m_index[makeKey(clsId, objId)] = static_cast<uint32_t>(position);
    m_used += length;
    m_unsynced = true;
    return true;
}

void CFlashFileArchive::sealAfterFailedAppend(uint32_t position)
{
    std::unique_ptr<FSAI::IReader> reader(factory().createReader(false, m_name));
    TCSI_ASSERT(reader != nullptr);
    if (!reader->isOk())
        return;
    reader->seek(0, 2);
    const int told = reader->tell();
    reader.reset();
    if (told > static_cast<int>(position))
        sealDamagedTail(position, static_cast<uint32_t>(told),
                        "a record could not be written whole");
}

bool CFlashFileArchive::deleteInPlace(uint32_t dataPos, uint32_t length, bool syncFirst)
{
    std::unique_ptr<FSAI::IWriter> writer = openWriter();
    if (!writer->isOk())
        return false;
    // The record that replaces this one must be on the medium before this one is flagged.
    if (syncFirst && !writer->sync())
        return false;
    writer->seek(static_cast<int>(dataPos - HEADER_SIZE), 0);
    unsigned char bytes[HEADER_SIZE];
    SHeader header;
    header.length = length;
    encode(header, bytes);
    if (!writer->isOk() || writer->write(bytes, HEADER_SIZE) != static_cast<int>(HEADER_SIZE) ||
        !writer->close())
        return false;
    m_garbage += length;
    m_used -= std::min(m_used, length);
    m_unsynced = true;
    return true;
}

bool CFlashFileArchive::remove(unsigned short clsId, unsigned short objId)
{
    if (!m_loaded)
        scan();
    SFound record;
    {
        std::unique_ptr<FSAI::IReader> reader(factory().createReader(false, m_name));
        TCSI_ASSERT(reader != nullptr);
        record = find(reader.get(), clsId, objId);
    }
    if (!record.found)
        return false;
    if (!deleteInPlace(record.dataPos, record.length, false))
        return false;
    m_index.erase(makeKey(clsId, objId));
    compact(0);
    return true;
}

bool CFlashFileArchive::deleteAllOfClass(unsigned short clsId)
{
    if (!m_loaded)
        scan();
    return compact(clsId);
}

bool CFlashFileArchive::compact(unsigned short dropClsId)
{
    if (!m_loaded)
        scan();
    if (dropClsId == 0 && (m_garbage < GARBAGE_THRESHOLD || m_used > 4u * m_garbage))
        return true;
    if (dropClsId != 0 && std::none_of(m_index.begin(), m_index.end(), [dropClsId](const auto& e) {
            return (e.first & 0xFFFFu) == dropClsId;
        }))
        return true;
    FSAI::IAbstractFactory& files = factory();
    // An archive without a file holds nothing to compact or drop.
    if (!files.exists(m_name))
        return true;
    // Without room for the compacted copy the archive stays as it is; a class to be dropped is
    // then still there, which its caller is told.
    if (files.getFreeSpace() < static_cast<float>(m_used) + COMPACTION_RESERVE)
        return dropClsId == 0;

    const std::string target = "xx" + m_name;
    const std::string previous = "yy" + m_name;
    std::map<uint32_t, uint32_t> index;
    uint32_t used = 0;
    bool writerOk = false;
    {
        std::unique_ptr<FSAI::IReader> reader(files.createReader(false, m_name));
        std::unique_ptr<FSAI::IWriter> writer(files.createWriter(false, target, true));
        TCSI_ASSERT(reader != nullptr && writer != nullptr);
        uint32_t position = 0;
        uint32_t written = 0;
        std::string record;
        while (reader->isOk() && writer->isOk())
        {
            reader->seek(static_cast<int>(position), 0);
            unsigned char bytes[HEADER_SIZE];
            if (!reader->isOk() ||
                reader->read(bytes, HEADER_SIZE) != static_cast<int>(HEADER_SIZE))
                break;
            SHeader header;
            decode(bytes, header);
            const bool live = header.clsId != 0 && header.objId != 0;
            // Only the record the index holds: an earlier copy of the same object (a rewrite
            // cut before its old record was flagged) is left behind.
            const auto held = m_index.find(makeKey(header.clsId, header.objId));
            if (live && header.clsId != dropClsId && header.length >= HEADER_SIZE &&
                header.length < RECORD_LIMIT && held != m_index.end() && held->second == position)
            {
                record.assign(header.length, '\0');
                std::memcpy(record.data(), bytes, HEADER_SIZE);
                const int rest = static_cast<int>(header.length - HEADER_SIZE);
                const int got = rest > 0 ? reader->read(record.data() + HEADER_SIZE, rest) : 0;
                if (got != rest)
                    break;
                index[makeKey(header.clsId, header.objId)] = written;
                // A full disk ends the compaction; the archive stays as it was.
                if (writer->write(record.data(), static_cast<int>(header.length)) !=
                    static_cast<int>(header.length))
                    break;
                written += header.length;
                used += header.length;
            }
            position += header.length != 0 ? header.length : HEADER_SIZE;
        }
        reader.reset();
        writerOk = writer->isOk();
        if (writerOk && written == 0)
        {
            const unsigned char empty[HEADER_SIZE] = {};
            writer->write(empty, HEADER_SIZE);
        }
        // The new file must be whole on the medium before it takes the archive's place.
        writerOk = writer->isOk() && writer->sync() && writer->close();
    }
    if (writerOk && files.moveFile(m_name, previous))
    {
        if (files.moveFile(target, m_name))
        {
            TCSI_ASSERT(files.deleteFile(previous));
            m_index.swap(index);
            m_garbage = 0;
            m_used = used;
            // The file is whole on the medium, but the folder's new name for it is not yet.
            m_unsynced = true;
            return true;
        }
    }
    files.deleteFile(target);
    return false;
}

} // namespace PLA

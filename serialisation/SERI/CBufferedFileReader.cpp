#include "serialisation/SERI/CBufferedFileReader.h"

#include "ExternalSource/PrecompiledHeader/RcHandle.h"
#include "ExternalSource/PrecompiledHeader/RcPtrImpl.h"
#include "persistence/FSAI/CMachineFiles.h"
#include "persistence/FSAI/CMemoryCard.h"
#include "persistence/FSAI/CTrustList.h"
#include "persistence/FSAI/IAbstractFactory.h"
#include "platform/win/WinFiles.h"
#include "platform/win/WinPath.h"
#include "serialisation/SERI/CBinaryBufferReader.h"
#include "serialisation/SERI/CBinaryReader.h"
#include "serialisation/SERI/CStringBufferReader.h"
#include "serialisation/SERI/IFileContainer.h"
#include "serialisation/SERI/SERIStreamErrors.h"
#include "serialisation/SERI/SERITraceZone.h"
#include "serialisation/SERI/SERIUtilities.h"
#include "serialisation/TCSI/assertionFailed.h"

#include <algorithm>
#include <new>

namespace SERI
{

namespace
{
// Reads the whole of an open reader into a buffer with a terminating zero; false when it cannot
// be measured, allocated or read completely (a file that shrank while being read).
bool bufferedFileReadWhole(FSAI::IReader& reader, std::unique_ptr<char[]>& buffer, int& size,
                           const std::string& name)
{
    reader.seek(0, 2);
    size = reader.tell();
    reader.seek(0, 0);
    if (size < 0)
        return false;
    // A small archive member may claim a size that would take the machine's memory.
    if (static_cast<uint32_t>(size) > CBufferedFileReader::WHOLE_FILE_LIMIT)
    {
        const std::string text =
            "'" + name + "' has " + std::to_string(size) + " bytes, more than the " +
            std::to_string(CBufferedFileReader::WHOLE_FILE_LIMIT) + " a file read whole may have";
        WinFiles::setLastError(text);
        reportReadWriteError(-1, text.c_str());
        return false;
    }
    buffer.reset(new (std::nothrow) char[static_cast<size_t>(size) + 1]);
    if (!buffer)
        return false;
    buffer[static_cast<size_t>(size)] = '\0';
    // In pieces, so that a read that is no longer wanted ends within one piece.
    int done = 0;
    while (done < size)
    {
        if (CBufferedFileReader::CWholeReadStop::stopped())
            return false;
        const int piece =
            std::min(size - done, static_cast<int>(CBufferedFileReader::WHOLE_READ_PIECE));
        if (reader.read(buffer.get() + done, piece) != piece)
            return false;
        done += piece;
    }
    return true;
}

// The innermost stop scope of this thread's whole reads.
thread_local CBufferedFileReader::CWholeReadStop* t_wholeReadStop = nullptr;

// An import read that keeps no local copy says why.
void bufferedFileNoCopy(const std::string& found, const std::string& baseName,
                        const std::string& why)
{
    if (!traceZone.isEnabled(TCSI::eWarning))
        return;
    RcPtr<BTI::ITypedWriter> trace;
    traceZone.getWriter(trace, TCSI::eWarning, TCSI::eDefault);
    trace->write("no local copy of '" + found + "' as '" + baseName + "': " + why);
}

FSAI::IReader* bufferedFileOpen(FSAI::IAbstractFactory& factory, int locationFlag,
                                const std::string& name)
{
    FSAI::IReader* reader = factory.openReader(locationFlag, name);
    if (reader != nullptr && !reader->isOk())
    {
        delete reader;
        reader = nullptr;
    }
    return reader;
}
} // namespace

CBufferedFileReader::CBufferedFileReader(const std::string& fileName, const std::string& location,
                                         int mode, bool import, EFileSource from)
    : m_fileScope(location.empty() ? fileName : location + "\\" + fileName)
{
    bool importRequest = import && isImportFromExternalMedia();
    std::string path = location;
    if (!location.empty() && location.back() != '\\')
        path += '\\';
    path += fileName;

    if (WinPath::climbsUp(fileName))
    {
        reportRefusedPath(fileName.c_str());
        return;
    }
    FSAI::IAbstractFactory* factory = FSAI::IAbstractFactory::getInstance();
    TCSI_ASSERT(factory != nullptr);

    // A member: the container name from its last folder separator on, as in "x.zip|member".
    const size_t bar = fileName.find('|');
    RcPtr<FSAI::IReader> member;
    std::unique_ptr<FSAI::IReader> file;
    std::string baseName;
    bool copyWanted = false;
    std::string foundName;
    if (bar != std::string::npos)
    {
        const size_t slash = fileName.rfind('\\', bar);
        IFileContainer::CFactory::getInstance().openMember(
            member, fileName.substr(slash == std::string::npos ? 0 : slash + 1));
        if (member.isNull() || !member->isOk())
            return;
        importRequest = false;
    }
    else
    {
        // Only a plain base name may be looked for or copied into the machine's own folders.
        baseName = WinPath::baseName(fileName);
        const bool plainBase = WinPath::staysInside(baseName);
        const bool cardAllowed = from == EFileSource::eMachineOrCard;
        if (!cardAllowed && FSAI::CMemoryCard::isOnCard(path))
        {
            const std::string text = "refused '" + path + "': it is on a memory card";
            WinFiles::setLastError(text);
            reportReadWriteError(-1, text.c_str());
            return;
        }
        foundName = path;
        file.reset(bufferedFileOpen(*factory, 1, path));
        if (!file && plainBase && cardAllowed)
        {
            foundName = FSAI::CMemoryCard::importName(baseName);
            file.reset(bufferedFileOpen(*factory, 0, foundName));
        }
        if (!file && plainBase)
        {
            foundName = baseName;
            file.reset(bufferedFileOpen(*factory, 0, baseName));
            importRequest = false;
        }
        if (!file)
            return;
        importRequest = importRequest && plainBase;
        // Copying a file onto itself would empty it first.
        copyWanted = importRequest && foundName != baseName;
        // The machine's own files are never replaced by what it reads.
        if (copyWanted && FSAI::CMachineFiles::isMachineName(baseName))
        {
            bufferedFileNoCopy(foundName, baseName, "it is the machine's own");
            copyWanted = false;
        }
    }

    FSAI::IReader& source = member.isNull() ? *file : *member;
    int size = 0;
    if (importRequest || mode != 3 || !member.isNull())
    {
        if (!bufferedFileReadWhole(source, m_buffer, size, fileName))
        {
            m_buffer.reset();
            return;
        }
        file.reset();
        member = nullptr;
        if (mode != 3)
        {
            auto text = std::make_unique<CStringBufferReader>(m_buffer.get(), size);
            m_text = text.get();
            m_inner = std::move(text);
        }
        else
            m_inner = std::make_unique<CBinaryBufferReader>(m_buffer.get(), size);
    }
    else
        m_inner = std::make_unique<CBinaryReader>(RcHandle<FSAI::IReader>(file.release()));

    // Bytes from a card reach the machine's folder only when the machine trusts them.
    if (copyWanted && FSAI::CMemoryCard::isOnCard(foundName) &&
        !FSAI::CTrustList::isListed(
            FSAI::CTrustList::digestOf(m_buffer.get(), static_cast<size_t>(size))))
    {
        bufferedFileNoCopy(foundName, baseName,
                           std::string("its digest is not listed in ") +
                               FSAI::CTrustList::FILE_NAME);
        copyWanted = false;
    }
    // The local copy is replaced only by a complete one; the one it replaces stays as a backup.
    if (copyWanted && !writeFileWhole(baseName, m_buffer.get(), size, true))
        reportReadWriteError(0, baseName.c_str());
}

CBufferedFileReader::~CBufferedFileReader() = default;

CBufferedFileReader::CWholeReadStop::CWholeReadStop(Query query)
    : m_query(query), m_outer(t_wholeReadStop)
{
    t_wholeReadStop = this;
}

CBufferedFileReader::CWholeReadStop::~CWholeReadStop()
{
    TCSI_ASSERT(t_wholeReadStop == this);
    t_wholeReadStop = m_outer;
}

bool CBufferedFileReader::CWholeReadStop::stopped()
{
    const CWholeReadStop* scope = t_wholeReadStop;
    return scope != nullptr && scope->m_query != nullptr && scope->m_query();
}

int CBufferedFileReader::getCurrentPos()
{
    TCSI_ASSERT(m_inner != nullptr);
    return m_inner->getCurrentPos();
}

} // namespace SERI

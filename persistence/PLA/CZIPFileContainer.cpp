#include "persistence/PLA/CZIPFileContainer.h"

#include "persistence/FSAI/IAbstractFactory.h"
#include "persistence/PLA/CZIPFileReader.h"
#include "persistence/PLA/CZIPImport.h"
#include "serialisation/SERI/SERIStreamErrors.h"
#include "serialisation/SERI/SERIUtilities.h"
#include "serialisation/TCSI/CTraceZone.h"
#include "serialisation/TCSI/assertionFailed.h"

#include <memory>

namespace PLA
{

namespace
{
TCSI::CTraceZone s_zipContainerZone("PLA", TCSI::eWarning);
} // namespace

CZIPFileContainer::CFileEnumerator::CFileEnumerator(std::vector<FSAI::CFileInfo> matches)
    : m_matches(std::move(matches))
{
}

FSAI::CFileInfo CZIPFileContainer::CFileEnumerator::getNext()
{
    if (m_next >= m_matches.size())
        return FSAI::CFileInfo();
    return m_matches[m_next++];
}

CZIPFileContainer::CZIPFileContainer(const std::string& archiveName) : m_archiveName(archiveName) {}

bool CZIPFileContainer::open()
{
    CMutexGuard guard(m_mutex);
    return openLocked();
}

void CZIPFileContainer::close()
{
    CMutexGuard guard(m_mutex);
    m_directory.clear();
    m_opened = false;
    m_source = nullptr;
}

std::string CZIPFileContainer::getError()
{
    CMutexGuard guard(m_mutex);
    return m_error;
}

void CZIPFileContainer::reportError(const std::string& text)
{
    m_error = text;
    // Every use of an archive that does not open opens it again: its fault is said once, until
    // it opens or fails another way.
    if (m_error == m_errorSaid)
        return;
    m_errorSaid = m_error;
    SERI::reportFormatError(-1, m_error.c_str());
    if (s_zipContainerZone.isEnabled(TCSI::eError))
    {
        RcPtr<BTI::ITypedWriter> writer;
        s_zipContainerZone.getWriter(writer, TCSI::eError, TCSI::eDefault);
        writer->write(m_error);
    }
}

// A member that cannot be addressed is reported like a bad file, but the archive still opens.
void CZIPFileContainer::reportLeftOut(const std::string& text)
{
    SERI::reportFormatError(-1, text.c_str());
    if (s_zipContainerZone.isEnabled(TCSI::eWarning))
    {
        RcPtr<BTI::ITypedWriter> writer;
        s_zipContainerZone.getWriter(writer, TCSI::eWarning, TCSI::eDefault);
        writer->write(text);
    }
}

bool CZIPFileContainer::openLocked()
{
    if (m_opened)
        return true;
    m_error.clear();
    const bool bareName = m_archiveName.find_first_of("/\\") == std::string::npos;
    if (bareName && SERI::isImportFromExternalMedia())
    {
        m_source = nullptr;
        importFromExternalMedia();
    }

    m_directory.clear();
    FSAI::IAbstractFactory* factory = FSAI::IAbstractFactory::getInstance();
    TCSI_ASSERT(factory != nullptr);
    if (m_source.isNull() && !m_archiveName.empty() && factory->exists(m_archiveName))
    {
        std::unique_ptr<FSAI::IReader> file(factory->createReader(false, m_archiveName));
        if (file && file->isOk())
            m_source = RcPtr<IZIPDataSource>(new CZIPFileSource(std::move(file)));
    }
    if (m_source.isNull())
        return false;
    if (!m_directory.read(*m_source, m_archiveName))
    {
        m_source = nullptr;
        reportError(m_directory.getError());
        return false;
    }
    for (const std::string& notice : m_directory.getLeftOut())
        reportLeftOut(notice);
    m_errorSaid.clear();
    m_opened = true;
    return true;
}

// A copy that cannot be taken leaves the archive as it was; the container opens that. The
// refusal is about the card's archive: it is said naming that file, not the member whose read
// happened to open the archive first.
void CZIPFileContainer::importFromExternalMedia()
{
    std::string error;
    if (CZIPImport::importArchive(m_archiveName, error))
        return;
    SERI::CStreamFileScope scope(CZIPImport::sourceName(m_archiveName));
    reportError(error);
}

int CZIPFileContainer::findMember(const char* name)
{
    CMutexGuard guard(m_mutex);
    if (!openLocked())
        return 0;
    const CZIPDirectory::CMember* member = m_directory.find(name);
    return member != nullptr ? static_cast<int>(member->size) : 0;
}

void CZIPFileContainer::createFileEnumerator(RcHandle<FSAI::IFileEnumerator>& out,
                                             const std::string& pattern)
{
    out.reset();
    CMutexGuard guard(m_mutex);
    if (!openLocked() || m_directory.getMembers().empty())
        return;
    std::vector<FSAI::CFileInfo> matches;
    for (const CZIPDirectory::CMember* member : m_directory.match(pattern))
    {
        FSAI::CFileInfo info;
        info.setFlags(FSAI::CFileInfo::eFlagReadOnly);
        info.setName(member->name);
        info.setSize(static_cast<int32_t>(member->size));
        matches.push_back(info);
    }
    out.reset(new CFileEnumerator(std::move(matches)));
}

void CZIPFileContainer::openReader(RcPtr<FSAI::IReader>& out, const char* name)
{
    out = nullptr;
    CMutexGuard guard(m_mutex);
    if (!openLocked())
        return;
    const CZIPDirectory::CMember* member = m_directory.find(name);
    if (member != nullptr)
        out = RcPtr<FSAI::IReader>(new CZIPFileReader(m_source, *member));
}

} // namespace PLA

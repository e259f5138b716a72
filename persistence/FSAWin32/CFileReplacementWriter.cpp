#include "persistence/FSAWin32/CFileReplacementWriter.h"

#include "platform/win/WinPath.h"
#include "serialisation/TCSI/assertionFailed.h"

#include <cstdio>

namespace FSAWin32
{

namespace
{

// The host path; a name the host cannot have gives one that cannot be created.
std::string replacementHostPath(const std::string& path)
{
    const std::string host = WinPath::toHost(path);
    return host.empty() ? std::string("/nonexistent/") + path : host;
}

} // namespace

CFileReplacementWriter::CFileReplacementWriter(const std::string& path, const std::string& backup,
                                               const std::string& root)
    : m_file(replacementHostPath(path), root)
{
    if (!backup.empty())
        m_file.keepPrevious(replacementHostPath(backup));
}

int CFileReplacementWriter::tell()
{
    return static_cast<int>(m_file.tell());
}

bool CFileReplacementWriter::isOk()
{
    return m_closed ? m_kept : m_file.isOk();
}

void CFileReplacementWriter::seek(int offset, int whence)
{
    static const int origins[] = {SEEK_SET, SEEK_CUR, SEEK_END};
    TCSI_ASSERT(whence >= 0 && whence <= 2);
    if (!m_closed)
        m_file.seek(offset, origins[whence]);
}

int CFileReplacementWriter::write(const void* data, int length)
{
    TCSI_ASSERT(data != nullptr || length <= 0);
    if (m_closed || length <= 0)
        return 0;
    return m_file.write(data, static_cast<size_t>(length)) ? length : 0;
}

bool CFileReplacementWriter::close()
{
    if (!m_closed)
    {
        m_closed = true;
        m_kept = m_file.commit();
    }
    return m_kept;
}

} // namespace FSAWin32

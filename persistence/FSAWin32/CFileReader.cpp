#include "persistence/FSAWin32/CFileReader.h"

#include "platform/win/WinFiles.h"
#include "serialisation/TCSI/assertionFailed.h"

namespace FSAWin32
{

CFileReader::CFileReader(const std::string& path)
    : m_file(WinFiles::openStream(path, "rb")), m_ok(m_file != nullptr)
{
}

CFileReader::~CFileReader()
{
    if (m_file != nullptr)
        std::fclose(m_file);
}

int CFileReader::tell()
{
    TCSI_ASSERT(m_file != nullptr);
    long position = std::ftell(m_file);
    if (position < 0)
        m_ok = false;
    return static_cast<int>(position);
}

bool CFileReader::isOk()
{
    return m_ok;
}

int CFileReader::read(void* buffer, int length)
{
    TCSI_ASSERT(m_file != nullptr && buffer != nullptr);
    if (length <= 0)
        return 0;
    size_t count = std::fread(buffer, 1, static_cast<size_t>(length), m_file);
    if (std::ferror(m_file) || std::feof(m_file))
        m_ok = false;
    return static_cast<int>(count);
}

void CFileReader::seek(int offset, int whence)
{
    TCSI_ASSERT(m_file != nullptr);
    static const int origins[] = {SEEK_SET, SEEK_CUR, SEEK_END};
    TCSI_ASSERT(whence >= 0 && whence <= 2);
    if (std::fseek(m_file, offset, origins[whence]) != 0 || std::feof(m_file))
        m_ok = false;
}

} // namespace FSAWin32

#include "persistence/FSAWin32/CFileWriter.h"

#include "platform/win/WinFileCalls.h"
#include "platform/win/WinFiles.h"
#include "serialisation/TCSI/assertionFailed.h"

namespace FSAWin32
{

CFileWriter::CFileWriter(const std::string& path, bool truncate, WinFiles::ELinks links,
                         const std::string& root)
{
    auto open = [&](const char* mode) {
        return root.empty() ? WinFiles::openStream(path, mode, links)
                            : WinFiles::openBelow(root, path, mode, true);
    };
    if (!truncate)
        m_file = open("r+b");
    // Only a missing file is made: a refused link stays refused.
    if (m_file == nullptr && (truncate || !WinFiles::exists(path)))
        m_file = open("wb");
    m_ok = m_file != nullptr;
}

CFileWriter::~CFileWriter()
{
    close();
}

int CFileWriter::tell()
{
    TCSI_ASSERT(m_file != nullptr);
    long position = std::ftell(m_file);
    if (position < 0)
        m_ok = false;
    return static_cast<int>(position);
}

bool CFileWriter::isOk()
{
    return m_ok;
}

void CFileWriter::seek(int offset, int whence)
{
    TCSI_ASSERT(m_file != nullptr);
    static const int origins[] = {SEEK_SET, SEEK_CUR, SEEK_END};
    TCSI_ASSERT(whence >= 0 && whence <= 2);
    if (std::fseek(m_file, offset, origins[whence]) != 0)
        m_ok = false;
}

int CFileWriter::write(const void* data, int length)
{
    TCSI_ASSERT(m_file != nullptr && (data != nullptr || length <= 0));
    if (length <= 0)
        return 0;
    size_t count = std::fwrite(data, 1, static_cast<size_t>(length), m_file);
    if (count != static_cast<size_t>(length) || std::ferror(m_file))
        m_ok = false;
    return static_cast<int>(count);
}

bool CFileWriter::flush()
{
    TCSI_ASSERT(m_file != nullptr);
    if (std::fflush(m_file) != 0 || std::ferror(m_file))
        m_ok = false;
    return m_ok;
}

bool CFileWriter::sync()
{
    if (flush() && WinFileCalls::current().fsync(::fileno(m_file)) != 0)
        m_ok = false;
    return m_ok;
}

bool CFileWriter::close()
{
    if (m_file == nullptr)
        return m_ok;
    // fclose writes what is still buffered: a full disk may show only here.
    if (std::fflush(m_file) != 0 || std::ferror(m_file))
        m_ok = false;
    if (std::fclose(m_file) != 0)
        m_ok = false;
    m_file = nullptr;
    return m_ok;
}

} // namespace FSAWin32

#include "persistence/FSAWin32/CWin32FileEnumerator.h"

namespace FSAWin32
{

CWin32FileEnumerator::CWin32FileEnumerator(const std::string& pattern) : m_find(pattern) {}

FSAI::CFileInfo CWin32FileEnumerator::getNext()
{
    FSAI::CFileInfo info;
    if (!m_find.hasEntry())
        return info;
    const WinFindData& entry = m_find.entry();
    info.setName(entry.name);
    info.setSize(static_cast<int32_t>(static_cast<uint32_t>(entry.size)));
    info.setFlags((entry.isFolder ? FSAI::CFileInfo::eFlagFolder : 0) |
                  (entry.isReadOnly ? FSAI::CFileInfo::eFlagReadOnly : 0));
    m_find.next();
    return info;
}

bool CWin32FileEnumerator::hasMore()
{
    return m_find.hasEntry();
}

} // namespace FSAWin32

// File enumerator over a host folder: the matches of a pattern (a machine path, wildcards
// allowed in its last part), "." and ".." included as the host search delivers them. One
// thread at a time.
#pragma once

#include "persistence/FSAI/IFileEnumerator.h"
#include "platform/win/WinFindFile.h"

#include <string>

namespace FSAWin32
{

class CWin32FileEnumerator : public FSAI::IFileEnumerator
{
public:
    explicit CWin32FileEnumerator(const std::string& pattern);

    FSAI::CFileInfo getNext() override;
    bool hasMore() override;
    using FSAI::IFileEnumerator::getNext;

private:
    WinFindFile m_find;
};

} // namespace FSAWin32

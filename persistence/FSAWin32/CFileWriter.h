// Writer of a host file through a C stream: "wb" when truncating, else "r+b" (update in place)
// falling back to "wb" for a missing file. ok starts true exactly when the file opened and
// turns false on a write or seek error. One thread at a time.
#pragma once

#include "persistence/FSAI/IWriter.h"

#include <cstdio>
#include <string>

namespace FSAWin32 {

class CFileWriter : public FSAI::IWriter
{
public:
    CFileWriter(const std::string& path, bool truncate);
    ~CFileWriter() override;

    int tell() override;
    bool isOk() override;
    void seek(int offset, int whence) override;
    int write(const void* data, int length) override;

private:
    FILE* m_file = nullptr;
    bool m_ok = false;
};

} // namespace FSAWin32

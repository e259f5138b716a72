// Writer of a host file through a C stream: "wb" when truncating, else "r+b" (update in place)
// falling back to "wb" for a missing file. ok starts true exactly when the file opened and
// turns false on any write, seek, flush or close error, including a short write (a full disk or
// a file size limit); the stream's buffer hides such errors until it is flushed, so flush and
// close are checked too. One thread at a time.
#pragma once

#include "persistence/FSAI/IWriter.h"
#include "platform/win/WinFiles.h"

#include <cstdio>
#include <string>

namespace FSAWin32
{

class CFileWriter : public FSAI::IWriter
{
public:
    // links: eRefuse for the machine's own files, so that a link in their place is never
    // written through. root: the machine's folder (a host path) the file lies in, from which
    // every step is taken without following a link and where a file with a second name is
    // refused (WinFiles::openBelow); none for the path as it is.
    CFileWriter(const std::string& path, bool truncate,
                WinFiles::ELinks links = WinFiles::ELinks::eFollow, const std::string& root = "");
    // A writer on no file: never ok (a refused file).
    CFileWriter() = default;
    ~CFileWriter() override;

    int tell() override;
    bool isOk() override;
    void seek(int offset, int whence) override;
    int write(const void* data, int length) override;
    bool flush() override;
    bool sync() override;
    bool close() override;

private:
    FILE* m_file = nullptr;
    bool m_ok = false;
};

} // namespace FSAWin32

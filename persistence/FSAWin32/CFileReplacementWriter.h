// Writer of a file that is replaced whole: the bytes go to "<name>.new" (WinFileReplacement),
// and close puts them on the medium and in the file's place, answering whether they are kept
// there. A writer deleted without close, or one that failed on the way, leaves the file as it
// was. ok turns false on any refused write or seek and stays false. One thread at a time.
#pragma once

#include "persistence/FSAI/IWriter.h"
#include "platform/win/WinFileReplacement.h"

#include <string>

namespace FSAWin32
{

class CFileReplacementWriter : public FSAI::IWriter
{
public:
    // path: a machine path; root: the host folder of the machine's it lies in, whose folders
    // on the way are then taken without following a link (none: the path as it is).
    explicit CFileReplacementWriter(const std::string& path, const std::string& backup = "",
                                    const std::string& root = "");

    int tell() override;
    bool isOk() override;
    void seek(int offset, int whence) override;
    int write(const void* data, int length) override;
    // Nothing is buffered here; the bytes reach the medium at close.
    bool flush() override { return isOk(); }
    bool sync() override { return isOk(); }
    bool close() override;

private:
    WinFileReplacement m_file;
    bool m_closed = false;
    bool m_kept = false;
};

} // namespace FSAWin32

// Reader of a host file through a C stream opened "rb". ok starts true exactly when the file
// opened, and turns false on a read error, at the end of the file and on a failed move. One
// thread at a time.
#pragma once

#include "persistence/FSAI/IReader.h"

#include <cstdio>
#include <string>

namespace FSAWin32
{

class CFileReader : public FSAI::IReader
{
public:
    explicit CFileReader(const std::string& path);
    // Takes a stream opened elsewhere (null: never ok) and closes it.
    explicit CFileReader(FILE* file) : m_file(file), m_ok(file != nullptr) {}
    ~CFileReader() override;

    int tell() override;
    bool isOk() override;
    int read(void* buffer, int length) override;
    void seek(int offset, int whence) override;

private:
    FILE* m_file = nullptr;
    bool m_ok = false;
};

} // namespace FSAWin32

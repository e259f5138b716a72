// A byte stream written to a file. Made by the file access factory and owned by the caller,
// who deletes it (which closes the file). The ok flag turns false on a write or seek error.
// Calling anything but isOk on a writer whose file did not open is a broken invariant. One
// thread at a time.
#pragma once

namespace FSAI {

class IWriter
{
public:
    IWriter() = default;
    virtual ~IWriter() = default;
    IWriter(const IWriter&) = delete;
    IWriter& operator=(const IWriter&) = delete;

    virtual int tell() = 0;
    virtual bool isOk() = 0;
    // whence: 0 from the start, 1 from the current position, 2 from the end.
    virtual void seek(int offset, int whence) = 0;
    // Writes the bytes and answers how many were written.
    virtual int write(const void* data, int length) = 0;
};

} // namespace FSAI

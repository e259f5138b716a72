// A byte stream read from a file (or a container member). Made by the file access factory and
// owned by the caller, who deletes it (which closes the file), or held through a counted
// handle (RcHandle, intrusive 16-bit count starting at 0). The ok flag follows every
// operation: it turns false on an error and when a read reaches the end of the file. Calling
// anything but isOk on a reader whose file did not open is a broken invariant. One thread at a
// time.
#pragma once

#include <cstdint>

namespace FSAI
{

class IReader
{
public:
    IReader() = default;
    virtual ~IReader() = default;
    IReader(const IReader&) = delete;
    IReader& operator=(const IReader&) = delete;

    // The current position; the reader becomes not ok when it cannot be told.
    virtual int tell() = 0;
    virtual bool isOk() = 0;
    // Reads up to length bytes and answers how many came.
    virtual int read(void* buffer, int length) = 0;
    // whence: 0 from the start, 1 from the current position, 2 from the end.
    virtual void seek(int offset, int whence) = 0;

    void addRef() const;
    void release() const;

private:
    mutable uint16_t m_refCount = 0;
};

} // namespace FSAI

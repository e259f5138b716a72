// The bytes of a ZIP archive as the archive classes read them: random access by absolute
// offset. The directory parser and the member decoder read only through it, so they work the
// same over a file (shared by several member readers) and over a block of memory.
// An implementation decides its own locking; the readers call it from their own thread.
#pragma once

#include <cstdint>

namespace PLA
{

class IZIPDataSource
{
public:
    virtual ~IZIPDataSource() = default;

    // The number of bytes in the source.
    virtual uint32_t getSize() const = 0;

    // Copies up to length bytes from offset into buffer and answers how many were copied; fewer
    // than asked only at the end of the source or after a read error.
    virtual int32_t readAt(uint32_t offset, void* buffer, int32_t length) = 0;
};

} // namespace PLA

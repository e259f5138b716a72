// An owned block of at most 65535 bytes: the one value type for raw data that travels through
// the typed writers and readers and serves as a serialisable attribute type. The bytes come
// from malloc, so that attach and detach can hand buffers over to and from C code.
// Not locked: an array belongs to the thread that uses it.
#pragma once

#include <cstdint>

namespace BTI
{

class CByteArray
{
public:
    CByteArray() = default;
    // Allocates size bytes whose contents are undefined.
    explicit CByteArray(uint16_t size);
    // Copies size bytes from data.
    CByteArray(const void* data, uint16_t size);
    CByteArray(const CByteArray& other);
    CByteArray(CByteArray&& other) noexcept;
    CByteArray& operator=(const CByteArray& other);
    CByteArray& operator=(CByteArray&& other) noexcept;
    ~CByteArray();

    // Frees the old bytes and allocates size new ones (contents undefined).
    void allocate(uint16_t size);
    // Frees the old bytes and takes ownership of data, which must come from malloc.
    void attach(void* data, uint16_t size);
    // Hands the bytes to the caller (who frees them with free) and leaves the array empty.
    void* detach();

    unsigned char* getData() { return m_data; }
    const unsigned char* getData() const { return m_data; }
    uint16_t getSize() const { return m_size; }

    bool operator==(const CByteArray& other) const;

private:
    void release();

    unsigned char* m_data = nullptr;
    uint16_t m_size = 0;
};

} // namespace BTI

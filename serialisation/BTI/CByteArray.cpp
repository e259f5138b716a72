/*
 * Keeps a byte buffer in one malloc block that it owns. The sizing, copying and default paths end
 * in the same state rule: a null pointer goes with size 0. Allocation runs through one helper that
 * aborts on failure, so code after it can rely on the block. Replacing the block frees the old one
 * through release, while detach gives it away unfreed.
 */
#include "serialisation/BTI/CByteArray.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace BTI
{

namespace
{

unsigned char* byteArrayAllocate(uint16_t size, int line)
{
    // malloc(0) may return null or a unique pointer; answering null here keeps an empty request
    // from looking like a failed one below.
    if (size == 0)
        return nullptr;
    auto* bytes = static_cast<unsigned char*>(std::malloc(size));
    if (bytes == nullptr)
    {
        // Out of memory for a buffer of at most 64 KB: nothing sensible is left to do.
        std::fprintf(stderr,
                     "Assertion failed: bytes != 0, file BTI\\DefaultConfig\\CByteArray, line %d\n",
                     line);
        std::abort();
    }
    return bytes;
}

} // namespace

CByteArray::CByteArray(uint16_t size) : m_data(byteArrayAllocate(size, 29)), m_size(size) {}

// Null data counts as empty whatever size says: (nullptr, 8) gives size 0 and no block.
CByteArray::CByteArray(const void* data, uint16_t size)
    : CByteArray(data != nullptr ? size : uint16_t(0))
{
    if (m_size != 0)
        std::memcpy(m_data, data, m_size);
}

CByteArray::CByteArray(const CByteArray& other) : CByteArray(other.m_data, other.m_size) {}

CByteArray::CByteArray(CByteArray&& other) noexcept
    : m_data(std::exchange(other.m_data, nullptr)), m_size(std::exchange(other.m_size, uint16_t(0)))
{
}

CByteArray& CByteArray::operator=(const CByteArray& other)
{
    if (this != &other)
    {
        // The copy is complete before the old block is freed; the move assignment then takes it
        // over.
        CByteArray copy(other);
        *this = std::move(copy);
    }
    return *this;
}

CByteArray& CByteArray::operator=(CByteArray&& other) noexcept
{
    // Without this test a self-move would free the block and lose its contents.
    if (this != &other)
    {
        release();
        m_data = std::exchange(other.m_data, nullptr);
        m_size = std::exchange(other.m_size, uint16_t(0));
    }
    return *this;
}

CByteArray::~CByteArray()
{
    release();
}

void CByteArray::allocate(uint16_t size)
{
    release();
    m_data = byteArrayAllocate(size, 63);
    m_size = size;
}

void CByteArray::attach(void* data, uint16_t size)
{
    // Attaching the block already held only changes its size; releasing it first would leave
    // m_data pointing at freed memory.
    if (data == m_data)
    {
        m_size = data != nullptr ? size : uint16_t(0);
        return;
    }
    release();
    m_data = static_cast<unsigned char*>(data);
    m_size = data != nullptr ? size : uint16_t(0);
}

void* CByteArray::detach()
{
    m_size = 0;
    return std::exchange(m_data, nullptr);
}

bool CByteArray::operator==(const CByteArray& other) const
{
    // The size test keeps null pointers out of memcmp.
    return m_size == other.m_size &&
           (m_size == 0 || std::memcmp(m_data, other.m_data, m_size) == 0);
}

void CByteArray::release()
{
    std::free(m_data);
    m_data = nullptr;
    m_size = 0;
}

} // namespace BTI

// One block of the EEPROM's service area: the block id (also the object id of the service
// object stored in it), its length and its first byte counted from the start of the service
// area. A plain value.
#pragma once

#include <cstdint>

namespace FSAWin32
{

class CEepRomBlock
{
public:
    constexpr CEepRomBlock() = default;
    // Note the order: id, offset, size.
    constexpr CEepRomBlock(uint16_t id, uint32_t offset, uint32_t size)
        : m_id(id), m_size(size), m_offset(offset)
    {
    }

    uint16_t getId() const { return m_id; }
    uint32_t getSize() const { return m_size; }
    uint32_t getOffset() const { return m_offset; }

private:
    uint16_t m_id = 0;
    uint32_t m_size = 0;
    uint32_t m_offset = 0;
};

} // namespace FSAWin32

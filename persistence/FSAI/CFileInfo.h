// One entry found by a file enumerator: flags (2 folder, 4 read-only), the entry's name
// without its folder, and the low 32 bits of its size. A plain value; any thread.
#pragma once

#include <cstdint>
#include <string>

namespace FSAI
{

class CFileInfo
{
public:
    static constexpr int32_t eFlagFolder = 2;
    static constexpr int32_t eFlagReadOnly = 4;

    int32_t getFlags() const { return m_flags; }
    void setFlags(int32_t flags) { m_flags = flags; }
    void getName(std::string& out) const { out = m_name; }
    const std::string& getName() const { return m_name; }
    void setName(const std::string& name) { m_name = name; }
    int32_t getSize() const { return m_size; }
    void setSize(int32_t size) { m_size = size; }

private:
    int32_t m_flags = 0;
    std::string m_name;
    int32_t m_size = 0;
};

} // namespace FSAI

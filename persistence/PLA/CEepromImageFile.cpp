#include "persistence/PLA/CEepromImageFile.h"

#include <cstdio>

namespace PLA
{

CEepromImageFile::CEepromImageFile(const std::string& path) : m_path(path) {}

bool CEepromImageFile::read(uint32_t offset, void* buffer, uint32_t length)
{
    std::FILE* file = std::fopen(m_path.c_str(), "rb");
    if (file == nullptr)
        return true;
    if (std::fseek(file, static_cast<long>(offset), SEEK_SET) == 0)
        (void)std::fread(buffer, 1, length, file);
    std::fclose(file);
    return true;
}

bool CEepromImageFile::write(uint32_t offset, const void* data, uint32_t length)
{
    std::FILE* file = std::fopen(m_path.c_str(), "r+b");
    if (file == nullptr)
        file = std::fopen(m_path.c_str(), "wb");
    if (file == nullptr)
        return false;
    bool ok = std::fseek(file, static_cast<long>(offset), SEEK_SET) == 0 &&
              std::fwrite(data, 1, length, file) == length;
    ok = std::fclose(file) == 0 && ok;
    return ok;
}

} // namespace PLA

#include "emulator/PFE/CSimIIcDevice.h"

#include "io/IOPI/IStreamerClientCB.h"

#include <cerrno>
#include <cstdio>

namespace PFE
{

namespace
{

bool inRange(uint32_t offset, uint32_t length)
{
    return offset <= CSimIIcDevice::kSize && length <= CSimIIcDevice::kSize - offset;
}

} // namespace

void CSimIIcDevice::read(uint32_t offset, char* buffer, uint32_t length,
                         IOPI::IStreamerClientCB* client)
{
    bool ok = false;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        ok = inRange(offset, length) && readFile(offset, buffer, length);
    }
    if (client != nullptr)
    {
        ok ? client->onStreamRead() : client->onStreamError(kErrorCode);
    }
}

void CSimIIcDevice::write(uint32_t offset, const char* data, uint32_t length,
                          IOPI::IStreamerClientCB* client)
{
    bool ok = false;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        ok = inRange(offset, length) && writeFile(offset, data, length);
    }
    if (client != nullptr)
    {
        ok ? client->onStreamWritten() : client->onStreamError(kErrorCode);
    }
}

bool CSimIIcDevice::readFile(uint32_t offset, char* buffer, uint32_t length)
{
    errno = 0;
    std::FILE* file = std::fopen(m_path.c_str(), "rb");
    if (file == nullptr)
    {
        // No image yet is an erased device; one that exists and cannot be read is a fault.
        return errno == ENOENT;
    }
    bool ok = std::fseek(file, static_cast<long>(offset), SEEK_SET) == 0;
    if (ok)
    {
        (void)std::fread(buffer, 1, length, file);
        ok = std::ferror(file) == 0;
    }
    return std::fclose(file) == 0 && ok;
}

bool CSimIIcDevice::writeFile(uint32_t offset, const char* data, uint32_t length)
{
    std::FILE* file = std::fopen(m_path.c_str(), "r+b");
    if (file == nullptr && errno == ENOENT)
    {
        file = std::fopen(m_path.c_str(), "w+b");
    }
    if (file == nullptr)
    {
        return false;
    }
    const bool ok = std::fseek(file, static_cast<long>(offset), SEEK_SET) == 0 &&
                    std::fwrite(data, 1, length, file) == length;
    return std::fclose(file) == 0 && ok;
}

} // namespace PFE

#include "emulator/PFE/CSimIIcDevice.h"

#include "io/IOPI/IStreamerClientCB.h"
#include "platform/win/WinFileReplacement.h"
#include "platform/win/WinFiles.h"
#include "serialisation/EXMI/EXMIFileFault.h"

#include <cerrno>
#include <cstdio>
#include <string>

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

std::FILE* CSimIIcDevice::openImage()
{
    // The image is the machine's own: a link or a FIFO in its place is not read.
    std::FILE* file = WinFiles::openStream(m_path, "rb", WinFiles::ELinks::eRefuse);
    if (file == nullptr && WinFiles::lastWasRefusal())
    {
        const int error = errno;
        const std::string text = WinFiles::lastError();
        EXMI::noteFileFault(text);
        if (text != m_refusalSaid)
        {
            m_refusalSaid = text;
            std::fprintf(stderr, "t52sim: %s\n", text.c_str());
        }
        errno = error;
    }
    return file;
}

bool CSimIIcDevice::readFile(uint32_t offset, char* buffer, uint32_t length)
{
    errno = 0;
    std::FILE* file = openImage();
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
    // The image is replaced whole with the transfer in it, so a cut in the middle of a write
    // leaves the image as it was before the transfer, never half of it.
    std::string image;
    errno = 0;
    if (std::FILE* file = openImage())
    {
        char buffer[kSize];
        const size_t got = std::fread(buffer, 1, sizeof buffer, file);
        const bool read = std::ferror(file) == 0;
        if (std::fclose(file) != 0 || !read)
            return false;
        image.assign(buffer, got);
    }
    else if (errno != ENOENT)
    {
        return false;
    }
    // The bytes the image holds already need no replacement: a store of unchanged values (the
    // counters at every exit) costs no synced write.
    if (image.size() >= offset + length && image.compare(offset, length, data, length) == 0)
        return true;
    // A write past the end grows the image; the gap reads as zeros, as it did on the file.
    if (image.size() < offset + length)
        image.resize(offset + length, '\0');
    image.replace(offset, length, data, length);
    return WinFileReplacement::replaceWhole(m_path, image.data(), image.size());
}

} // namespace PFE

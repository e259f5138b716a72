// The simulated EEPROM on the IIC bus, registered as "IO_IicDevice": 4096 bytes kept in a file
// ("EEPROM" in the data folder), addressed by byte offset, without a header. A read of a missing
// or short file leaves the buffer, or its tail, as it was and completes: that is an erased
// device. A write creates the file when it is missing and grows it; it replaces the image whole
// (WinFileReplacement), so a cut during a write leaves the image as it was before it; a write
// of the bytes the image holds already leaves the file as it is.
//
// Anything else that goes wrong (an existing file that cannot be opened, a failed seek, read,
// write or close, a transfer reaching past 4096 bytes) completes with onStreamError, so the
// EEPROM device fails rather than formatting over an image it could not read. Transfers run in
// the caller's thread, one at a time, and complete before the call returns.
#pragma once

#include "io/IOPI/IIicDevice.h"
#include "persistence/FSAI/CMachineFiles.h"

#include <cstdio>
#include <mutex>
#include <string>

namespace PFE
{

class CSimIIcDevice : public IOPI::IIicDevice
{
public:
    static constexpr const char* kPointName = "IO_IicDevice";
    static constexpr const char* kFileName = FSAI::CMachineFiles::EEPROM_IMAGE;
    static constexpr uint32_t kSize = 4096;
    // The code onStreamError carries for a failed transfer.
    static constexpr int kErrorCode = -1;

    // path: the image file, a host path.
    explicit CSimIIcDevice(std::string path = kFileName) : m_path(std::move(path)) {}

    bool deactivate() override { return true; }
    bool activate() override { return true; }
    bool open() override { return true; }
    uint32_t getSize() override { return kSize; }
    void read(uint32_t offset, char* buffer, uint32_t length,
              IOPI::IStreamerClientCB* client) override;
    void write(uint32_t offset, const char* data, uint32_t length,
               IOPI::IStreamerClientCB* client) override;

    const std::string& getPath() const { return m_path; }

private:
    bool readFile(uint32_t offset, char* buffer, uint32_t length);
    bool writeFile(uint32_t offset, const char* data, uint32_t length);
    // The image opened for reading; null when there is none or it was refused (a link, a FIFO
    // or a device in its place), which is said once.
    std::FILE* openImage();

    std::string m_path;
    std::string m_refusalSaid;
    std::mutex m_mutex;
};

} // namespace PFE

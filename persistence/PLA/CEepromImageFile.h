// The EEPROM's bytes kept in an image file, standing in for the IIC bus device until the
// platform emulator provides its point "IO_IicDevice". It behaves as that device does: bytes
// are addressed by offset, a read of a missing or short file leaves the buffer (or its tail)
// as it was and still succeeds, and a write creates the file when it is missing and grows it.
// Unlike the bus device it reports a write that the host refused. The file is opened for each
// transfer, so nothing is held between calls. Called under the EEPROM lock, on the caller's
// thread.
#pragma once

#include <cstdint>
#include <string>

namespace PLA
{

class CEepromImageFile
{
public:
    static constexpr const char* DEFAULT_NAME = "EEPROM";
    static constexpr uint32_t SIZE = 4096;

    explicit CEepromImageFile(const std::string& path);

    bool read(uint32_t offset, void* buffer, uint32_t length);
    bool write(uint32_t offset, const void* data, uint32_t length);
    const std::string& getPath() const { return m_path; }

private:
    std::string m_path;
};

} // namespace PLA

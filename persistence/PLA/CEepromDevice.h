// The machine's 4096-byte EEPROM and its layout: the maker magic "QUALLEX" and layout version
// 1, fifteen header words from byte 8, the compressed parameter block (a length word at 256 and
// a zlib stream from 260, ending before the service area), the service area from 2496 and the
// 16-byte unique id at 4080, which this device never writes.
//
// Every operation first checks the layout and formats a blank or foreign EEPROM (all bytes but
// the unique id become 0xFF, then magic and header words are written); a failed check is tried
// again by the next operation. The bytes travel through the IIC bus device "IO_IicDevice",
// looked up in the I/O point registry on first use (the platform emulator provides it): each
// transfer is started with this device as its completion callback, and the device waits on its
// completion event for the result. The device takes no lock of its own: callers hold
// FSAI::IEepromDevice::CAcquire, so it runs on whichever thread holds that lock.
#pragma once

#include "io/IOPI/IStreamerClientCB.h"
#include "persistence/FSAI/IEepromDevice.h"

#include <cstdint>
#include <memory>
#include <string>

class OMOSEventFlag;

namespace IOPI
{
class IIicDevice;
}

namespace PLA
{

class CEepromDevice : public FSAI::IEepromDevice, public IOPI::IStreamerClientCB
{
public:
    static constexpr const char* MAGIC = "QUALLEX";
    static constexpr uint32_t MAGIC_LENGTH = 7;
    static constexpr int32_t LAYOUT_VERSION = 1;
    static constexpr uint32_t SIZE = 4096;
    static constexpr uint32_t HEADER_OFFSET = 8;
    static constexpr int HEADER_WORDS = 15;
    static constexpr uint32_t PARAM_OFFSET = 256;
    static constexpr int32_t WORD13_DEFAULT = 1;
    static constexpr uint32_t SERVICE_OFFSET = 2496;
    static constexpr uint32_t UNIQUE_ID_OFFSET = 4080;
    static constexpr uint32_t UNIQUE_ID_LENGTH = 16;
    static constexpr uint32_t NO_BLOCK = 0xFFFFFFFF;
    // The longest zlib stream that, after its length word, still ends before the service area.
    static constexpr uint32_t MAX_STREAM_LENGTH = SERVICE_OFFSET - PARAM_OFFSET - 4;
    static constexpr int READ_ATTEMPTS = 3;
    static constexpr int32_t RETRY_PAUSE_MS = 10;

    // The name of the IIC bus device that holds the EEPROM's bytes.
    static constexpr const char* IIC_DEVICE_NAME = "IO_IicDevice";

    // retryPauseMs: the pause after a failed attempt to read the parameter block.
    explicit CEepromDevice(int32_t retryPauseMs = RETRY_PAUSE_MS);
    ~CEepromDevice() override;

    bool readHeaderWord(int index, int& value) override;
    bool readParamData(std::string& data) override;
    bool readServiceData(int offset, std::string& data, int length) override;
    bool readCounters(FSAI::CMachineCounters& counters) override;
    bool readUniqueId(std::string& id) override;
    bool writeHeaderWord(int index, int value) override;
    // Refused, leaving the EEPROM as it was, when the compressed block would reach the service
    // area.
    bool writeParamData(const std::string& data) override;
    bool writeServiceData(int offset, const std::string& data) override;
    bool writeCounters(const FSAI::CMachineCounters& counters) override;

    bool checkLayout();
    bool readRaw(uint32_t offset, void* buffer, uint32_t length);
    bool writeRaw(uint32_t offset, const void* data, uint32_t length);
    static bool deflateData(const std::string& in, std::string& out);
    static bool inflateData(const std::string& in, std::string& out);
    bool openIicDevice();

    // The completion of a transfer, called by the IIC device.
    void onStreamError(int code) override;
    void onStreamRead() override;
    void onStreamWritten() override;

private:
    bool format();
    bool readWord(uint32_t offset, uint32_t& value);
    bool writeWord(uint32_t offset, uint32_t value);

    // Starts a transfer and waits for its completion; its result.
    template <class Start> bool transfer(Start start);

    int32_t m_retryPauseMs;
    std::unique_ptr<OMOSEventFlag> m_completion;
    bool m_transferResult = false;
    bool m_layoutOk = false;
    IOPI::IIicDevice* m_iicDevice = nullptr;
};

} // namespace PLA

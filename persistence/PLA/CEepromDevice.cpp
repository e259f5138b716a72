#include "persistence/PLA/CEepromDevice.h"

#include "io/IOPI/IIOPointMGR.h"
#include "io/IOPI/IIicDevice.h"
#include "persistence/FSAI/CMachineFiles.h"
#include "persistence/PLA/CDeflateBufferWriter.h"
#include "persistence/PLA/CInflateBufferReader.h"
#include "persistence/PLA/PLATraceZone.h"
#include "platform/oxf/OMOSEventFlag.h"
#include "serialisation/TCSI/assertionFailed.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace PLA
{

CEepromDevice::CEepromDevice(int32_t retryPauseMs) : m_retryPauseMs(retryPauseMs) {}

CEepromDevice::~CEepromDevice() = default;

bool CEepromDevice::openIicDevice()
{
    if (m_iicDevice == nullptr)
    {
        if (IOPI::IIOPointMGR* registry = IOPI::IIOPointMGR::getInstance())
            m_iicDevice = IOPI::IIicDevice::castFrom(registry->getIOPoint(IIC_DEVICE_NAME));
    }
    if (!m_completion)
    {
        m_completion = std::make_unique<OMOSEventFlag>();
        TCSI_ASSERT(m_completion != nullptr);
    }
    return m_iicDevice != nullptr;
}

void CEepromDevice::onStreamError(int)
{
    m_transferResult = false;
    m_completion->signal();
}

void CEepromDevice::onStreamRead()
{
    m_transferResult = true;
    m_completion->signal();
}

void CEepromDevice::onStreamWritten()
{
    m_transferResult = true;
    m_completion->signal();
}

template <class Start> bool CEepromDevice::transfer(Start start)
{
    m_transferResult = false;
    m_completion->reset();
    start();
    (void)m_completion->wait(OMOSEventFlag::Infinite);
    return m_transferResult;
}

bool CEepromDevice::readRaw(uint32_t offset, void* buffer, uint32_t length)
{
    if (!openIicDevice())
        return false;
    if (length == 0)
        return true;
    if (offset > SIZE || length > SIZE - offset)
        return false;
    return transfer([&] { m_iicDevice->read(offset, static_cast<char*>(buffer), length, this); });
}

bool CEepromDevice::writeRaw(uint32_t offset, const void* data, uint32_t length)
{
    if (!openIicDevice())
        return false;
    if (length == 0)
        return true;
    if (offset > SIZE || length > SIZE - offset)
        return false;
    return transfer(
        [&] { m_iicDevice->write(offset, static_cast<const char*>(data), length, this); });
}

bool CEepromDevice::readWord(uint32_t offset, uint32_t& value)
{
    unsigned char bytes[4];
    std::memset(bytes, 0xFF, sizeof bytes);
    if (!readRaw(offset, bytes, 4))
        return false;
    value = static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
            static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24;
    return true;
}

bool CEepromDevice::writeWord(uint32_t offset, uint32_t value)
{
    const unsigned char bytes[4] = {
        static_cast<unsigned char>(value), static_cast<unsigned char>(value >> 8),
        static_cast<unsigned char>(value >> 16), static_cast<unsigned char>(value >> 24)};
    return writeRaw(offset, bytes, 4);
}

bool CEepromDevice::checkLayout()
{
    if (m_layoutOk)
        return true;
    if (!openIicDevice())
        return false;
    char magic[MAGIC_LENGTH + 1] = {};
    if (!readRaw(0, magic, MAGIC_LENGTH))
        return false;
    std::string damage;
    if (std::memcmp(magic, MAGIC, MAGIC_LENGTH + 1) == 0)
    {
        // The nested check of readHeaderWord answers at once.
        m_layoutOk = true;
        int version = 0;
        m_layoutOk = readHeaderWord(0, version) && version == LAYOUT_VERSION;
        if (m_layoutOk)
            return true;
        damage = "its layout version is " + std::to_string(version) + ", not " +
                 std::to_string(LAYOUT_VERSION);
    }
    // A device never written reads erased (or as nothing, without an image): formatting it is
    // its first start. Anything else held values that are lost now.
    else if (std::any_of(magic, magic + MAGIC_LENGTH,
                         [](char c) { return c != '\0' && c != '\xFF'; }))
        damage = "it does not begin with its mark " + std::string(MAGIC);
    if (!damage.empty())
        reportLostData(std::string(FSAI::CMachineFiles::EEPROM_IMAGE) + " cannot be read: " +
                       damage + "; it is formatted, and the values it held are lost");
    return format();
}

bool CEepromDevice::format()
{
    std::string blank(UNIQUE_ID_OFFSET, '\xFF');
    m_layoutOk = writeRaw(0, blank.data(), UNIQUE_ID_OFFSET);
    if (m_layoutOk)
        m_layoutOk = writeRaw(0, MAGIC, MAGIC_LENGTH);
    if (m_layoutOk)
    {
        char magic[MAGIC_LENGTH + 1] = {};
        m_layoutOk =
            readRaw(0, magic, MAGIC_LENGTH) && std::memcmp(magic, MAGIC, MAGIC_LENGTH + 1) == 0;
    }
    static constexpr std::array<int32_t, HEADER_WORDS> words = {
        LAYOUT_VERSION, 0, 35, 85, 0, 0, 0, 0, 0, 0, 0, 0, 0, WORD13_DEFAULT, -1};
    for (int i = 0; i < HEADER_WORDS && m_layoutOk; ++i)
        m_layoutOk = writeHeaderWord(i, words[static_cast<size_t>(i)]);
    return m_layoutOk;
}

bool CEepromDevice::readHeaderWord(int index, int& value)
{
    if (!checkLayout() || index < 0)
        return false;
    uint32_t word = 0;
    if (!readWord(HEADER_OFFSET + 4 * static_cast<uint32_t>(index), word))
        return false;
    value = static_cast<int32_t>(word);
    return true;
}

bool CEepromDevice::writeHeaderWord(int index, int value)
{
    if (!checkLayout() || index < 0)
        return false;
    return writeWord(HEADER_OFFSET + 4 * static_cast<uint32_t>(index),
                     static_cast<uint32_t>(value));
}

bool CEepromDevice::readParamData(std::string& data)
{
    if (!checkLayout())
        return false;
    for (int attempt = 0; attempt < READ_ATTEMPTS; ++attempt)
    {
        uint32_t length = NO_BLOCK;
        if (readWord(PARAM_OFFSET, length) && length != NO_BLOCK && length != 0)
        {
            std::string stream(length <= SIZE ? length : 0, '\0');
            if (length <= SIZE && readRaw(PARAM_OFFSET + 4, stream.data(), length) &&
                inflateData(stream, data))
                return true;
        }
        if (m_retryPauseMs > 0)
        {
            m_completion->reset();
            (void)m_completion->wait(m_retryPauseMs);
        }
    }
    return false;
}

bool CEepromDevice::writeParamData(const std::string& data)
{
    if (!checkLayout())
        return false;
    std::string stream;
    if (!deflateData(data, stream) || stream.size() > MAX_STREAM_LENGTH)
        return false;
    return writeWord(PARAM_OFFSET, NO_BLOCK) &&
           writeRaw(PARAM_OFFSET + 4, stream.data(), static_cast<uint32_t>(stream.size())) &&
           writeWord(PARAM_OFFSET, static_cast<uint32_t>(stream.size()));
}

bool CEepromDevice::readServiceData(int offset, std::string& data, int length)
{
    if (!checkLayout() || offset < 0 || length < 0)
        return false;
    data.resize(static_cast<size_t>(length));
    return readRaw(SERVICE_OFFSET + static_cast<uint32_t>(offset), data.data(),
                   static_cast<uint32_t>(length));
}

bool CEepromDevice::writeServiceData(int offset, const std::string& data)
{
    if (!checkLayout() || offset < 0)
        return false;
    return writeRaw(SERVICE_OFFSET + static_cast<uint32_t>(offset), data.data(),
                    static_cast<uint32_t>(data.size()));
}

bool CEepromDevice::readUniqueId(std::string& id)
{
    if (!checkLayout())
        return false;
    id.resize(UNIQUE_ID_LENGTH);
    return readRaw(UNIQUE_ID_OFFSET, id.data(), UNIQUE_ID_LENGTH);
}

bool CEepromDevice::readCounters(FSAI::CMachineCounters& counters)
{
    if (!checkLayout())
        return false;
    unsigned char bytes[28];
    std::memset(bytes, 0, sizeof bytes);
    if (!readRaw(HEADER_OFFSET + 4 * 4, bytes, sizeof bytes))
        return false;
    int32_t words[7];
    for (int i = 0; i < 7; ++i)
    {
        const unsigned char* b = bytes + 4 * i;
        const int32_t word = static_cast<int32_t>(
            static_cast<uint32_t>(b[0]) | static_cast<uint32_t>(b[1]) << 8 |
            static_cast<uint32_t>(b[2]) << 16 | static_cast<uint32_t>(b[3]) << 24);
        words[i] = word < 0 ? 0 : word;
    }
    counters.setPowerOnTime(words[0]);
    counters.setSewingTime(words[1]);
    counters.setEmbroideryTime(words[2]);
    counters.setZltTime(words[3]);
    counters.setSewingStitches(words[4]);
    counters.setEmbroideryStitches(words[5]);
    counters.setZltStitches(words[6]);
    return true;
}

bool CEepromDevice::writeCounters(const FSAI::CMachineCounters& counters)
{
    if (!checkLayout())
        return false;
    const int32_t words[7] = {counters.getPowerOnTime(),    counters.getSewingTime(),
                              counters.getEmbroideryTime(), counters.getZltTime(),
                              counters.getSewingStitches(), counters.getEmbroideryStitches(),
                              counters.getZltStitches()};
    unsigned char bytes[28];
    for (int i = 0; i < 7; ++i)
    {
        const uint32_t word = static_cast<uint32_t>(words[i]);
        for (int b = 0; b < 4; ++b)
            bytes[4 * i + b] = static_cast<unsigned char>(word >> (8 * b));
    }
    return writeRaw(HEADER_OFFSET + 4 * 4, bytes, sizeof bytes);
}

bool CEepromDevice::deflateData(const std::string& in, std::string& out)
{
    out.clear();
    CDeflateBufferWriter writer(out, true);
    writer.write(in);
    writer.flush();
    return writer.isOk();
}

bool CEepromDevice::inflateData(const std::string& in, std::string& out)
{
    out.clear();
    CInflateBufferReader reader(in.data(), static_cast<int>(in.size()));
    reader.read(out);
    return reader.isOk();
}

} // namespace PLA

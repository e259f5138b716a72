#include "emulator/PFE/CKrAtmelOutputPoint.h"

#include "io/IOPI/IStreamerClientCB.h"
#include "serialisation/TCSI/assertionFailed.h"

#include <cstring>

namespace PFE
{

namespace
{

void putLittle16(unsigned char* out, uint32_t value)
{
    out[0] = static_cast<unsigned char>(value);
    out[1] = static_cast<unsigned char>(value >> 8);
}

} // namespace

void CKrAtmelOutputPoint::resolveOperands()
{
    CIicDeviceOutputPoint::resolveOperands();
    for (const char* role : {"BobbinCaseCover", "HookSwingPosition", "LtoAbCounter", "LtoCSignal"})
    {
        CExpression& operand = getSubExpression(role);
        appendOperand(operand);
        if (std::strcmp(role, "LtoAbCounter") == 0)
        {
            m_counter = &operand;
        }
    }
}

uint32_t CKrAtmelOutputPoint::getSize()
{
    TCSI_FAIL("the microcontroller point has no size");
}

void CKrAtmelOutputPoint::read(uint32_t, char* buffer, uint32_t length,
                               IOPI::IStreamerClientCB* client)
{
    if (buffer == nullptr || length < kStatusSize)
    {
        if (client != nullptr)
        {
            client->onStreamError(kErrorCode);
        }
        return;
    }
    const int32_t counter = CIOPoint::toInteger(m_counter->getValue());
    int64_t value = 0;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (counter >= m_lastCounter)
        {
            m_lastCounter = counter;
            value = static_cast<int64_t>(counter) + m_counterOffset;
        }
        else
        {
            m_counterOffset += 255;
            value = m_counterOffset;
            m_lastCounter = 0;
        }
    }
    const auto frame = static_cast<uint32_t>(value + 10000);
    auto* out = reinterpret_cast<unsigned char*>(buffer);
    std::memset(out, 0, length);
    out[2] = 0x10;
    out[3] = 0x05;
    putLittle16(out + 4, frame & 0xFFFF);
    putLittle16(out + 6, frame >> 16);
    if (client != nullptr)
    {
        client->onStreamRead();
    }
}

void CKrAtmelOutputPoint::ioctl3(char* buffer, uint32_t length, IOPI::IStreamerClientCB* client)
{
    int answered = -1;
    if (buffer != nullptr && length > 0)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        answered = transact(reinterpret_cast<unsigned char*>(buffer), length);
    }
    if (client != nullptr)
    {
        answered < 0 ? client->onStreamError(kErrorCode) : client->onStreamRead();
    }
}

int CKrAtmelOutputPoint::transact(unsigned char* buffer, uint32_t length)
{
    const auto answer = [&](std::initializer_list<unsigned char> bytes) {
        if (bytes.size() > length)
        {
            return -1;
        }
        std::memcpy(buffer, bytes.begin(), bytes.size());
        return static_cast<int>(bytes.size());
    };
    switch (buffer[0])
    {
    case 0x40:
    {
        if (length < 3)
        {
            return -1;
        }
        const auto address = static_cast<uint16_t>(buffer[1] | buffer[2] << 8);
        m_pageIndex = 0;
        CPage& page = m_pages[address];
        page.address = address;
        m_currentPage = &page;
        return answer({0x06});
    }
    case 'A':
        return answer({'A', '0', '1', '0', '0'});
    case 'L':
        return answer({'L'});
    case 'M':
    {
        if (length < 2 || m_currentPage == nullptr)
        {
            return -1;
        }
        const uint32_t count = buffer[1];
        if (count > kPageSize || count + 2 > length || length < 5)
        {
            return -1;
        }
        std::memcpy(m_currentPage->data.data(), buffer + 2, count);
        const uint32_t address = m_currentPage->address;
        buffer[0] = static_cast<unsigned char>(count);
        putLittle16(buffer + 1, address);
        putLittle16(buffer + 3, address + count);
        return 5;
    }
    case 'R':
    {
        if (m_currentPage == nullptr || m_pageIndex >= kPageSize - 2 || length < 2)
        {
            return -1;
        }
        buffer[0] = m_currentPage->data[m_pageIndex];
        buffer[1] = m_currentPage->data[m_pageIndex + 1u];
        m_pageIndex = static_cast<uint16_t>(m_pageIndex + 2);
        return 2;
    }
    case 'S':
        return answer({'S', 0x40});
    case 'e':
    case 'm':
        return answer({0x06});
    case 'w':
        return answer({'w'});
    default:
        return 0;
    }
}

} // namespace PFE

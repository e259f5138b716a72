// The line settings handed to a UART point's configure: a plain record owned by the caller.
// The users set only the baud rate; the fields after the character size have no caller.
#pragma once

#include <cstdint>

namespace IOPI
{

class CUartSettings
{
public:
    int32_t getBaudRate() const { return m_baudRate; }
    void setBaudRate(int32_t value) { m_baudRate = value; }
    int32_t getDataBits() const { return m_dataBits; }
    void setDataBits(int32_t value) { m_dataBits = value; }
    uint8_t getParity() const { return m_parity; }
    void setParity(uint8_t value) { m_parity = value; }
    uint8_t getStopBits() const { return m_stopBits; }
    void setStopBits(uint8_t value) { m_stopBits = value; }
    uint8_t getHandshake() const { return m_handshake; }
    void setHandshake(uint8_t value) { m_handshake = value; }
    int32_t getReceiveTimeout() const { return m_receiveTimeout; }
    void setReceiveTimeout(int32_t value) { m_receiveTimeout = value; }
    int32_t getSendTimeout() const { return m_sendTimeout; }
    void setSendTimeout(int32_t value) { m_sendTimeout = value; }

private:
    int32_t m_baudRate = 9600;
    int32_t m_dataBits = 8;
    uint8_t m_parity = 0;
    uint8_t m_stopBits = 0;
    uint8_t m_handshake = 0;
    int32_t m_receiveTimeout = 0;
    int32_t m_sendTimeout = 0;
};

} // namespace IOPI

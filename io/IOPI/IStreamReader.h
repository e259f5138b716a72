// The receiving byte stream of a UART point. A read shorter than asked leaves the rest of the
// request pending; the UART callback's onDataReceived tells when all asked bytes were
// delivered (at once when they were there). The point holds at most 4096 received bytes.
#pragma once

#include <cstdint>

namespace IOPI
{

class IStreamReader
{
public:
    virtual ~IStreamReader() = default;
    // 0 when no error is pending.
    virtual int getErrorState() = 0;
    virtual bool isReady() = 0;
    // Copies up to length received bytes and returns how many.
    virtual uint32_t read(char* buffer, uint32_t length) = 0;
    virtual void control(int32_t code, int32_t value) = 0;
};

} // namespace IOPI

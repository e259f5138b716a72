// The sending byte stream of a UART point: at most 4096 bytes buffered.
#pragma once

#include <cstdint>

namespace IOPI
{

class IStreamWriter
{
public:
    virtual ~IStreamWriter() = default;
    virtual int getErrorState() = 0;
    virtual bool isReady() = 0;
    virtual void control(int32_t code, int32_t value) = 0;
    // Queues the bytes, calls the UART callback's onDataSent and returns the bytes taken.
    virtual int write(const char* data, int length) = 0;
};

} // namespace IOPI

// A device on the IIC bus. Transfers complete through IStreamerClientCB when a client is given.
#pragma once

#include "io/IOPI/IIOPoint.h"

#include <cstdint>

namespace IOPI
{

class IStreamerClientCB;

class IIicDevice : public IIOPoint
{
public:
    static IIicDevice* castFrom(IIOPoint* point);

    // The device size in bytes.
    virtual uint32_t getSize() = 0;
    // A transaction: the command at the start of buffer, the answer written over it.
    virtual void ioctl3(char* /*buffer*/, uint32_t /*length*/, IStreamerClientCB* /*client*/) {}
    virtual void read(uint32_t offset, char* buffer, uint32_t length,
                      IStreamerClientCB* client) = 0;
    virtual void ioctl3b(int32_t /*a*/, int32_t /*b*/, int32_t /*c*/) {}
    virtual void write(uint32_t offset, const char* data, uint32_t length,
                       IStreamerClientCB* client) = 0;
    virtual void ioctl5(int32_t /*a*/, int32_t /*b*/, int32_t /*c*/, int32_t /*d*/, int32_t /*e*/)
    {
    }
};

} // namespace IOPI

// An asynchronous serial line of the controller boards. No point of this system implements it;
// the operations keep their place for the implementations that may come.
#pragma once

#include "io/IOPI/INumericIOPoint.h"

#include <cstdint>

namespace IOPI
{

class IAsyncSerialInputOutput : public INumericIOPoint
{
public:
    static IAsyncSerialInputOutput* castFrom(IIOPoint* point);

    virtual uint32_t read(char* buffer, uint32_t length) = 0;
    virtual uint32_t write(const char* data, uint32_t length) = 0;
    virtual bool control(int32_t code, int32_t value) = 0;
};

} // namespace IOPI

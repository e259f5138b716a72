// A serial port of the machine's controllers, with byte streams in both directions.
#pragma once

#include "io/IOPI/INumericIOPoint.h"

namespace IOPI
{

class CUartSettings;
class IStreamReader;
class IStreamWriter;
class IUartDeviceCB;

class IUartDevice : public INumericIOPoint
{
public:
    static IUartDevice* castFrom(IIOPoint* point);

    virtual IStreamReader* getStreamReader() = 0;
    virtual IStreamWriter* getStreamWriter() = 0;
    virtual bool setUartDeviceCB(IUartDeviceCB* callback) = 0;
    // The settings stay the caller's.
    virtual bool configure(const CUartSettings* settings) = 0;
};

} // namespace IOPI

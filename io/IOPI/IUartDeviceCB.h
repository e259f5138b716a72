// The callback of a UART point: received data, sent data, errors. Called on the point's
// thread: implementations only post an event.
#pragma once

namespace IOPI
{

class IUartDeviceCB
{
public:
    // The codes onUartError reports.
    enum EError : int
    {
        eError_None = 0,
        eError_Parity = 1,
        eError_Frame = 2,
        eError_Overrun = 3,
        eError_Break = 4,
        eError_BufferOverflow = 5
    };

    virtual ~IUartDeviceCB() = default;
    virtual void onUartError(int code) = 0;
    virtual void onDataReceived() = 0;
    virtual void onDataSent() = 0;
};

} // namespace IOPI

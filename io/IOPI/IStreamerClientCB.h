// The completion callback of an IIC transfer: called on the point's thread, or inside the call
// when the transfer completes at once.
#pragma once

namespace IOPI
{

class IStreamerClientCB
{
public:
    virtual ~IStreamerClientCB() = default;
    virtual void onStreamError(int code) = 0;
    virtual void onStreamRead() = 0;
    virtual void onStreamWritten() = 0;
};

} // namespace IOPI

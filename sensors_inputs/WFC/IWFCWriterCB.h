// The requester of a write of the wireless foot control's writer, told on the wireless thread.
#pragma once

namespace WFC
{

class IWFCWriterCB
{
public:
    virtual ~IWFCWriterCB() = default;
    // The writer never calls it.
    virtual void onWriteAborted() {}
    // The bytes are sent; the buffer is the requester's again.
    virtual void onWriteDone() = 0;
};

} // namespace WFC

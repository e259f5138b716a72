// The requester of a read of the wireless foot control's reader, told on the wireless thread.
#pragma once

namespace WFC
{

class IWFCReaderCB
{
public:
    virtual ~IWFCReaderCB() = default;
    // The read ended without data (the channel closed or the link went); the buffer is free.
    virtual void onReadAborted() = 0;
    // received bytes are in the buffer.
    virtual void onReadDone(int received) = 0;
    // The reader never calls it.
    virtual void onReadTimeout() {}
};

} // namespace WFC

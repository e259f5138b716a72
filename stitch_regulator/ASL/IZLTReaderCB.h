// Told by the foot reader how a read ended: at most one of the three per read, none when a UART
// reset ends the read first. Called on the stitch-regulator subsystem's thread.
#pragma once

namespace ASL
{

class IZLTReaderCB
{
public:
    virtual ~IZLTReaderCB() = default;
    // The requested bytes are in the buffer.
    virtual void onStreamRead() = 0;
    // No reply within the read's timeout.
    virtual void onTimeout() = 0;
    // A UART error ended the read; retry tells whether the reader's error limit allows another
    // attempt.
    virtual void onStreamError(bool retry) = 0;
};

} // namespace ASL

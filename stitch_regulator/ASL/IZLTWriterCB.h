// Told by the foot writer when the bytes of a write are out. Called on the stitch-regulator
// subsystem's thread.
#pragma once

namespace ASL
{

class IZLTWriterCB
{
public:
    virtual ~IZLTWriterCB() = default;
    virtual void onStreamWritten() = 0;
};

} // namespace ASL

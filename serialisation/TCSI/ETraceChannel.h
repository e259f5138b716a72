// Trace channels, one bit each, so that a monitor can filter the records of a zone.
#pragma once

namespace TCSI
{

enum ETraceChannel : int
{
    eDefault = 1,
    eIn = 2,
    eOut = 4,
    eProcessing = 8,
    eMaster = 16,
    eSlave = 32,
    eManual = 64,
    eHardware = 128
};

// The name of a single-bit channel; "Undefined" for anything else, combinations included.
const char* getTraceChannelName(int channel);

} // namespace TCSI

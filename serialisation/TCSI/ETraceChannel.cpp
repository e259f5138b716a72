/*
 * Maps one channel bit to a literal name. Whole values are compared, so eIn and eOut combined, 2 +
 * 4 = 6, match no case.
 */
#include "serialisation/TCSI/ETraceChannel.h"

namespace TCSI
{

const char* getTraceChannelName(int channel)
{
    switch (channel)
    {
    case eDefault:
        return "Default";
    case eIn:
        return "In";
    case eOut:
        return "Out";
    case eProcessing:
        return "Processing";
    case eMaster:
        return "Master";
    case eSlave:
        return "Slave";
    case eManual:
        return "Manual";
    case eHardware:
        return "Hardware";
    default:
        return "Undefined";
    }
}

} // namespace TCSI

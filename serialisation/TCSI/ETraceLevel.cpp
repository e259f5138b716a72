/*
 * Maps a trace level to a literal name; values outside the enum, such as 5 or -1, read as "Off".
 */
#include "serialisation/TCSI/ETraceLevel.h"

namespace TCSI
{

const char* getTraceLevelName(int level)
{
    switch (level)
    {
    case eFatalError:
        return "FatalError";
    case eError:
        return "Error";
    case eWarning:
        return "Warning";
    case eInfo:
        return "Info";
    default:
        return "Off";
    }
}

} // namespace TCSI

// Trace levels: a zone at level n enables the texts of levels 1 to n.
#pragma once

namespace TCSI
{

enum ETraceLevel : int
{
    eOff = 0,
    eFatalError = 1,
    eError = 2,
    eWarning = 3,
    eInfo = 4
};

// "FatalError", "Error", "Warning", "Info" for 1 to 4; "Off" for any other value.
const char* getTraceLevelName(int level);

} // namespace TCSI

#include "serialisation/TCS/TCSRegistration.h"

#include "serialisation/TCS/CMsgTCSEnableLogToFile.h"
#include "serialisation/TCS/CMsgTCSWriteLogToFile.h"
#include "serialisation/TCSI/CTraceZone.h"

namespace TCS
{

namespace
{
// The package's zone; the records of the binary log's own (sync, tick, assertion) carry its id.
TCSI::CTraceZone s_tcsPackageZone("TCS", TCSI::eWarning);
} // namespace

TCSI::CTraceZone& getPackageZone()
{
    return s_tcsPackageZone;
}

void registerMessageCreators()
{
    CMsgTCSWriteLogToFile::registerCreator();
    CMsgTCSEnableLogToFile::registerCreator();
}

} // namespace TCS

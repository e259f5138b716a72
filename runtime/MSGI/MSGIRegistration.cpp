#include "runtime/MSGI/MSGIRegistration.h"

#include "runtime/MSGI/CMsgValue.h"
#include "runtime/MSGI/CMsgXXXYYY.h"
#include "runtime/MSGI/CMsgXXXYYY_.h"
#include "serialisation/TCSI/CTraceZone.h"

namespace MSGI
{

namespace
{
// The package's own zone; the message system traces through the zones of its channels.
TCSI::CTraceZone s_msgiPackageZone("MSGI", TCSI::eWarning);
} // namespace

void registerMessageCreators()
{
    CMsgXXXYYY::registerCreator();
    CMsgXXXYYY_::registerCreator();
    CMsgValue::registerCreator();
}

} // namespace MSGI

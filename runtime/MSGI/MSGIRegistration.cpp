#include "runtime/MSGI/MSGIRegistration.h"

#include "runtime/MSGI/CMsgValue.h"
#include "runtime/MSGI/CMsgXXXYYY.h"
#include "runtime/MSGI/CMsgXXXYYY_.h"

namespace MSGI
{

void registerMessageCreators()
{
    CMsgXXXYYY::registerCreator();
    CMsgXXXYYY_::registerCreator();
    CMsgValue::registerCreator();
}

} // namespace MSGI

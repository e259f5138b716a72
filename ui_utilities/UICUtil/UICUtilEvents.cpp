#include "ui_utilities/UICUtil/UICUtilEvents.h"

#include "serialisation/TCSI/assertionFailed.h"

namespace UICUtil
{

CMEMORYPOOL_DEFINE(evUICUtilMIEValueChanged, evUICUtilMIEValueChanged::kPoolSize)

} // namespace UICUtil

/*
 * Defines the memory pools of four event classes, each sized by the kPoolSize of its own class,
 * once for the program.
 */
#include "ui_utilities/UICUtil/UICUtilEvents.h"

#include "serialisation/TCSI/assertionFailed.h"

namespace UICUtil
{

CMEMORYPOOL_DEFINE(evUICUtilMIEValueChanged, evUICUtilMIEValueChanged::kPoolSize)
CMEMORYPOOL_DEFINE(evUICUtilTestSoundOn, evUICUtilTestSoundOn::kPoolSize)
CMEMORYPOOL_DEFINE(evUICUtilTestSoundOff, evUICUtilTestSoundOff::kPoolSize)
CMEMORYPOOL_DEFINE(evUICUtilMessageBoxShow, evUICUtilMessageBoxShow::kPoolSize)

} // namespace UICUtil

#include "ui_utilities/UICI/UICIEvents.h"

#include "runtime/MSBI/IMsg.h"

namespace UICI
{

// Every reactive thing of the user interface posts its own phase events, all at once at boot
// and on termination; the run-mode events concern the main application alone.
CMEMORYPOOL_DEFINE(evUICIInitialize, 64)
CMEMORYPOOL_DEFINE(evUICIDeInitialize, 64)
CMEMORYPOOL_DEFINE(evUICIStart, 64)
CMEMORYPOOL_DEFINE(evUICITerminate, 64)
CMEMORYPOOL_DEFINE(evUICIConfirmDone, 64)
CMEMORYPOOL_DEFINE(evUICIConfirmFailed, 16)
CMEMORYPOOL_DEFINE(evUICIDispatchMsg, 64)
CMEMORYPOOL_DEFINE(evUICIEnterRunMode, 8)
CMEMORYPOOL_DEFINE(evUICIStartRunMode, 8)
CMEMORYPOOL_DEFINE(evUICIPrepareModeChange, 8)

evUICIDispatchMsg::~evUICIDispatchMsg()
{
    if (m_message != nullptr)
        m_message->release();
}

} // namespace UICI

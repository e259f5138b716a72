// The events of the position controller's statechart. They carry nothing and are delivered
// synchronously (OMReactive::triggerEvent) on the main shaft thread by the controller's helpers:
// the start handshake confirms the start, the exception consumer starts and stops exception
// moves, the minimum-time manager accepts or refuses the start.
#pragma once

#include "platform/oxf/OMEvent.h"

namespace UMS
{

struct toConfirmStart_CPositionController_Event : OMEventOf<31000>
{
};
struct toExceptionStart_CPositionController_Event : OMEventOf<31001>
{
};
struct toExceptionStop_CPositionController_Event : OMEventOf<31002>
{
};
struct toStartAccept_CPositionController_Event : OMEventOf<31003>
{
};
struct toStartRefuse_CPositionController_Event : OMEventOf<31004>
{
};
struct toTimer_CPositionController_Event : OMEventOf<31005>
{
};
struct toUMSreceivedNewCommand_CPositionController_Event : OMEventOf<31006>
{
};
struct toUMSwindowReached_CPositionController_Event : OMEventOf<31007>
{
};

} // namespace UMS

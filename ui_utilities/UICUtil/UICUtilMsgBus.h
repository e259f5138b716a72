// The message bus as the user interface's actions find it: the bus of the bus manager, or null
// while the manager or its bus does not exist. Any thread.
#pragma once

namespace MSBI
{
class IMsgBus;
}

namespace UICUtil
{

MSBI::IMsgBus* findMsgBus();

} // namespace UICUtil

#include "io/UCSWin32/UCSWin32Events.h"

#include "platform/win/WinSocket.h"

namespace UCSWin32
{

CMEMORYPOOL_DEFINE(evUCSWin32Accept, 8)
CMEMORYPOOL_DEFINE(evUCSWin32Receive, 8)
CMEMORYPOOL_DEFINE(evUCSWin32Send, 8)

} // namespace UCSWin32

// The start-up of the operating-item front end, sent by the creator to its own statechart on
// the window thread: it carries the operating-item thread's id. Pool of 8 blocks.
#pragma once

#include "ExternalSource/PrecompiledHeader/CMemoryPool.h"
#include "platform/oxf/OMEvent.h"
#include "platform/win/WinWindows.h"

namespace PFGWin32
{

class evPFGWin32Startup : public OMEventOf<19201>
{
    CMEMORYPOOL_DECLARE(evPFGWin32Startup)

public:
    explicit evPFGWin32Startup(DWORD threadId) : threadId(threadId) {}
    DWORD threadId;
};

} // namespace PFGWin32

// The command that waits for the window edges of its session's window context.
#pragma once

namespace UMSI
{

class IUMSCmdWindowContextCB
{
public:
    virtual ~IUMSCmdWindowContextCB() = default;
    virtual void onWindow(bool inWindow) = 0;
};

} // namespace UMSI

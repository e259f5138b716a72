// Who runs a wireless foot control command: told exactly once how each run ended.
#pragma once

namespace WFC
{

class ICommandExecutor
{
public:
    virtual ~ICommandExecutor() = default;
    virtual void onCommandExecuted() = 0;
    virtual void onCommandExecutionFailed() = 0;
};

} // namespace WFC

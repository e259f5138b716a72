// A per-session object that a command class attaches to its session (variables, value tables,
// observers). The session owns it; the executer tells every context the outcome of each run.
// Lives on the session's thread.
#pragma once

namespace CMDI
{

class ICmdContext
{
public:
    virtual ~ICmdContext() = default;
    virtual void sessionFailed() {}
    virtual void sessionSuccessful() {}
};

} // namespace CMDI

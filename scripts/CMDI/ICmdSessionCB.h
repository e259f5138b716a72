// The session's owner (the script executer): told when a command aborts the session.
#pragma once

namespace CMDI
{

class ICmdSessionCB
{
public:
    virtual ~ICmdSessionCB() = default;
    virtual void sessionAborted() = 0;
};

} // namespace CMDI

// The lower thread observer as the rest of the system sees it. Its one operation is a hook for
// a caller that wants the observer to look at the thread now; the lower thread observer of this
// machine watches the thread on its own and does nothing on it.
#pragma once

namespace LTOI
{

class ILowerThreadObserver
{
public:
    virtual ~ILowerThreadObserver() = default;

    virtual void observe() = 0;
};

} // namespace LTOI

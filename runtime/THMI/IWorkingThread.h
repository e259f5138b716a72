// A framework thread handed out by the thread manager, seen from outside: its name (the names
// of its owners), operating-system id and priority, and the framework thread itself.
#pragma once

#include <cstdint>
#include <string>

class OMThread;

namespace THMI
{

class IWorkingThread
{
public:
    virtual ~IWorkingThread() = default;

    virtual void getName(std::string& out) const = 0;
    virtual uint32_t getThreadId() const = 0;
    // The operating-system priority (2 most urgent .. -15 idle).
    virtual int getPriority() const = 0;
    virtual OMThread* getThread() const = 0;
};

} // namespace THMI

// An owner of an event thread.
//
// Owners (every subsystem manager, and a few services) do not make threads themselves: they
// register with the thread manager, which gives each a working thread of the statechart
// framework configured from the thread configuration or from the owner's own answers below.
// Everything the owner does afterwards runs on that thread.
#pragma once

class OMThread;

namespace THMI
{

class IThreadOwner
{
public:
    virtual ~IThreadOwner() = default;

    // The owner's name: the key of its entry in the thread configuration.
    virtual const char* getName() const = 0;
    // 0 keeps the framework's default stack size.
    virtual unsigned getStackSize() const { return 0; }
    // Read but not used by the thread manager.
    virtual bool getThreadHint() const { return false; }
    // True: the owner runs on the shared window thread.
    virtual bool wantsWinThread() const { return false; }
    // Abstract priority, lower is more urgent (up to 30 in this system).
    virtual unsigned getPriority() const = 0;

    // The thread the thread manager gave; asking before one was given is a broken invariant.
    OMThread* getThread() const;
    void setThread(OMThread* thread) { m_thread = thread; }
    bool hasThread() const { return m_thread != nullptr; }

private:
    OMThread* m_thread = nullptr;
};

} // namespace THMI

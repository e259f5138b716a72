// A framework thread together with the priority the thread manager gives it, read once: what
// the system manager keeps of a thread. A plain value; init on any thread.
#pragma once

class OMThread;

namespace THM
{

class CThreadInfo
{
public:
    CThreadInfo() = default;

    // Takes the thread and its configured operating-system priority. A null thread, or one the
    // thread manager does not know, is a broken invariant.
    void init(OMThread* thread);

    OMThread* getThread() const { return m_thread; }
    int getPriority() const { return m_priority; }

private:
    int m_priority = 0;
    OMThread* m_thread = nullptr;
};

} // namespace THM

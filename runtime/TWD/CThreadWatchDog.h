// The thread watchdog: one parasite (CThreadParasite) on each watched working thread of the
// thread manager, and a cursor through them. Its owner asks checkNext on every tick of its own
// cycle, so one thread is looked at per call and a full pass over n threads takes n calls; a
// false answer names a thread that missed its deadline or stopped taking its messages.
//
// All operations run on the owner's thread. Stopping goes through events, so each parasite
// stops on its own thread; the token of stopAll completes once all have stopped.
#pragma once

#include "runtime/SYMI/CStepTokenPtr.h"

#include <cstdint>
#include <list>

class OMThread;

namespace TWD
{

class CThreadParasite;

class CThreadWatchDog
{
public:
    // A null thread is a broken invariant.
    explicit CThreadWatchDog(OMThread* ownerThread);
    // Deletes every parasite (each must have been stopped).
    virtual ~CThreadWatchDog();
    CThreadWatchDog(const CThreadWatchDog&) = delete;
    CThreadWatchDog& operator=(const CThreadWatchDog&) = delete;

    // One parasite with the deadline per working thread whose operating-system priority,
    // compared unsigned, is at most priorityLimit, in the thread manager's order.
    void watchAllThreads(uint32_t deadlineMs, uint32_t priorityLimit, SYMI::CStepTokenPtr token);
    // Asks the parasite at the cursor; true moves the cursor on (round), false leaves it there.
    // True without parasites or after stopAll.
    bool checkNext();
    void resetAll();
    // Posts the stop to every parasite (a refused stop is a broken invariant); the cursor goes
    // to the end.
    void stopAll(SYMI::CStepTokenPtr token);
    // Deletes the first parasite that watches the thread; the cursor stays on the parasite it
    // was on, or moves on to the next when that one is removed.
    virtual void removeThread(OMThread* thread);

    std::size_t getParasiteCount() const { return m_parasites.size(); }
    // The thread at the cursor, null at the end.
    OMThread* getCursorThread() const;

private:
    OMThread* m_ownerThread;
    std::list<CThreadParasite*> m_parasites;
    std::list<CThreadParasite*>::iterator m_cursor;
};

} // namespace TWD

/*
 * Owns the parasites through a list of raw pointers and keeps a round-robin cursor that is either
 * at the list's end or on a live element. watchAllThreads fills the list and sets the cursor,
 * checkNext then circles through it, and stopAll parks it at the end. Stopped parasites stay
 * listed until removeThread or the destructor deletes them.
 */
#include "runtime/TWD/CThreadWatchDog.h"

#include "runtime/THM/CThreadMGR.h"
#include "runtime/THMI/IWorkingThread.h"
#include "runtime/TWD/CThreadParasite.h"
#include "runtime/TWD/evTWDStop.h"
#include "serialisation/TCSI/assertionFailed.h"

#include <iterator>

namespace TWD
{

CThreadWatchDog::CThreadWatchDog(OMThread* ownerThread)
    : m_ownerThread(ownerThread), m_cursor(m_parasites.end())
{
    TCSI_ASSERT_TEXT(ownerThread != nullptr, "thread watchdog without an owner thread");
}

CThreadWatchDog::~CThreadWatchDog()
{
    for (CThreadParasite* parasite : m_parasites)
        delete parasite;
}

void CThreadWatchDog::watchAllThreads(uint32_t deadlineMs, uint32_t priorityLimit,
                                      SYMI::CStepTokenPtr token)
{
    std::list<THMI::IWorkingThread*> threads;
    THM::CThreadMGR::getInstance()->getWorkingThreads(threads, priorityLimit);
    for (THMI::IWorkingThread* thread : threads)
        m_parasites.push_back(new CThreadParasite(thread->getThread(), deadlineMs));
    m_cursor = m_parasites.begin();
    // The step's token is let go here, after the last parasite has been built.
    token = nullptr;
}

bool CThreadWatchDog::checkNext()
{
    if (m_cursor == m_parasites.end())
        return true;
    if (!(*m_cursor)->check())
        return false;
    if (++m_cursor == m_parasites.end())
        m_cursor = m_parasites.begin();
    return true;
}

void CThreadWatchDog::resetAll()
{
    for (CThreadParasite* parasite : m_parasites)
        parasite->reset();
}

void CThreadWatchDog::stopAll(SYMI::CStepTokenPtr token)
{
    // The parameter keeps its own reference until this call returns, so the token cannot complete
    // between two sends.
    for (CThreadParasite* parasite : m_parasites)
        TCSI_ASSERT_TEXT(parasite->send(new evTWDStop(token)), "thread parasite refused its stop");
    m_cursor = m_parasites.end();
}

void CThreadWatchDog::removeThread(OMThread* thread)
{
    for (auto it = m_parasites.begin(); it != m_parasites.end(); ++it)
    {
        if ((*it)->getWatchedThread() != thread)
            continue;
        // Compared before the erase, which invalidates it and a cursor on the same element.
        const bool atCursor = it == m_cursor;
        CThreadParasite* parasite = *it;
        auto next = m_parasites.erase(it);
        delete parasite;
        // Removing the last of three wraps the cursor to the first; removing the sole parasite
        // leaves begin equal to end, so checkNext answers true.
        if (atCursor)
            m_cursor = (next == m_parasites.end()) ? m_parasites.begin() : next;
        return;
    }
}

OMThread* CThreadWatchDog::getCursorThread() const
{
    return m_cursor == m_parasites.end() ? nullptr : (*m_cursor)->getWatchedThread();
}

} // namespace TWD

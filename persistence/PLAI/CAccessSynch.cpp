/*
 * Records the answer and wakes the requester; a bare state leaves the stored result as it was, 0
 * at first.
 */
#include "persistence/PLAI/CAccessSynch.h"

namespace PLAI
{

void CAccessSynch::setResult(intptr_t result)
{
    m_result = result;
    m_state = result != 0 ? eDone : eFailed;
    m_event.signal();
}

void CAccessSynch::setState(int32_t state)
{
    m_state = state;
    m_event.signal();
}

void CAccessSynch::wait()
{
    m_event.wait(OMOSEventFlag::Infinite);
    m_event.reset();
}

} // namespace PLAI

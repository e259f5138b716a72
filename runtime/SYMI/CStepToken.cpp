#include "runtime/SYMI/CStepToken.h"

#include "runtime/OSSI/IOSServiceMGR.h"
#include "serialisation/TCSI/assertionFailed.h"

namespace SYMI
{

CStepToken::CStepToken(IManagerCB* callback) : m_callback(callback)
{
    TCSI_ASSERT(m_callback != nullptr);
}

CStepToken::~CStepToken()
{
    TCSI_ASSERT(m_count == 0);
    if (m_failed == 0)
        m_callback->onDone();
}

void CStepToken::addRef()
{
    OSSI::interlockedIncrement(m_count);
}

void CStepToken::release()
{
    // Read unlocked only to catch an over-release: a caller that holds a reference keeps the
    // count above 0, so no other thread can bring it to 0 under us.
    TCSI_ASSERT(OSSI::loadUnlocked(m_count) != 0);
    if (OSSI::interlockedDecrement(m_count) == 0)
        delete this;
}

void CStepToken::fail()
{
    m_failed = 1;
    m_callback->onFatalError();
}

} // namespace SYMI

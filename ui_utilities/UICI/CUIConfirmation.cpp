#include "ui_utilities/UICI/CUIConfirmation.h"

#include "runtime/OSSI/IOSServiceMGR.h"
#include "serialisation/TCSI/assertionFailed.h"
#include "ui_utilities/UICI/UICITraceZone.h"

namespace UICI
{

CUIConfirmationPtr CUIConfirmation::create(IUIConfirmationCB* callback)
{
    return CUIConfirmationPtr(new CUIConfirmation(callback));
}

CUIConfirmationPtr CUIConfirmation::create(const SYMI::CStepTokenPtr& token,
                                           IUIConfirmationCB* callback)
{
    return CUIConfirmationPtr(new CUIConfirmation(token, callback));
}

CUIConfirmationPtr CUIConfirmation::create(const CUIConfirmationPtr& parent,
                                           IUIConfirmationCB* callback)
{
    return CUIConfirmationPtr(new CUIConfirmation(parent, callback));
}

CUIConfirmation::CUIConfirmation(IUIConfirmationCB* callback) : m_callback(callback) {}

CUIConfirmation::CUIConfirmation(const SYMI::CStepTokenPtr& token, IUIConfirmationCB* callback)
    : m_token(token), m_callback(callback)
{
}

CUIConfirmation::CUIConfirmation(const CUIConfirmationPtr& parent, IUIConfirmationCB* callback)
    : m_parent(parent), m_callback(callback)
{
}

CUIConfirmation::~CUIConfirmation()
{
    TCSI_ASSERT(OSSI::loadUnlocked(m_count) == 0);
    if (!m_failed && m_callback != nullptr)
        m_callback->onUIConfirmDone();
    // The token first: the last release of a step token completes the phase step.
    m_token = nullptr;
    m_parent.release();
}

void CUIConfirmation::addRef()
{
    OSSI::interlockedIncrement(m_count);
}

void CUIConfirmation::release()
{
    // Read unlocked only to catch an over-release: a caller that holds a reference keeps the
    // count above 0, so no other thread can bring it to 0 under us.
    TCSI_ASSERT(OSSI::loadUnlocked(m_count) != 0);
    if (OSSI::interlockedDecrement(m_count) == 0)
        delete this;
}

void CUIConfirmation::fail()
{
    m_failed = true;
    traceFailedConfirmation(m_token.isNull() ? "handle" : "phase");
    if (m_callback != nullptr)
        m_callback->onUIConfirmFailed();
    if (!m_token.isNull())
        m_token.get()->fail();
}

uint16_t CUIConfirmation::getReferenceCount() const
{
    return OSSI::loadUnlocked(m_count);
}

} // namespace UICI

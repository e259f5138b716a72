#include "runtime/SYMI/CStepTokenPtr.h"

namespace SYMI
{

CStepTokenPtr::CStepTokenPtr(CStepToken* token) : m_token(token)
{
    if (m_token != nullptr)
        m_token->addRef();
}

CStepTokenPtr::CStepTokenPtr(const CStepTokenPtr& other) : CStepTokenPtr(other.m_token) {}

CStepTokenPtr::~CStepTokenPtr()
{
    if (m_token != nullptr)
        m_token->release();
}

CStepTokenPtr& CStepTokenPtr::operator=(CStepToken* token)
{
    if (token == m_token)
        return *this;
    // Take the new reference before dropping the old one, so a token reachable only through
    // the old one cannot be deleted while it is being assigned.
    if (token != nullptr)
        token->addRef();
    CStepToken* old = m_token;
    m_token = token;
    if (old != nullptr)
        old->release();
    return *this;
}

CStepTokenPtr& CStepTokenPtr::operator=(const CStepTokenPtr& other)
{
    if (&other == this)
        return *this;
    return *this = other.m_token;
}

} // namespace SYMI

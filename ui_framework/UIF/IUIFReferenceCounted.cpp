#include "ui_framework/UIF/IUIFReferenceCounted.h"

#include "serialisation/TCSI/assertionFailed.h"

namespace UIF
{

IUIFReferenceCounted::~IUIFReferenceCounted()
{
    TCSI_ASSERT_TEXT(m_refCount == 0, "framework object deleted while still referenced");
}

void IUIFReferenceCounted::addRef()
{
    ++m_refCount;
}

void IUIFReferenceCounted::release()
{
    TCSI_ASSERT_TEXT(m_refCount >= 1, "framework object released more often than referenced");
    if (--m_refCount == 0)
        destroy();
}

void IUIFReferenceCounted::destroy()
{
    TCSI_ASSERT_TEXT(m_refCount == 0, "framework object destroyed while still referenced");
    delete this;
}

} // namespace UIF

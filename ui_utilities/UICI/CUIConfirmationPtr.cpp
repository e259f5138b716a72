#include "ui_utilities/UICI/CUIConfirmationPtr.h"

#include "ui_utilities/UICI/CUIConfirmation.h"

namespace UICI
{

CUIConfirmationPtr::CUIConfirmationPtr(CUIConfirmation* handle) : m_handle(handle)
{
    if (m_handle != nullptr)
        m_handle->addRef();
}

CUIConfirmationPtr::CUIConfirmationPtr(const CUIConfirmationPtr& other)
    : CUIConfirmationPtr(other.m_handle)
{
}

CUIConfirmationPtr::~CUIConfirmationPtr()
{
    release();
}

CUIConfirmationPtr& CUIConfirmationPtr::operator=(const CUIConfirmationPtr& other)
{
    CUIConfirmation* handle = other.m_handle;
    if (handle == m_handle)
        return *this;
    if (handle != nullptr)
        handle->addRef();
    CUIConfirmation* old = m_handle;
    m_handle = handle;
    if (old != nullptr)
        old->release();
    return *this;
}

void CUIConfirmationPtr::release()
{
    CUIConfirmation* old = m_handle;
    m_handle = nullptr;
    if (old != nullptr)
        old->release();
}

void CUIConfirmationPtr::addRef()
{
    if (m_handle != nullptr)
        m_handle->addRef();
}

} // namespace UICI

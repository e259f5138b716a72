/*
 * Counts the references to an update operator: each non-null pointer object holds one, and the
 * operator starts at 0, so the first pointer made from it brings the count to 1.
 */
#include "persistence/PLAI/IInstanceUpdateOperator.h"

#include "runtime/OSSI/IOSServiceMGR.h"

namespace PLAI
{

void IInstanceUpdateOperator::addRef()
{
    OSSI::interlockedIncrement(m_refCount);
}

void IInstanceUpdateOperator::release()
{
    if (OSSI::interlockedDecrement(m_refCount) == 0)
        delete this;
}

IInstanceUpdateOperatorPtr::IInstanceUpdateOperatorPtr(IInstanceUpdateOperator* op) : m_op(op)
{
    if (m_op != nullptr)
        m_op->addRef();
}

IInstanceUpdateOperatorPtr::IInstanceUpdateOperatorPtr(const IInstanceUpdateOperatorPtr& other)
    : IInstanceUpdateOperatorPtr(other.m_op)
{
}

IInstanceUpdateOperatorPtr&
IInstanceUpdateOperatorPtr::operator=(const IInstanceUpdateOperatorPtr& other)
{
    if (other.m_op == m_op)
        return *this;
    // Counted before the old operator is released, since that release may delete the owner of the
    // last other reference.
    if (other.m_op != nullptr)
        other.m_op->addRef();
    IInstanceUpdateOperator* old = m_op;
    m_op = other.m_op;
    if (old != nullptr)
        old->release();
    return *this;
}

IInstanceUpdateOperatorPtr::~IInstanceUpdateOperatorPtr()
{
    reset();
}

void IInstanceUpdateOperatorPtr::reset()
{
    IInstanceUpdateOperator* old = m_op;
    // Cleared before the release, so a second reset() finds nothing to give back.
    m_op = nullptr;
    if (old != nullptr)
        old->release();
}

} // namespace PLAI

// An operation that the storage handler applies to every stored object of one class: each
// object is read into the read target, update() changes it, and the write source is stored
// back. Reference-counted (16-bit, atomic), because the requester's thread copies the pointer
// into the request while the handler's thread releases it with the request.
#pragma once

#include <cstdint>

namespace SERI
{
class IComplexType;
}

namespace PLAI
{

class IInstanceUpdateOperator
{
public:
    IInstanceUpdateOperator() = default;
    virtual ~IInstanceUpdateOperator() = default;
    IInstanceUpdateOperator(const IInstanceUpdateOperator&) = delete;
    IInstanceUpdateOperator& operator=(const IInstanceUpdateOperator&) = delete;

    // The object each stored object is read into, or null.
    virtual SERI::IComplexType* getReadTarget() = 0;
    // The object stored back afterwards, or null.
    virtual SERI::IComplexType* getWriteSource() = 0;
    // Changes the read target; false stops the run.
    virtual bool update() = 0;

    void addRef();
    // Deletes the operator with the last reference.
    void release();

private:
    uint16_t m_refCount = 0;
};

// A counted pointer to one operator.
class IInstanceUpdateOperatorPtr
{
public:
    IInstanceUpdateOperatorPtr() = default;
    IInstanceUpdateOperatorPtr(IInstanceUpdateOperator* op);
    IInstanceUpdateOperatorPtr(const IInstanceUpdateOperatorPtr& other);
    IInstanceUpdateOperatorPtr& operator=(const IInstanceUpdateOperatorPtr& other);
    ~IInstanceUpdateOperatorPtr();

    void reset();
    bool isNull() const { return m_op == nullptr; }
    IInstanceUpdateOperator* get() const { return m_op; }
    IInstanceUpdateOperator* operator->() const { return m_op; }

private:
    IInstanceUpdateOperator* m_op = nullptr;
};

} // namespace PLAI

// The one-pointer handle of the pattern model's shared objects (elements, operands, repeat
// conditions, stitch commands, edit arguments). The pointee keeps its own 16-bit count through
// addRef and release and deletes itself when release takes the count to 0; a new object has
// count 0 until the first handle takes it. Dereferencing an empty handle is a broken invariant.
// Not thread-safe: a tree and its handles are used by one thread at a time.
//
//     using AElementPtr = TIntrusivePtr<AElement>;
//     AElementPtr element(factory.createAction());   // count 1
//     AElementPtr other = element;                   // count 2
#pragma once

#include "serialisation/TCSI/assertionFailed.h"

#include <utility>

namespace USP
{

template <class T> class TIntrusivePtr
{
public:
    TIntrusivePtr() = default;
    TIntrusivePtr(T* object) : m_object(object) { acquire(m_object); }
    TIntrusivePtr(const TIntrusivePtr& other) : m_object(other.m_object) { acquire(m_object); }
    TIntrusivePtr(TIntrusivePtr&& other) noexcept : m_object(std::exchange(other.m_object, nullptr))
    {
    }
    template <class U> TIntrusivePtr(const TIntrusivePtr<U>& other) : m_object(other.get())
    {
        acquire(m_object);
    }
    ~TIntrusivePtr() { reset(nullptr); }

    // Assigning a handle to itself changes nothing. The new pointee is taken before the old one
    // is let go, so a pointee held only through the old one survives assigning it again.
    TIntrusivePtr& operator=(const TIntrusivePtr& other)
    {
        if (&other != this)
        {
            replace(other.m_object);
        }
        return *this;
    }
    TIntrusivePtr& operator=(TIntrusivePtr&& other) noexcept
    {
        if (&other != this)
        {
            T* old = std::exchange(m_object, std::exchange(other.m_object, nullptr));
            if (old != nullptr)
            {
                old->release();
            }
        }
        return *this;
    }
    // Nothing changes when the pointer is the one held.
    TIntrusivePtr& operator=(T* object)
    {
        if (object != m_object)
        {
            replace(object);
        }
        return *this;
    }

    void reset(T* object = nullptr) { *this = object; }

    T* get() const { return m_object; }
    bool isNull() const { return m_object == nullptr; }
    bool operator!() const { return m_object == nullptr; }
    explicit operator bool() const { return m_object != nullptr; }

    T* operator->() const
    {
        TCSI_ASSERT(m_object != nullptr);
        return m_object;
    }
    T& operator*() const { return *operator->(); }

private:
    static void acquire(T* object)
    {
        if (object != nullptr)
        {
            object->addRef();
        }
    }
    void replace(T* object)
    {
        acquire(object);
        T* old = std::exchange(m_object, object);
        if (old != nullptr)
        {
            old->release();
        }
    }

    T* m_object = nullptr;
};

template <class T, class U> bool operator==(const TIntrusivePtr<T>& a, const TIntrusivePtr<U>& b)
{
    return a.get() == b.get();
}

} // namespace USP

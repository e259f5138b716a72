// RcPtr: the non-intrusive reference-counting pointer. All copies share one pooled CCountHolder
// that holds the pointee (untyped) and its 16-bit count; the last copy to go deletes the
// pointee through its virtual destructor and returns the holder to its pool. An empty pointer
// has a holder of its own with no pointee and count 0; empty pointers never share holders.
// Copies may live on different threads (the count changes under the operating-system lock);
// one RcPtr object must not be assigned on two threads at once. At most 65,535 copies may share
// one pointee; one more is a broken invariant.
#pragma once

#include "ExternalSource/PrecompiledHeader/CCountHolder.h"
#include "serialisation/TCSI/assertionFailed.h"

template <class T> class RcPtr
{
public:
    RcPtr() : countHolder(new CCountHolder()) {}

    explicit RcPtr(T* pointer) : countHolder(new CCountHolder(pointer)) { addReference(pointer); }

    RcPtr(const RcPtr& other) : countHolder(shareHolder(other)) { addReference(other.pointee()); }

    ~RcPtr() { releaseReference(); }

    RcPtr& operator=(const RcPtr& other)
    {
        if (this != &other && other.pointee() != pointee())
        {
            // The new reference is taken before the old one goes: other may live inside the
            // object this pointer keeps alive.
            CCountHolder* previous = countHolder;
            countHolder = shareHolder(other);
            addReference(other.pointee());
            releaseHolder(previous);
        }
        return *this;
    }

    RcPtr& operator=(T* pointer)
    {
        if (pointer != pointee())
        {
            CCountHolder* previous = countHolder;
            countHolder = new CCountHolder(pointer);
            addReference(pointer);
            releaseHolder(previous);
        }
        return *this;
    }

    // Dereferencing an empty pointer is a broken invariant; test with isNull first.
    T* get() const
    {
        TCSI_ASSERT(countHolder != nullptr && countHolder->dumbPointer != nullptr);
        return pointee();
    }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }

    bool isNull() const { return pointee() == nullptr; }
    explicit operator bool() const { return !isNull(); }
    bool operator==(const RcPtr& other) const { return pointee() == other.pointee(); }
    bool operator==(const T* pointer) const { return pointee() == pointer; }

    // The number of copies sharing the pointee; 0 for an empty pointer.
    uint16_t getRefCount() const { return countHolder ? countHolder->getRefCount() : 0; }

private:
    T* pointee() const { return countHolder ? static_cast<T*>(countHolder->dumbPointer) : nullptr; }

    static CCountHolder* shareHolder(const RcPtr& other)
    {
        if (other.countHolder == nullptr || other.countHolder->dumbPointer == nullptr)
            return new CCountHolder();
        return other.countHolder;
    }

    void addReference(T* pointer)
    {
        if (countHolder->dumbPointer == nullptr)
            return;
        const uint16_t count = countHolder->addRef();
        TCSI_ASSERT_TEXT(((void*)pointer == countHolder->dumbPointer) && (count > 0),
                         "((void*)ptr == countHolder->dumbPointer) && (countHolder->refCount > 0)");
    }

    void releaseReference()
    {
        CCountHolder* holder = countHolder;
        countHolder = nullptr;
        releaseHolder(holder);
    }

    static void releaseHolder(CCountHolder* holder)
    {
        if (holder == nullptr)
            return;
        if (holder->release())
        {
            delete static_cast<T*>(holder->dumbPointer);
            delete holder;
        }
    }

    CCountHolder* countHolder;
};

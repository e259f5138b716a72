// The intrusive reference count of the framework objects (models, providers, actions, looks).
// A new object has count 0; whoever stores a pointer adds a reference and releases it when it
// drops the pointer; the release that brings the count to 0 destroys the object. Misuse (a
// release below 1, destroying or deleting an object still referenced) is a broken invariant.
// Window thread only.
//
// TUIFRef holds one reference for an owner:
//     TUIFRef<CUIFValueModel> m_source;   // m_source = model; adds one, drops the old one
#pragma once

#include "ui_framework/UIF/CUIFSmallObject.h"

#include <utility>

namespace UIF
{

class IUIFReferenceCounted : public CUIFSmallObject
{
public:
    IUIFReferenceCounted() = default;
    // The count must be 0.
    ~IUIFReferenceCounted() override;
    IUIFReferenceCounted(const IUIFReferenceCounted&) = delete;
    IUIFReferenceCounted& operator=(const IUIFReferenceCounted&) = delete;

    virtual void addRef();
    // The count must be at least 1; the release to 0 destroys.
    virtual void release();
    // The count must be 0; then the object is deleted.
    virtual void destroy();

    int getRefCount() const { return m_refCount; }

private:
    int m_refCount = 0;
};

// One reference to a counted object, or none.
template <class T> class TUIFRef
{
public:
    TUIFRef() = default;
    explicit TUIFRef(T* object) { reset(object); }
    ~TUIFRef() { reset(nullptr); }
    TUIFRef(const TUIFRef&) = delete;
    TUIFRef& operator=(const TUIFRef&) = delete;
    TUIFRef& operator=(T* object)
    {
        reset(object);
        return *this;
    }

    // The new reference is taken before the old one goes: the new object may live inside the
    // old one.
    void reset(T* object)
    {
        if (object)
            object->addRef();
        T* old = std::exchange(m_object, object);
        if (old)
            old->release();
    }
    T* get() const { return m_object; }
    T* operator->() const { return m_object; }
    T& operator*() const { return *m_object; }
    explicit operator bool() const { return m_object != nullptr; }

private:
    T* m_object = nullptr;
};

} // namespace UIF

// The intrusive reference-holding handle: holds one pointer to an object that keeps its own
// reference count (addRef and release, usable on a const object). Taking a pointer or copying
// a handle adds a reference, dropping one releases it; the object disposes of itself when its
// count reaches 0. RcHandle<const T> is the read-only form. A handle is used by one thread at a
// time; the objects make their counts atomic so that handles may be copied across threads.
#pragma once

#include <utility>

template <class T> class RcHandle
{
public:
    RcHandle() = default;
    RcHandle(T* object) : m_object(object) { acquire(); }
    RcHandle(const RcHandle& other) : m_object(other.m_object) { acquire(); }
    RcHandle(RcHandle&& other) noexcept : m_object(std::exchange(other.m_object, nullptr)) {}
    template <class U> RcHandle(const RcHandle<U>& other) : m_object(other.get()) { acquire(); }
    ~RcHandle() { drop(); }

    RcHandle& operator=(const RcHandle& other)
    {
        reset(other.m_object);
        return *this;
    }
    RcHandle& operator=(RcHandle&& other) noexcept
    {
        if (this != &other)
        {
            drop();
            m_object = std::exchange(other.m_object, nullptr);
        }
        return *this;
    }

    // Holds object instead (nothing changes when it is the same one).
    void reset(T* object = nullptr)
    {
        if (object == m_object)
            return;
        T* old = m_object;
        m_object = object;
        acquire();
        if (old != nullptr)
            old->release();
    }

    T* get() const { return m_object; }
    T* operator->() const { return m_object; }
    T& operator*() const { return *m_object; }
    bool isNull() const { return m_object == nullptr; }
    explicit operator bool() const { return m_object != nullptr; }

private:
    void acquire()
    {
        if (m_object != nullptr)
            m_object->addRef();
    }
    void drop()
    {
        if (m_object != nullptr)
            std::exchange(m_object, nullptr)->release();
    }

    T* m_object = nullptr;
};

// The counted pointer to one object of a stitch snapshot's tree (combination, pattern or
// segment): constructing from a raw pointer and copying add a reference, destroying and
// assigning release the old one. Pointers may be copied on any thread; the counts change
// through the operating-system services' atomic 16-bit counters.
#pragma once

#include <utility>

namespace MSBI
{

template <class T> class TSewStitchesPtr
{
public:
    TSewStitchesPtr() = default;
    TSewStitchesPtr(T* object) : m_object(object) { acquire(); }
    TSewStitchesPtr(const TSewStitchesPtr& other) : m_object(other.m_object) { acquire(); }
    ~TSewStitchesPtr() { drop(); }

    TSewStitchesPtr& operator=(const TSewStitchesPtr& other)
    {
        if (other.m_object != m_object)
        {
            T* old = std::exchange(m_object, other.m_object);
            acquire();
            if (old != nullptr)
                old->release();
        }
        return *this;
    }

    bool isNull() const { return m_object == nullptr; }
    T* get() const { return m_object; }
    T* operator->() const { return m_object; }
    T& operator*() const { return *m_object; }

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

} // namespace MSBI

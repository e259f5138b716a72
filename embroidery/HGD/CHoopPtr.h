// A counting handle of a hoop description: copies add a reference, destruction and reassignment
// release one, and the last release deletes the hoop. The count is the hoop's own 16-bit counter,
// changed through the operating-system services' atomic counters, so handles may live on any
// thread. Access through an empty handle is a broken invariant.
#pragma once

#include "embroidery/HGD/CHoop.h"

namespace HGD
{

class CHoopPtr
{
public:
    CHoopPtr() = default;
    // Takes a reference on the hoop (a new hoop starts with none).
    explicit CHoopPtr(CHoop* hoop);
    CHoopPtr(const CHoopPtr& other) : CHoopPtr(other.m_hoop) {}
    ~CHoopPtr() { reset(); }
    CHoopPtr& operator=(const CHoopPtr& other);

    void reset();
    bool isNull() const { return m_hoop == nullptr; }
    CHoop* get() const { return m_hoop; }
    CHoop* operator->() const;
    CHoop& operator*() const { return *operator->(); }
    bool operator==(const CHoopPtr& other) const { return m_hoop == other.m_hoop; }

private:
    CHoop* m_hoop = nullptr;
};

} // namespace HGD

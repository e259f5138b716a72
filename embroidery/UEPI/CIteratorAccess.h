// The counted handle in which iterators are handed out: it holds one reference to its iterator
// and releases it when it lets go, so the last handle deletes the iterator. Copies share the
// iterator. Usage:
//
//     UEPI::CIteratorAccess<UEPI::IStitchIterator> it = design->createStitchIterator();
//     while (UEPI::IStitchCoord* s = it.get()->next()) ...
#pragma once

namespace UEPI
{

template <class TIterator> class CIteratorAccess
{
public:
    CIteratorAccess() = default;
    explicit CIteratorAccess(TIterator* iterator) { *this = iterator; }
    CIteratorAccess(const CIteratorAccess& other) { *this = other.m_iterator; }
    virtual ~CIteratorAccess()
    {
        if (m_iterator != nullptr)
            m_iterator->release();
        m_iterator = nullptr;
    }

    CIteratorAccess& operator=(TIterator* iterator)
    {
        if (iterator == m_iterator)
            return *this;
        TIterator* old = m_iterator;
        m_iterator = iterator;
        if (m_iterator != nullptr)
            m_iterator->addRef();
        if (old != nullptr)
            old->release();
        return *this;
    }
    CIteratorAccess& operator=(const CIteratorAccess& other) { return *this = other.m_iterator; }

    TIterator* get() const { return m_iterator; }
    TIterator* operator->() const { return m_iterator; }

private:
    TIterator* m_iterator = nullptr;
};

} // namespace UEPI

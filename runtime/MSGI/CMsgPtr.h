// A one-word counting pointer to a message, using the message's own reference count: while
// set it owns one reference (addRef on taking, release on letting go). Works with any class that
// has addRef() and release(). Copies may live on different threads as the message's count is
// atomic; one CMsgPtr object must not be assigned on two threads at once.
#pragma once

namespace MSGI
{

template <class M> class CMsgPtr
{
public:
    CMsgPtr() = default;
    explicit CMsgPtr(M* message) : m_message(message) { addReference(); }
    CMsgPtr(const CMsgPtr& other) : m_message(other.m_message) { addReference(); }
    ~CMsgPtr() { reset(); }

    CMsgPtr& operator=(M* message)
    {
        if (message != m_message)
        {
            // Take the new reference first: the old message may be what keeps the new alive.
            M* previous = m_message;
            m_message = message;
            addReference();
            if (previous != nullptr)
                previous->release();
        }
        return *this;
    }

    CMsgPtr& operator=(const CMsgPtr& other) { return *this = other.m_message; }

    // Releases a held message and becomes null.
    void reset()
    {
        M* previous = m_message;
        m_message = nullptr;
        if (previous != nullptr)
            previous->release();
    }
    void release() { reset(); }

    bool isNull() const { return m_message == nullptr; }
    M* get() const { return m_message; }
    M* operator->() const { return m_message; }
    M& operator*() const { return *m_message; }
    bool operator==(const CMsgPtr& other) const { return m_message == other.m_message; }

private:
    void addReference()
    {
        if (m_message != nullptr)
            m_message->addRef();
    }

    M* m_message = nullptr;
};

} // namespace MSGI

// A short list of pointers that keeps its first N entries inside its owner and goes to the heap
// only beyond them. A window builds hundreds of widgets and models, nearly each with a list of one
// to four entries (a model's observers, a widget's visual aspects); as vectors, each list was an
// allocation of its own when the window was built and a release when it closed.
//
// Contiguous, in insertion order, not copyable; window thread, like its owners.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>

namespace UIF
{

template <class T, std::size_t N> class TUIFSmallVector
{
    static_assert(N > 0, "a small vector keeps at least one entry inside");

public:
    TUIFSmallVector() = default;
    ~TUIFSmallVector() { freeHeap(); }
    TUIFSmallVector(const TUIFSmallVector&) = delete;
    TUIFSmallVector& operator=(const TUIFSmallVector&) = delete;

    T* begin() { return m_data; }
    T* end() { return m_data + m_size; }
    const T* begin() const { return m_data; }
    const T* end() const { return m_data + m_size; }
    std::size_t size() const { return m_size; }
    T& operator[](std::size_t i) { return m_data[i]; }
    const T& operator[](std::size_t i) const { return m_data[i]; }
    bool empty() const { return m_size == 0; }

    void push_back(T value)
    {
        if (m_size == m_capacity)
            grow();
        m_data[m_size++] = value;
    }
    // Removes [first, last), keeping the order of the rest; returns where the rest begins.
    T* erase(T* first, T* last)
    {
        T* kept = std::move(last, end(), first);
        m_size = static_cast<uint32_t>(kept - m_data);
        return first;
    }
    T* erase(T* at) { return erase(at, at + 1); }
    // The entries as they are now, in order, into out (at least size() long); the list is
    // left empty, so what out's entries set off cannot reach them through the list.
    void takeInto(T* out)
    {
        std::copy(begin(), end(), out);
        m_size = 0;
    }

private:
    void grow()
    {
        const uint32_t capacity = m_capacity * 2;
        T* data = new T[capacity];
        std::copy(begin(), end(), data);
        freeHeap();
        m_data = data;
        m_capacity = capacity;
    }
    void freeHeap()
    {
        if (m_data != m_inline)
            delete[] m_data;
    }

    T* m_data = m_inline;
    uint32_t m_size = 0;
    uint32_t m_capacity = N;
    T m_inline[N] = {};
};

} // namespace UIF

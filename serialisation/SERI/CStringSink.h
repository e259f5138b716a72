// Where the buffer writers put their bytes: a string they do not own, and an optional callback
// that is told once the string has reached a threshold. The callback may append to the sink
// itself; it is not called again while it runs.
#pragma once

#include "serialisation/SERI/IStringBufferCB.h"

#include <cstddef>
#include <string>

namespace SERI
{

class CStringSink
{
public:
    CStringSink(std::string* target, IStringBufferCB* callback, int threshold)
        : m_target(target), m_threshold(threshold), m_callback(callback)
    {
    }

    void append(const char* data, std::size_t length, bool notify);
    std::string* getTarget() const { return m_target; }

private:
    std::string* m_target;
    bool m_busy = false;
    int m_threshold;
    IStringBufferCB* m_callback;
};

} // namespace SERI

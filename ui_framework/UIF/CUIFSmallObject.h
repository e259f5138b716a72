// The root of the user interface's object classes (models, actions, providers, looks): their
// memory comes from the process-wide small-object allocator, and every class below releases
// itself with its own size through the virtual destructor. Window thread only.
#pragma once

#include <cstddef>

namespace UIF
{

class CUIFSmallObject
{
public:
    CUIFSmallObject() = default;
    virtual ~CUIFSmallObject() = default;

    static void* operator new(std::size_t size);
    static void operator delete(void* block, std::size_t size);
};

} // namespace UIF

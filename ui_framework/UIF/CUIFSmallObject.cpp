#include "ui_framework/UIF/CUIFSmallObject.h"

#include "ui_framework/UIF/CUIFSmallObjectAllocator.h"

namespace UIF
{

// Both kept out of line: inlined into a unity batch, the allocator's fallback to the global
// heap makes the compiler pair the class's new wrongly with the global delete.
[[gnu::noinline]] void* CUIFSmallObject::operator new(std::size_t size)
{
    return CUIFSmallObjectAllocator::getInstance().allocate(size);
}

[[gnu::noinline]] void CUIFSmallObject::operator delete(void* block, std::size_t size)
{
    CUIFSmallObjectAllocator::getInstance().deallocate(block, size);
}

} // namespace UIF

#include "ui_framework/UIF/CUIFSmallObject.h"

#include "ui_framework/UIF/CUIFSmallObjectAllocator.h"

namespace UIF
{

// Kept out of line: inlined into a unity batch, the allocator's fallback to the global heap
// makes the compiler pair it wrongly with the class's delete.
[[gnu::noinline]] void* CUIFSmallObject::operator new(std::size_t size)
{
    return CUIFSmallObjectAllocator::getInstance().allocate(size);
}

void CUIFSmallObject::operator delete(void* block, std::size_t size)
{
    CUIFSmallObjectAllocator::getInstance().deallocate(block, size);
}

} // namespace UIF

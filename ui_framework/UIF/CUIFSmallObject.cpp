#include "ui_framework/UIF/CUIFSmallObject.h"

#include "ui_framework/UIF/CUIFSmallObjectAllocator.h"

namespace UIF
{

void* CUIFSmallObject::operator new(std::size_t size)
{
    return CUIFSmallObjectAllocator::getInstance().allocate(size);
}

void CUIFSmallObject::operator delete(void* block, std::size_t size)
{
    CUIFSmallObjectAllocator::getInstance().deallocate(block, size);
}

} // namespace UIF

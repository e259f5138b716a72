// A count that moves whenever a parameter's value, limit or dynamic limit changes or a variant
// is assigned in place, so a value read through a parameter may be kept while the count stands
// still. Any thread; a 64-bit count that only grows, starting above zero.
#pragma once

#include <atomic>
#include <cstdint>

namespace PARI
{

namespace detail
{
extern std::atomic<uint64_t> g_valueGeneration;
}

// Inline: the stitch walk reads it several times for every command.
inline uint64_t valueGeneration()
{
    return detail::g_valueGeneration.load(std::memory_order_acquire);
}
void valuesChanged();

// While one lives, variant assignments on this thread do not move the count: for the
// parameter's own scratch copies, which nobody else reads as a stored value.
class CScratchVariantScope
{
public:
    CScratchVariantScope();
    ~CScratchVariantScope();
    CScratchVariantScope(const CScratchVariantScope&) = delete;
    CScratchVariantScope& operator=(const CScratchVariantScope&) = delete;
};

// What a variant assignment calls: valuesChanged unless a scratch scope is open.
void variantAssigned();

} // namespace PARI

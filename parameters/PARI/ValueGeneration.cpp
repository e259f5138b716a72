#include "parameters/PARI/ValueGeneration.h"

#include <atomic>

namespace PARI
{

namespace detail
{
std::atomic<uint64_t> g_valueGeneration{1};
}

namespace
{

thread_local int t_scratchDepth = 0;

} // namespace

void valuesChanged()
{
    // After the change itself, so a reader that sees the new count also sees the new value.
    detail::g_valueGeneration.fetch_add(1, std::memory_order_acq_rel);
}

CScratchVariantScope::CScratchVariantScope()
{
    ++t_scratchDepth;
}

CScratchVariantScope::~CScratchVariantScope()
{
    --t_scratchDepth;
}

void variantAssigned()
{
    if (t_scratchDepth == 0)
    {
        valuesChanged();
    }
}

} // namespace PARI

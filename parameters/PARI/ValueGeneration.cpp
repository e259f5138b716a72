#include "parameters/PARI/ValueGeneration.h"

#include <atomic>

namespace PARI
{

namespace
{

std::atomic<uint64_t> s_valueGeneration{1};
thread_local int t_scratchDepth = 0;

} // namespace

uint64_t valueGeneration()
{
    return s_valueGeneration.load(std::memory_order_acquire);
}

void valuesChanged()
{
    // After the change itself, so a reader that sees the new count also sees the new value.
    s_valueGeneration.fetch_add(1, std::memory_order_acq_rel);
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

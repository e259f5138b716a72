// The sharing parameter set: it stores the parameter objects given to it, not clones. It
// serves for transient result sets (the parameters a request changed) and views on other sets.
// Objects come from a small-object pool.
#pragma once

#include "parameters/PARI/IParameterSet.h"

#include <cstddef>

namespace PARI
{

class CReadParamSet : public IParameterSet
{
public:
    CReadParamSet();
    // Shares the other set's parameters and takes its object id.
    CReadParamSet(const IParameterSet& other);
    CReadParamSet(const CReadParamSet& other);
    CReadParamSet& operator=(const IParameterSet& other);
    CReadParamSet& operator=(const CReadParamSet& other);

    static void* operator new(std::size_t size);
    static void operator delete(void* block, std::size_t size);

    using IParameterSet::addParameter;

    void addParameter(const CParameterHandle& parameter) override;
    // Shares: afterwards this set holds other's objects for other's ids and its own for the rest.
    void merge(const IParameterSet& other, IParameterSet& out) override;
};

} // namespace PARI

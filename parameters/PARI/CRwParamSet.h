// The read-write parameter set: what is given to it through addParameter(handle) is stored as
// a private clone, so its values can be changed without touching the giver's objects. It adds
// the operations that change layers of its parameters. Objects come from a small-object pool.
#pragma once

#include "parameters/PARI/IParameterSet.h"

#include <cstddef>

namespace PARI
{

class CRwParamSet : public IParameterSet
{
public:
    CRwParamSet();
    // Clones of all of the other set's parameters.
    CRwParamSet(const IParameterSet& other);
    CRwParamSet(const CRwParamSet& other);
    CRwParamSet& operator=(const IParameterSet& other);
    CRwParamSet& operator=(const CRwParamSet& other);

    static void* operator new(std::size_t size);
    static void operator delete(void* block, std::size_t size);

    using IParameterSet::addParameter;
    using IParameterSet::getParameter;

    void addParameter(const CParameterHandle& parameter) override;
    // Keeps clones: afterwards every parameter of this set is a new object.
    void merge(const IParameterSet& other, IParameterSet& out) override;

    // Walks the set in ascending id; empty at the end.
    virtual CParameterHandle getNextParameter(Iterator& it);
    virtual CParameterHandle getParameter(int16_t id);
    virtual CParameterHandle getParameterCopy(int16_t id);

    // Stores the handle's object itself (no clone); empty is an error.
    void addSharedParameter(const CParameterHandle& parameter);
    CParameterHandle takeParameter(int16_t id);

    // USER or TEMP of this set's parameter with p's id becomes a clone of p's effective value,
    // which must exist. Ids this set lacks are skipped.
    void setUserValueFrom(const CParameterHandle& parameter);
    void setUserValuesFrom(CRwParamSet& other);
    CParameterPtr setTempValueFrom(const CParameterPtr& parameter);
    CParameterPtr setTempValueFrom(const CParameterHandle& parameter);
    void setTempValuesFrom(const IParameterSet& other);
    void setTempValuesFrom(CRwParamSet& other);
    void setTempValuesFrom(const IParameterSet& other, IParameterSet& changed);
    // TEMP of this set's parameter becomes its effective value plus p's, for numeric values.
    CParameterPtr addToTempValue(const CParameterPtr& parameter);

    void clearLayer(int layer);
    void clearLayer(int layer, IParameterSet& changed);
    // Only parameters whose key flags share a bit with the mask.
    void clearLayer(int layer, IParameterSet& changed, int32_t flagMask);
    // USER takes the effective value of every parameter whose TEMP is set; TEMP stays.
    void commitTempValues(IParameterSet& changed);

private:
    CParameterPtr setTempValueFromParameter(CParameter* parameter);
};

} // namespace PARI

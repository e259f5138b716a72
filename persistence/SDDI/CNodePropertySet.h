// The properties a logic-device request carries: a new entry's initial properties, the changes
// of a change request, a device's property filter. It shares the parameter objects put into it
// (no copies) and is counted, so it travels by handle from the client's thread to the "SDD"
// thread; the last release deletes it. One thread fills it before it is sent; after that it is
// only read.
#pragma once

#include "parameters/PARI/CReadParamSet.h"

#include <cstdint>

namespace SDDI
{

class CNodePropertySet : public PARI::CReadParamSet
{
public:
    CNodePropertySet() = default;
    // Shares the other set's parameters and takes its object id; the count starts at 0.
    CNodePropertySet(const CNodePropertySet& other);
    ~CNodePropertySet() override;
    CNodePropertySet& operator=(const CNodePropertySet&) = delete;

    using PARI::CReadParamSet::addParameter;
    // Shares the parameter, replacing one with the same id; an empty pointer is a broken invariant.
    void addParameter(const PARI::CParameterPtr& parameter);
    // Holds the other set's parameters, shared, instead of its own.
    void assign(const PARI::IParameterSet& other);
    PARI::IParameterSet& getParameterSet() { return *this; }
    const PARI::IParameterSet& getParameterSet() const { return *this; }

    void addRef() const;
    void release() const;

private:
    mutable uint16_t m_refCount = 0;
};

} // namespace SDDI

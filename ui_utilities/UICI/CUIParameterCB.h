// How a parameter cache reaches one of its adapters: the adapter's id and the parameter handed
// on to it. The owner is the cache the adapter belongs to; null at construction and whenever
// the adapter was detached from its cache (the cache went first). Window thread.
#pragma once

#include "parameters/PARI/CParameter.h"

namespace UICI
{

class CUIParameters;

class CUIParameterCB
{
public:
    CUIParameterCB() = default;
    virtual ~CUIParameterCB() = default;
    CUIParameterCB(const CUIParameterCB&) = delete;
    CUIParameterCB& operator=(const CUIParameterCB&) = delete;

    virtual int getId() = 0;
    // The parameter may be empty (never published).
    virtual void onParameterChanged(PARI::CParameterPtr parameter) = 0;

    CUIParameters* getOwner() const { return m_owner; }
    void setOwner(CUIParameters* owner) { m_owner = owner; }

private:
    CUIParameters* m_owner = nullptr;
};

} // namespace UICI

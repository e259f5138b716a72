// What only some parameters need: dynamic limits, the clamped copy of the TEMP value that the
// layer lookup hands out while a dynamic limit applies, and the observers. Records come from
// a fixed pool of 1,000 and live as long as their parameter.
#pragma once

#include "parameters/PARI/CParameter.h"
#include "parameters/PARI/CVariant.h"

#include <cstddef>
#include <vector>

namespace PARI
{

class CParameterAdditionalData
{
public:
    static constexpr uint16_t POOL_SIZE = 1000;

    CParameterAdditionalData() = default;
    // Copies the dynamic limits only: no clamped copy, no observers.
    CParameterAdditionalData(const CParameterAdditionalData& other);
    CParameterAdditionalData& operator=(const CParameterAdditionalData& other);
    ~CParameterAdditionalData();

    static void* operator new(std::size_t size);
    static void operator delete(void* block);

    void notify(CParameter* parameter);
    void addObserver(CParameter::CParameterCB* callback);
    void removeObserver(CParameter::CParameterCB* callback);
    bool hasObservers() const { return !m_observers.empty(); }

    CVariantHandle m_dynamicMax;
    CVariantHandle m_dynamicMin;
    CVariantHandle m_clampedTemp;

private:
    std::vector<CParameter::CParameterCB*> m_observers;
};

} // namespace PARI

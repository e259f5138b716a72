// A counted pointer to a pressure-control strategy of one family (T is IPCSFabricThickness,
// IPCSPressureSetting or IPCSPressureController): taking a strategy adds a reference, dropping
// it releases one, and the last release deletes the strategy. Copies may live on any thread.
#pragma once

#include "presser_foot/PCSI/IPCS.h"

#include <utility>

namespace PCSI
{

template <class T> class CPCSHandle
{
public:
    CPCSHandle() = default;
    explicit CPCSHandle(T* strategy) : m_strategy(strategy) { acquire(); }
    CPCSHandle(const CPCSHandle& other) : m_strategy(other.m_strategy) { acquire(); }
    CPCSHandle(CPCSHandle&& other) noexcept : m_strategy(std::exchange(other.m_strategy, nullptr))
    {
    }
    ~CPCSHandle() { drop(); }

    CPCSHandle& operator=(CPCSHandle other) noexcept
    {
        std::swap(m_strategy, other.m_strategy);
        return *this;
    }

    T* get() const { return m_strategy; }
    T* operator->() const { return m_strategy; }
    T& operator*() const { return *m_strategy; }
    bool isNull() const { return m_strategy == nullptr; }
    void reset() { CPCSHandle().swapWith(*this); }

private:
    void swapWith(CPCSHandle& other) noexcept { std::swap(m_strategy, other.m_strategy); }
    void acquire()
    {
        if (m_strategy != nullptr)
            static_cast<IPCS*>(m_strategy)->addRef();
    }
    void drop()
    {
        if (m_strategy != nullptr)
            static_cast<IPCS*>(std::exchange(m_strategy, nullptr))->release();
    }

    T* m_strategy = nullptr;
};

using CFabricThicknessHandle = CPCSHandle<IPCSFabricThickness>;
using CPressureSettingHandle = CPCSHandle<IPCSPressureSetting>;
using CPressureControllerHandle = CPCSHandle<IPCSPressureController>;

} // namespace PCSI

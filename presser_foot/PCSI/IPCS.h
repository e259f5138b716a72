// The pressure-control strategies as their one user sees them: every strategy is one of three
// families (fabric thickness, pressure setting, pressure controller), each with a calculate of
// its stage, and is held through CPCSHandle, a counted pointer over the strategy's intrusive
// 16-bit count. The count is changed through the operating-system services' atomic operations,
// so handles may be copied and released on any thread; the strategies themselves are read,
// initialised, started and asked to calculate on the presser-foot pressure thread only.
#pragma once

#include "runtime/SYMI/CStepTokenPtr.h"

#include <cstdint>

namespace PCSI
{

class CFabricThicknessInput;
class CFabricThicknessResult;
class CPressureSettingInput;
class CPressureSettingResult;
class CPressureControllerInput;
class CPressureControllerResult;

class IPCS
{
public:
    IPCS() = default;
    IPCS(const IPCS&) = delete;
    IPCS& operator=(const IPCS&) = delete;
    virtual ~IPCS() = default;

    // The initialisation phase's step; it ends when the last copy of the token is released.
    virtual void initialize(SYMI::CStepTokenPtr token) = 0;
    // Loads the stored configuration; false when it cannot be loaded or is refused.
    virtual bool readConfiguration() = 0;
    // Ready to calculate, with the history reset.
    virtual void start() = 0;

    void addRef();
    // Deletes the strategy with its last reference.
    void release();
    uint16_t getRefCount() const;

private:
    uint16_t m_refCount = 0;
};

class IPCSFabricThickness : public IPCS
{
public:
    virtual bool calculate(const CFabricThicknessInput& input, CFabricThicknessResult& result) = 0;
};

class IPCSPressureSetting : public IPCS
{
public:
    virtual bool calculate(const CPressureSettingInput& input, CPressureSettingResult& result) = 0;
};

class IPCSPressureController : public IPCS
{
public:
    virtual bool calculate(const CPressureControllerInput& input,
                           CPressureControllerResult& result) = 0;
};

} // namespace PCSI

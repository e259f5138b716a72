// One step of production test as the production-test configuration file names it: the sub-mode
// whose name is the step's type name, whether the step is offered, and its result, which lives
// in memory only. Used on the service subsystem's thread.
#pragma once

#include "runtime/SYMI/ERunModes.h"
#include "serialisation/SERI/AComplexType.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace SRC
{

// The sub-mode among 1 .. TestMechanicalPower whose name is exactly name; Default (0) for a
// null name or a name of none of them (Default and the sub-modes above that range included).
SYMI::ESYMISubModes findSubModeByName(std::string_view name);
SYMI::ESYMISubModes findSubModeByName(const char* name);

class CSubMode : public SERI::AComplexType
{
public:
    enum EResult : int32_t
    {
        eNotDone = 0,
        ePassed = 1,
        eFailed = 2,
    };

    // The sub-mode is looked up here, once.
    explicit CSubMode(const std::string& name);

    const char* getName() const override { return m_name.c_str(); }
    void serializeAttributes(SERI::ISerContext& context) override;

    SYMI::ESYMISubModes getSubMode() const { return m_subMode; }
    bool isEnabled() const { return m_enabled; }
    int32_t getResult() const { return m_result; }
    void setResult(EResult result) { m_result = result; }

private:
    std::string m_name;
    SYMI::ESYMISubModes m_subMode;
    bool m_enabled = false;
    int32_t m_result = eNotDone;
};

} // namespace SRC

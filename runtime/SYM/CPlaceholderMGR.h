// The stand-in for a subsystem that this build does not contain yet: it registers under the
// subsystem's name, gets a thread like any manager and finishes every phase at once, so the
// system boots, changes modes and terminates with the full manager table.
#pragma once

#include "runtime/SYMI/ISubSystemMGR.h"

#include <string>

namespace SYM
{

class CPlaceholderMGR : public SYMI::ISubSystemMGR
{
public:
    // The abstract priority of a stand-in: an ordinary worker (operating-system priority 1).
    static constexpr unsigned PRIORITY = 20;

    explicit CPlaceholderMGR(const char* name) : m_name(name) {}

    const char* getName() const override { return m_name.c_str(); }
    unsigned getPriority() const override { return PRIORITY; }
    void doCreateSubSystem() override {}
    void doInitialize(SYMI::CStepTokenPtr) override {}
    bool doReadConfiguration() override { return true; }
    bool doResolveRelations() override { return true; }
    void doTerminate() override {}

private:
    std::string m_name;
};

} // namespace SYM

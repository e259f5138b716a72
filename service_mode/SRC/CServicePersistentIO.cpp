/*
 * Loads the production-test configuration from its file, then checks the names it now holds and
 * warns about those that map to no sub-mode; such names do not change the result.
 */
#include "service_mode/SRC/CServicePersistentIO.h"

#include "serialisation/SERI/CTextFileInput.h"
#include "service_mode/SRC/CTestConfiguration.h"
#include "service_mode/SRC/SRCTraceZone.h"

#include <memory>
#include <string>

namespace SRC
{

namespace
{

void warnNoSubMode(const std::string& what, const std::string& name)
{
    traceWarning(std::string("CServicePersistentIO: ") + CServicePersistentIO::FILE_NAME + ": " +
                 what + " \"" + name +
                 "\" is no sub-mode name (Idle to TestMechanicalPower); read as Default");
}

} // namespace

bool CServicePersistentIO::loadTestConfiguration(CTestConfiguration& configuration)
{
    auto input = std::make_unique<SERI::CTextFileInput>(FILE_NAME, LOCATION, 2, false);
    bool ok = false;
    if (input->isOk())
    {
        input->readComplexType(configuration);
        // Asked again because a read error shows only in the input's state.
        ok = input->isOk();
    }
    input.reset();

    // Checked after a failed read too, since steps read before the failure remain.
    const CMainMode& mainMode = configuration.getMainMode();
    if (mainMode.getSubMode() == SYMI::Default)
        warnNoSubMode("ModeName", mainMode.getModeName());
    for (const auto& step : mainMode.getSteps())
    {
        if (step->getSubMode() == SYMI::Default)
            warnNoSubMode("test step", step->getName());
    }
    return ok;
}

} // namespace SRC

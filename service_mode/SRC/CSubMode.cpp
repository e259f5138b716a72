/*
 * Resolves a configured step's type name to a sub-mode by scanning the shared name table, once at
 * construction. Serialization covers the enabled flag alone.
 */
#include "service_mode/SRC/CSubMode.h"

#include "serialisation/SERI/Declare.h"

namespace SRC
{

SYMI::ESYMISubModes findSubModeByName(std::string_view name)
{
    // The table holds the run-mode names first, so sub-mode 1 sits at index RUN_MODE_NAME_COUNT +
    // 1.
    for (int32_t subMode = SYMI::Idle; subMode <= SYMI::TestMechanicalPower; ++subMode)
    {
        if (name == SYMI::s_runModeNames[SYMI::RUN_MODE_NAME_COUNT + subMode])
            return static_cast<SYMI::ESYMISubModes>(subMode);
    }
    return SYMI::Default;
}

SYMI::ESYMISubModes findSubModeByName(const char* name)
{
    // A string_view must not be built from null, hence the check first.
    return name == nullptr ? SYMI::Default : findSubModeByName(std::string_view(name));
}

CSubMode::CSubMode(const std::string& name)
    : m_name(name), m_subMode(findSubModeByName(std::string_view(name)))
{
}

void CSubMode::serializeAttributes(SERI::ISerContext& context)
{
    SERI::declare(context, "Enabled", m_enabled);
}

} // namespace SRC

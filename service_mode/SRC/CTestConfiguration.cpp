/*
 * Serializes the configuration's root as one nested object, the main mode.
 */
#include "service_mode/SRC/CTestConfiguration.h"

#include "serialisation/SERI/Declare.h"

namespace SRC
{

void CTestConfiguration::serializeAttributes(SERI::ISerContext& context)
{
    SERI::declare(context, "MainMode", m_mainMode);
}

} // namespace SRC

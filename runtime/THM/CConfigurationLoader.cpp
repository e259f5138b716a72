#include "runtime/THM/CConfigurationLoader.h"

#include "serialisation/SERI/Declare.h"
#include "serialisation/SERI/IInputStreamer.h"

namespace THM
{

CConfigurationLoader::CConfigurationLoader(ConfigurationMap& configuration) : m_configuration(configuration)
{
    setObjectId(1);
}

void CConfigurationLoader::serializeAttributes(SERI::ISerContext& context)
{
    SERI::declare(context, "SubsystemConfiguration", m_configuration, this);
}

SERI::IComplexType* CConfigurationLoader::create(const std::string& className)
{
    if (className == "THM::ConfigurationItem")
        return new CConfigurationItem();
    return nullptr;
}

bool CConfigurationLoader::readFrom(SERI::IInputStreamer& streamer)
{
    streamer.stream(static_cast<SERI::IComplexType&>(*this));
    if (streamer.getState() == SERI::IStreamer::eOk)
        return true;
    m_configuration.clear();
    return false;
}

} // namespace THM

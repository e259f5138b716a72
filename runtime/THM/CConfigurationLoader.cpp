#include "runtime/THM/CConfigurationLoader.h"

#include "persistence/FSAI/IAbstractFactory.h"
#include "serialisation/SERI/CTextFileInput.h"
#include "serialisation/SERI/Declare.h"
#include "serialisation/SERI/IInputStreamer.h"

namespace THM
{

CConfigurationLoader::CConfigurationLoader(ConfigurationMap& configuration)
    : m_configuration(configuration)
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

bool CConfigurationLoader::load(ConfigurationMap& configuration)
{
    // A thread manager made without the program around it (on its own, in a test) has no file
    // access: its owners keep their own defaults.
    if (FSAI::IAbstractFactory::getInstance() == nullptr)
        return false;
    SERI::CTextFileInput file(FILE_NAME, FOLDER, 0, false);
    if (!file.isOk())
        return false;
    return CConfigurationLoader(configuration).readFrom(file);
}

} // namespace THM

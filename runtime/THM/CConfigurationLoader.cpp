#include "runtime/THM/CConfigurationLoader.h"

#include "persistence/FSAI/IAbstractFactory.h"
#include "platform/win/WinFiles.h"
#include "serialisation/SERI/CTextFileInput.h"
#include "serialisation/SERI/Declare.h"
#include "serialisation/SERI/IInputStreamer.h"
#include "serialisation/SERI/SERIStreamErrors.h"

#include <cstdio>
#include <string>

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
    // A format error names the file; a missing file is the usual case of every owner on its own
    // defaults, while one that is there and gives nothing is said.
    const std::string path = std::string(FOLDER) + "\\" + FILE_NAME;
    const SERI::CStreamFileScope scope(path);
    SERI::CTextFileInput file(FILE_NAME, FOLDER, 0, false);
    if (!file.isOk())
    {
        WinFileAttributes attributes;
        if (WinFiles::getAttributes(path, attributes))
            std::fprintf(
                stderr, "Thread configuration %s %s; every owner's default is used\n", path.c_str(),
                attributes.size == 0 ? "is empty"
                                     : ("cannot be read: " + WinFiles::lastError()).c_str());
        return false;
    }
    return CConfigurationLoader(configuration).readFrom(file);
}

} // namespace THM

// The thread configuration file as a serialisable object: "ThreadOwnerConfiguration" (object
// id 1) holding the map "SubsystemConfiguration" from thread owner name to its configuration
// item. It works directly on the thread manager's configuration map and is the factory of the
// map's items. Used on the thread that creates the thread manager, while it is created.
#pragma once

#include "runtime/THM/CConfigurationItem.h"
#include "serialisation/SERI/AComplexType.h"
#include "serialisation/SERI/IComplexTypeFactory.h"

#include <map>
#include <memory>
#include <string>

namespace SERI
{
class IInputStreamer;
}

namespace THM
{

class CConfigurationLoader : public SERI::AComplexType, public SERI::IComplexTypeFactory
{
public:
    using ConfigurationMap = std::map<std::string, std::unique_ptr<CConfigurationItem>>;

    // The file and the folder it is read from.
    static constexpr const char* FILE_NAME = "ThreadOwnerData.xml";
    static constexpr const char* FOLDER = "V:\\Stavrel\\ConceptsUtilities\\THM";

    explicit CConfigurationLoader(ConfigurationMap& configuration);

    SERI_TYPE_NAME("ThreadOwnerConfiguration")
    void serializeAttributes(SERI::ISerContext& context) override;
    // Items only; any other class name in the file is refused (null), which fails the read.
    SERI::IComplexType* create(const std::string& className) override;

    // Reads one configuration object from the streamer into the map. A read that fails leaves
    // the map empty, so that every owner runs with its own defaults; false then.
    bool readFrom(SERI::IInputStreamer& streamer);

    // Reads the file from its folder into the map; false, with the map left empty, when there
    // is no file access, no such file or the file cannot be read whole.
    static bool load(ConfigurationMap& configuration);

private:
    ConfigurationMap& m_configuration;
};

} // namespace THM

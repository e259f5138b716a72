// A table of exact double keys to double values, found by its "Name" through the session's
// value-mapping context from its first execution until it is stopped. Its serialised form
// carries, after the declared attributes, "Size" and that many "Key"/"Value" pairs.
#pragma once

#include "scripts/CMDI/ICmd.h"
#include "scripts/CMDI/ICmdContext.h"
#include "scripts/CMDI/ICmdFactory.h"

#include <map>
#include <string>

namespace CMDI
{

class CCmdValueMapping : public ICmd
{
    CMDI_COMMAND(CCmdValueMapping)

public:
    // The mappings of one session by name (not owned).
    class CValueMappingContext : public ICmdContext
    {
    public:
        CCmdValueMapping* findMapping(const std::string& name) const;
        // Replaces an earlier entry of the same name.
        void registerMapping(CCmdValueMapping* mapping);
        // Erases the entry under the mapping's name, whichever mapping it refers to.
        void unregisterMapping(CCmdValueMapping* mapping);

    private:
        std::map<std::string, CCmdValueMapping*> m_mappings;
    };

    void serializeAttributes(SERI::ISerContext& context) override;
    void read(SERI::IInputStreamer& streamer) override;
    void write(SERI::IOutputStreamer& streamer) override;

    // Exact equality of keys: no interpolation, no nearest key.
    bool mapValue(double key, double& value) const;
    const std::string& getMappingName() const { return m_name; }
    CValueMappingContext* getValueMappingContext();

protected:
    void doExecute() override;
    void doStop() override;

private:
    std::string m_name;
    int32_t m_type = 0;
    std::map<double, double> m_table;
};

} // namespace CMDI

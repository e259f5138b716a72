// Looks the value of "Variable1" up in the value mapping named "MappingName" and stores the
// result in "Variable2". The mapping, once found, is kept for the command's life.
#pragma once

#include "scripts/CMDI/CCmdValueMapping.h"
#include "scripts/CMDI/ICmd.h"
#include "scripts/CMDI/ICmdFactory.h"

namespace CMDI
{

class CCmdMapVariableValues : public ICmd
{
    CMDI_COMMAND(CCmdMapVariableValues)

public:
    void serializeAttributes(SERI::ISerContext& context) override;
    CCmdValueMapping::CValueMappingContext* findValueMappingContext();

protected:
    void doExecute() override;

private:
    std::string m_mappingName;
    std::string m_variable1;
    std::string m_variable2;
    CCmdValueMapping* m_mapping = nullptr;
};

} // namespace CMDI

// Reads the machine position once into a session variable.
#pragma once

#include "io/IOPI/ACmdIOP.h"
#include "io/IOPI/IMachinePosition.h"

#include <cstdint>
#include <string>

namespace IOPI
{

class CCmdIOPMachinePositionToVariable : public ACmdIOP
{
    CMDI_COMMAND(CCmdIOPMachinePositionToVariable)

public:
    void serializeAttributes(SERI::ISerContext& context) override;

protected:
    void doPrepare() override;
    void doExecute() override;

private:
    std::string m_name;
    std::string m_variable;
    IMachinePosition* m_point = nullptr;
};

} // namespace IOPI

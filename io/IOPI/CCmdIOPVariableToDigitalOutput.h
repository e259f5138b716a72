// Writes the value of a session variable (truncated toward zero) to an digital output.
#pragma once

#include "io/IOPI/ACmdIOP.h"
#include "io/IOPI/IDigitalOutput.h"

#include <cstdint>
#include <string>

namespace IOPI
{

class CCmdIOPVariableToDigitalOutput : public ACmdIOP
{
    CMDI_COMMAND(CCmdIOPVariableToDigitalOutput)

public:
    void serializeAttributes(SERI::ISerContext& context) override;

protected:
    void doPrepare() override;
    void doExecute() override;

private:
    std::string m_name;
    std::string m_variable;
    IDigitalOutput* m_point = nullptr;
};

} // namespace IOPI

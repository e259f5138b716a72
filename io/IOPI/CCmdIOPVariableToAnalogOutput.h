// Writes the value of a session variable (truncated toward zero) to an analog output.
#pragma once

#include "io/IOPI/ACmdIOP.h"
#include "io/IOPI/IAnalogOutput.h"

#include <cstdint>
#include <string>

namespace IOPI
{

class CCmdIOPVariableToAnalogOutput : public ACmdIOP
{
    CMDI_COMMAND(CCmdIOPVariableToAnalogOutput)

public:
    void serializeAttributes(SERI::ISerContext& context) override;

protected:
    void doPrepare() override;
    void doExecute() override;

private:
    std::string m_name;
    std::string m_variable;
    IAnalogOutput* m_point = nullptr;
};

} // namespace IOPI

// Reads an analog input once (filter count 1) into a session variable.
#pragma once

#include "io/IOPI/ACmdIOP.h"
#include "io/IOPI/IAnalogInput.h"

#include <cstdint>
#include <string>

namespace IOPI
{

class CCmdIOPAnalogInputToVariable : public ACmdIOP
{
    CMDI_COMMAND(CCmdIOPAnalogInputToVariable)

public:
    void serializeAttributes(SERI::ISerContext& context) override;

protected:
    void doPrepare() override;
    void doExecute() override;

private:
    std::string m_name;
    std::string m_variable;
    IAnalogInput* m_point = nullptr;
};

} // namespace IOPI

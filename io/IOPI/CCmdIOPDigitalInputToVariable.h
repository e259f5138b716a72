// Reads a digital input once into a session variable.
#pragma once

#include "io/IOPI/ACmdIOP.h"
#include "io/IOPI/IDigitalInput.h"

#include <cstdint>
#include <string>

namespace IOPI
{

class CCmdIOPDigitalInputToVariable : public ACmdIOP
{
    CMDI_COMMAND(CCmdIOPDigitalInputToVariable)

public:
    void serializeAttributes(SERI::ISerContext& context) override;

protected:
    void doPrepare() override;
    void doExecute() override;

private:
    std::string m_name;
    std::string m_variable;
    IDigitalInput* m_point = nullptr;
};

} // namespace IOPI

// Reads a digital input once into a session variable; opening at preparation (Startup), activating
// (Enable) and deactivating when stopped (Disable) are chosen by the script.
#pragma once

#include "io/IOPI/ACmdIOP.h"
#include "io/IOPI/IDigitalInput.h"

#include <cstdint>
#include <string>

namespace IOPI
{

class CCmdIOPDigitalInputToVariableEx : public ACmdIOP
{
    CMDI_COMMAND(CCmdIOPDigitalInputToVariableEx)

public:
    void serializeAttributes(SERI::ISerContext& context) override;

protected:
    void doPrepare() override;
    void doExecute() override;
    void doStop() override;

private:
    std::string m_name;
    std::string m_variable;
    bool m_enable = false;
    bool m_startup = false;
    bool m_disable = false;
    IDigitalInput* m_point = nullptr;
};

} // namespace IOPI

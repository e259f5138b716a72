// Writes a constant value to an digital output.
#pragma once

#include "io/IOPI/ACmdIOP.h"
#include "io/IOPI/IDigitalOutput.h"

#include <cstdint>
#include <string>

namespace IOPI
{

class CCmdIOPDigitalOutputSetValue : public ACmdIOP
{
    CMDI_COMMAND(CCmdIOPDigitalOutputSetValue)

public:
    void serializeAttributes(SERI::ISerContext& context) override;

protected:
    void doPrepare() override;
    void doExecute() override;

private:
    std::string m_name;
    int32_t m_value = 0;
    IDigitalOutput* m_point = nullptr;
};

} // namespace IOPI

// Writes a constant value to an analog output.
#pragma once

#include "io/IOPI/ACmdIOP.h"
#include "io/IOPI/IAnalogOutput.h"

#include <cstdint>
#include <string>

namespace IOPI
{

class CCmdIOPAnalogOutputSetValue : public ACmdIOP
{
    CMDI_COMMAND(CCmdIOPAnalogOutputSetValue)

public:
    void serializeAttributes(SERI::ISerContext& context) override;

protected:
    void doPrepare() override;
    void doExecute() override;

private:
    std::string m_name;
    int32_t m_value = 0;
    IAnalogOutput* m_point = nullptr;
};

} // namespace IOPI

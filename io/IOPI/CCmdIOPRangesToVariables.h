// Writes the configured range of a numeric point into two session variables; the point is neither
// opened nor activated.
#pragma once

#include "io/IOPI/ACmdIOP.h"

#include <cstdint>
#include <string>

namespace IOPI
{

class CCmdIOPRangesToVariables : public ACmdIOP
{
    CMDI_COMMAND(CCmdIOPRangesToVariables)

public:
    void serializeAttributes(SERI::ISerContext& context) override;

protected:
    void doPrepare() override;
    void doExecute() override;

private:
    std::string m_name;
    std::string m_variableMinRange;
    std::string m_variableMaxRange;
    INumericIOPoint* m_point = nullptr;
};

} // namespace IOPI

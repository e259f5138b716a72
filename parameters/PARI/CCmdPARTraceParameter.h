// Script command reporting up to two parameters in one line: "Text1" and the last published
// value of "ParamName1" (scaled by "Factor1"), then "Text2" and that of "ParamName2" (scaled by
// "Factor2"). The line is traced at "Level" ("Error", "Warning" or, by default, "Info") and
// sent as the session's script output. A key named "UNDEF" or not published gives no value.
#pragma once

#include "parameters/PARI/ACmdPARParameter.h"
#include "scripts/CMDI/CMsgCMDOutput.h"
#include "scripts/CMDI/ICmdFactory.h"

namespace PARI
{

class CCmdPARTraceParameter : public ACmdPARParameter,
                              public CMDI::CMsgCMDOutput::CMsgCMDOutputSender
{
    CMDI_COMMAND(CCmdPARTraceParameter)

public:
    void serializeAttributes(SERI::ISerContext& context) override;

protected:
    void doExecute() override;

private:
    // The text of the key's last published value times the factor; empty when there is none.
    std::string valueText(const std::string& name, float factor);

    std::string m_level;
    std::string m_text1;
    std::string m_paramName1;
    float m_factor1 = 1.0f;
    std::string m_text2;
    std::string m_paramName2;
    float m_factor2 = 1.0f;
};

} // namespace PARI

// Traces one session variable between two texts ("Speed 12 rpm"): a whole number as such, any
// other value with two decimals; the line is also reported as the script's output. Runs on the
// session's thread.
#pragma once

#include "scripts/CMDI/CMsgCMDOutput.h"
#include "scripts/CMDI/ICmd.h"
#include "scripts/CMDI/ICmdFactory.h"

#include <cstdint>
#include <memory>

namespace CMDI
{

class CCmdTraceVariable : public ICmd
{
    CMDI_COMMAND(CCmdTraceVariable)

public:
    void serializeAttributes(SERI::ISerContext& context) override;

    // True, with whole set, when value is a whole number that a signed 32-bit integer holds.
    static bool isWholeNumber(double value, int32_t& whole);
    // The value as "%d" when it is such a whole number, else as "%.2f"; any size fits.
    static std::string formatValue(double value);

protected:
    // The sender is made on the session's thread, where it sends.
    void onInitialize() override;
    void doExecute() override;

private:
    std::unique_ptr<CMsgCMDOutput::CMsgCMDOutputSender> m_outputSender;
    std::string m_level;
    std::string m_text;
    std::string m_variable;
    std::string m_textAfter;
};

} // namespace CMDI

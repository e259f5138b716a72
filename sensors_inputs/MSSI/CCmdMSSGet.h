// Script command: waits until the last set message of the foot control that the session has
// seen has State and, unless Value is negative, Value. A session that has seen none counts as
// State 0, Value 0. TimeoutMs 0 decides at once; positive limits the wait (then fails),
// negative waits without limit. Runs on the session's thread.
#pragma once

#include "main_shaft/UMSI/TUMSContextCmd.h"
#include "scripts/CMDI/ICmdFactory.h"
#include "sensors_inputs/MSSI/CMSSCmdContext.h"

#include <cstdint>

namespace MSSI
{

class CCmdMSSGet : public UMSI::TUMSContextCmd<CMSSCmdContext, IMSSCmdContextCB>
{
    CMDI_COMMAND(CCmdMSSGet)

public:
    void serializeAttributes(SERI::ISerContext& context) override;
    void onStateChanged(int32_t state, int32_t value) override;

protected:
    void doExecute() override;

private:
    bool matches(int32_t state, int32_t value) const
    {
        return state == m_state && (m_value < 0 || value == m_value);
    }

    int32_t m_state = 0;
    int32_t m_value = 0;
};

} // namespace MSSI

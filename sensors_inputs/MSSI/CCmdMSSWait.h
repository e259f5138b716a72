// Script command: holds while the foot control's announcements stay where they are, and
// succeeds when TimeoutMs has passed without a violation. With InRange (the default) a set
// message is a violation when its State differs and (Value negative, or) its Value differs too;
// without InRange it is one when it has State and (Value negative, or) Value. A violation at the
// start or during the hold fails the command. TimeoutMs 0 is a hold of no length: it succeeds
// at once when the start is no violation; negative holds without limit. Runs on the session's
// thread.
#pragma once

#include "main_shaft/UMSI/TUMSContextCmd.h"
#include "scripts/CMDI/ICmdFactory.h"
#include "sensors_inputs/MSSI/CMSSCmdContext.h"

#include <cstdint>

namespace MSSI
{

class CCmdMSSWait : public UMSI::TUMSContextCmd<CMSSCmdContext, IMSSCmdContextCB>
{
    CMDI_COMMAND(CCmdMSSWait)

public:
    void serializeAttributes(SERI::ISerContext& context) override;
    void onStateChanged(int32_t state, int32_t value) override;

protected:
    void doExecute() override;
    void onTimeout() override;

private:
    bool isViolation(int32_t state, int32_t value) const;

    int32_t m_state = 0;
    int32_t m_value = 0;
    bool m_inRange = true;
};

} // namespace MSSI

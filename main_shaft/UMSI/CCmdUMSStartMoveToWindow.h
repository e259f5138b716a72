// Script command: starts a move of the main shaft to a window through the session's move
// channel and succeeds once the move is under way (State 1) or done (State 0); a failed move
// (State -1) fails it. Only the session's last move answers. WindowName "TAV_SSU_SLIDER_POS"
// moves without a target window at a speed set by the speed slider: Speed at full slider,
// 100 rpm at slider 0. TimeoutMs 0 becomes 10; positive limits the wait, negative waits without
// limit. Runs on the session's thread.
#pragma once

#include "main_shaft/UMSI/CUMSCmdContext.h"
#include "main_shaft/UMSI/TUMSContextCmd.h"
#include "scripts/CMDI/ICmdFactory.h"

#include <cstdint>
#include <string>

namespace UMSI
{

class CCmdUMSStartMoveToWindow : public TUMSContextCmd<CUMSCmdContext, IUMSCmdContextCB>
{
    CMDI_COMMAND(CCmdUMSStartMoveToWindow)

public:
    // The speed at slider position slider (0 .. 100) for a Speed at full slider, in signed
    // arithmetic: a Speed below 100 gives a speed between Speed and 100. Never below 0.
    static uint32_t sliderSpeed(uint32_t speed, int32_t slider);

    void serializeAttributes(SERI::ISerContext& context) override;
    void onResult(int32_t state, int32_t reason) override;

protected:
    void doExecute() override;

private:
    std::string m_windowName;
    bool m_softStop = false;
    int32_t m_direction = 0;
    uint32_t m_rotations = 0;
    uint32_t m_speed = 0;
};

} // namespace UMSI

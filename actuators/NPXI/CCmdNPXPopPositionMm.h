// Script command: takes the oldest position the session's pushes saved and moves the needle
// position back to it through an inner CCmdNPXMoveToPositionMm (with this command's Behavior),
// ending as that move ends: successfully when it reached the position, failed when it failed.
// Without a saved position the command fails. Runs on the session's thread, where the inner
// command reports.
#pragma once

#include "actuators/NPXI/CCmdNPXMoveToPositionMm.h"
#include "scripts/CMDI/ICmd.h"
#include "scripts/CMDI/ICmdCB.h"
#include "scripts/CMDI/ICmdFactory.h"

#include <cstdint>
#include <memory>

namespace NPXI
{

class CCmdNPXPopPositionMm : public CMDI::ICmd, public CMDI::ICmdCB
{
    CMDI_COMMAND(CCmdNPXPopPositionMm)

public:
    CCmdNPXPopPositionMm() = default;
    explicit CCmdNPXPopPositionMm(int32_t behavior) : m_behavior(behavior) {}
    ~CCmdNPXPopPositionMm() override;

    void serializeAttributes(SERI::ISerContext& context) override;

    OMThread* getThread() override;
    void cmdFailed() override { innerEnded(false); }
    void cmdSuccessful() override { innerEnded(true); }

protected:
    void doExecute() override;
    void doStop() override;

private:
    void innerEnded(bool successful);
    void dropInner();

    int32_t m_behavior = 0;
    std::unique_ptr<CCmdNPXMoveToPositionMm> m_move;
};

} // namespace NPXI

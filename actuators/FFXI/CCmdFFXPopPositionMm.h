// Script command: takes the oldest position the session's pushes saved and moves the fabric
// feed X back to it through an inner CCmdFFXSetWorkFeedMm, ending as that move ends:
// successfully when it reached the position, failed when it failed. Without a saved position
// the command fails. Runs on the session's thread, where the inner command reports.
#pragma once

#include "actuators/FFXI/CCmdFFXSetWorkFeedMm.h"
#include "scripts/CMDI/ICmd.h"
#include "scripts/CMDI/ICmdCB.h"
#include "scripts/CMDI/ICmdFactory.h"

#include <memory>

namespace FFXI
{

class CCmdFFXPopPositionMm : public CMDI::ICmd, public CMDI::ICmdCB
{
    CMDI_COMMAND(CCmdFFXPopPositionMm)

public:
    ~CCmdFFXPopPositionMm() override;

    void serializeAttributes(SERI::ISerContext&) override {}

    OMThread* getThread() override;
    void cmdFailed() override { innerEnded(false); }
    void cmdSuccessful() override { innerEnded(true); }

protected:
    void doExecute() override;
    void doStop() override;

private:
    void innerEnded(bool successful);
    void dropInner();

    std::unique_ptr<CCmdFFXSetWorkFeedMm> m_move;
};

} // namespace FFXI

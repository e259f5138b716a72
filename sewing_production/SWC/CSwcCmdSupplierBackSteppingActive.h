// Back-stepping: while the operator holds the back-stepping function, each stitch sews a
// recorded stitch backwards. A back-step command sews at the needle position of the newer entry
// and moves the fabric back by the feed of the next older one; the walk goes from the newest
// entry towards older ones and continues at the newest after the oldest. The first step fetches
// one more command from the processor (the stitch the machine is about to sew) and records it;
// when the processor has none, it steps back from the history as it stands. Sewing controller
// thread.
#pragma once

#include "sewing_production/SWC/ISwcCmdSupplierStrategy.h"

namespace SWC
{

class CSwcCmdSupplierBackSteppingActive : public ISwcCmdSupplierStrategy
{
public:
    using ISwcCmdSupplierStrategy::ISwcCmdSupplierStrategy;

    // The back step, or last unchanged (and restoring asked for) when the history is empty.
    USP::CCommandPtr getNextCommand(USP::CCommandPtr last) override;
    void getUpdatedCommands(std::list<USP::CCommandPtr>& commands, bool immediate) override;
    // Answers only an update of SEW_BACK_STEPPING: the two back-step commands for the place the
    // walk has reached (appended; the list is not cleared).
    void getUpdatedCommands(std::list<USP::CCommandPtr>& commands, bool immediate, int parameterId,
                            USP::CCommandPtr command) override;
    bool hasDualLayeredMoves() override { return getDualLayeredMoveCount() > 0; }

private:
    bool backStep(USP::CCommandPtr& result);
    void furtherStep(USP::CCommandPtr& result);
    void appendUpdates(std::list<USP::CCommandPtr>& commands, bool immediate);
};

} // namespace SWC

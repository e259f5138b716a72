// Restoring: after the operator releases back-stepping, the recorded commands are handed out
// again from the place back-stepping reached up to and including the newest entry, one per
// stitch; then the supplier returns to regular sewing. Sewing controller thread.
#pragma once

#include "sewing_production/SWC/ISwcCmdSupplierStrategy.h"

namespace SWC
{

class CSwcCmdSupplierBackSteppingRestoring : public ISwcCmdSupplierStrategy
{
public:
    using ISwcCmdSupplierStrategy::ISwcCmdSupplierStrategy;

    // The entry at the iterator; regular sewing is asked for once it is the newest.
    USP::CCommandPtr produceNextCommand() override;
    void getUpdatedCommands(std::list<USP::CCommandPtr>& commands, bool immediate) override;
    // Answers only an update of SEW_BACK_STEPPING: the list becomes the two forward commands
    // for the place the walk has reached.
    void getUpdatedCommands(std::list<USP::CCommandPtr>& commands, bool immediate, int parameterId,
                            USP::CCommandPtr command) override;
    bool hasDualLayeredMoves() override { return getDualLayeredMoveCount() > 0; }

private:
    bool restoreStep(USP::CCommandPtr& command);
    void fillUpdates(std::list<USP::CCommandPtr>& commands, bool immediate);
};

} // namespace SWC

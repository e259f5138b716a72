// Regular sewing: each command comes from the pattern processor and a copy of it goes into the
// history; a parameter update replaces the newest entry with the processor's updated command;
// the stitch length the distributor took adds to the segment's accumulated length. At the end
// of the combination the processor has no command: then nothing is recorded and the
// distributor gets null, which makes it rewind. Sewing controller thread.
#pragma once

#include "sewing_production/SWC/ISwcCmdSupplierStrategy.h"

namespace SWC
{

class CSwcCmdSupplierRegularSewing : public ISwcCmdSupplierStrategy
{
public:
    using ISwcCmdSupplierStrategy::ISwcCmdSupplierStrategy;

    USP::CCommandPtr produceNextCommand() override;
    void getUpdatedCommands(std::list<USP::CCommandPtr>& commands, bool immediate) override;
    void getUpdatedCommands(std::list<USP::CCommandPtr>& commands, bool immediate, int parameterId,
                            USP::CCommandPtr command) override;
    void addStitchLength(float length) override;
};

} // namespace SWC

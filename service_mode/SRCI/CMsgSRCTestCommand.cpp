#include "service_mode/SRCI/CMsgSRCTestCommand.h"

namespace SRCI
{

const char* CMsgSRCTestCommand::getValueText(int32_t command)
{
    static const char* const texts[] = {"Start", "Step", "Stop"};
    TCSI_ASSERT(command >= 0 && command < 3);
    return texts[command];
}

} // namespace SRCI

#include "service_mode/SRCI/CMsgSRCTestUserConfirmed.h"

namespace SRCI
{

const char* CMsgSRCTestUserConfirmed::getValueText(int32_t confirmation)
{
    static const char* const texts[] = {"OK", "Cancelled"};
    TCSI_ASSERT(confirmation >= 0 && confirmation < 2);
    return texts[confirmation];
}

} // namespace SRCI

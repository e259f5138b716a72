/*
 * Forwards to the message class's own creator registration and does nothing else.
 */
#include "emulator/PFEI/PFEIRegistration.h"

#include "emulator/PFEI/CMsgPFESaveItemValues.h"

namespace PFEI
{

void registerMessageCreators()
{
    CMsgPFESaveItemValues::registerCreator();
}

} // namespace PFEI

/*
 * Passes the start-up call on to the message class's own registration.
 */
#include "actuators/NBCQD6/NBCQD6Registration.h"

#include "actuators/NBCQD6/CMsgNBCSetBastingMagnet.h"

namespace NBCQD6
{

void registerMessageCreators()
{
    CMsgNBCSetBastingMagnet::registerCreator();
}

} // namespace NBCQD6

/*
 * Defines the memory pools of the statechart's event classes, each with 8 as its size. The header
 * only declares them, so a new event class needs its own line here too.
 */
#include "actuators/NBCQD6/NBCQD6Events.h"

namespace NBCQD6
{

CMEMORYPOOL_DEFINE(evNBCDeInit, 8)
CMEMORYPOOL_DEFINE(evNBCDeclutch, 8)
CMEMORYPOOL_DEFINE(evNBCClutch, 8)
CMEMORYPOOL_DEFINE(evNBCOnDeclutchPosition, 8)
CMEMORYPOOL_DEFINE(evNBCOnClutchPosition, 8)
CMEMORYPOOL_DEFINE(evNBCMainDriveStopped, 8)
CMEMORYPOOL_DEFINE(evNBCMainDriveMoved, 8)
CMEMORYPOOL_DEFINE(evNBCDoDeclutchTriggered, 8)
CMEMORYPOOL_DEFINE(evNBCDoClutchTriggered, 8)
CMEMORYPOOL_DEFINE(evNBCOnNeedleBarClutchStateClutched, 8)
CMEMORYPOOL_DEFINE(evNBCOnNeedleBarClutchStateDeclutched, 8)
CMEMORYPOOL_DEFINE(evNBCTimeElapsed, 8)
CMEMORYPOOL_DEFINE(evNBCDeclutchIsDisabled, 8)

} // namespace NBCQD6

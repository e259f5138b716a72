// The start-up sequence's entry for the needle position's implementation package: the class
// factory learns "CStepperCmdTriggerThickness", the thickness band of the handler's
// configuration. Once per process: the factory keeps its entries, and a second start of the
// machine in one process registers nothing.
#pragma once

namespace NPXQD5
{

void registerClassCreators();

} // namespace NPXQD5

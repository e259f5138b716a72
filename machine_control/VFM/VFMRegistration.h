// Registration of the key code map's script command with the command factory; called once by
// the start-up routine.
#pragma once

namespace VFM
{

void registerCommandCreators();

} // namespace VFM

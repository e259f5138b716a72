// The message bus as the panel's keys and knobs reach it: asked for at each use, since the
// panel works from before the bus exists to after it has gone. Window thread.
#pragma once

namespace MSBI
{
class IMsgBus;
}

namespace UICSim
{

// The bus, or null after an error trace that names the bus message that will not be sent.
MSBI::IMsgBus* findPanelBus(const char* messageName);

} // namespace UICSim

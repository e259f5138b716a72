// The message bus on which the embroidery user interface sends its requests to the embroidery
// module. Any thread.
#pragma once

namespace MSBI
{
class IMsgBus;
}

namespace UICEby
{

// None before the bus is made or after it ended; a request is then not sent.
MSBI::IMsgBus* getModuleBus();

} // namespace UICEby

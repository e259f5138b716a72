// Observer of the stitch processor's life cycle, called synchronously on the processor's
// thread in registration order.
#pragma once

#include "pattern_processor/USP/CCommand.h"

namespace USP
{

class IProcessorObserver
{
public:
    virtual ~IProcessorObserver() = default;
    virtual void commandDelivered(const CCommandPtr& command) = 0;
    virtual void processed(const bool& success) = 0;
    virtual void resetDone() = 0;
    virtual void rewound(const bool& success) = 0;
    virtual void started() = 0;
};

} // namespace USP

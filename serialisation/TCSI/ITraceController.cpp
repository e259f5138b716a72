#include "serialisation/TCSI/ITraceController.h"

#include <atomic>

namespace TCSI
{

namespace
{
// Atomic: an assertion may read it on any thread while the trace-control manager changes it.
std::atomic<ITraceController*> s_traceControllerInstance{nullptr};
} // namespace

void ITraceController::setInstance(ITraceController* controller)
{
    s_traceControllerInstance.store(controller, std::memory_order_release);
}

ITraceController* ITraceController::getInstance()
{
    return s_traceControllerInstance.load(std::memory_order_acquire);
}

} // namespace TCSI

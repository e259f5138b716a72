// The processor's parameter observers: each change recorded by kind and id.
#include "sewing_production/SWC/CProcessorParameterObserver.h"

#include "sewing_control/SWC/CSwcCallLog.h"

namespace SWC
{

// Joins name, kind and id into one entry: changeValue(7) on the state-output observer gives
// "StateOutputCB.changeValue 7". The name is kept as a bare pointer, so the text given to the
// constructor must outlive the observer.
void AProcessorParameterObserver::record(const char* what, int parameterId) const
{
    CSwcCallLog::add(std::string(m_name) + "." + what + " " + std::to_string(parameterId));
}

void AProcessorParameterObserver::changeRange(int parameterId)
{
    record("changeRange", parameterId);
}

void AProcessorParameterObserver::changeScope(int parameterId)
{
    record("changeScope", parameterId);
}

void AProcessorParameterObserver::changeValue(int parameterId)
{
    record("changeValue", parameterId);
}

void AProcessorParameterObserver::enterScope(int parameterId)
{
    record("enterScope", parameterId);
}

void AProcessorParameterObserver::exitScope(int parameterId)
{
    record("exitScope", parameterId);
}

void AProcessorParameterObserver::setOperations(CSwcOperations* operations)
{
    // Just the pointer is stored and the observer never deletes it; the notifications above record
    // without reading it.
    m_operations = operations;
    CSwcCallLog::add(std::string(m_name) + ".setOperations");
}

} // namespace SWC

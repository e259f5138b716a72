/*
 * Guards the shared registry pointer: a notification forwarded through operations() first meets
 * the assertion that setOperations has been given a registry.
 */
#include "sewing_production/SWC/AOperationsObserver.h"

#include "serialisation/TCSI/assertionFailed.h"
#include "sewing_control/SWC/CSwcCallLog.h"

#include <string>

namespace SWC
{

CSwcOperations& AOperationsObserver::operations() const
{
    TCSI_ASSERT(m_operations != nullptr);
    return *m_operations;
}

void AOperationsObserver::setOperations(CSwcOperations* operations)
{
    m_operations = operations;
    CSwcCallLog::add(std::string(m_name) + ".setOperations");
}

} // namespace SWC

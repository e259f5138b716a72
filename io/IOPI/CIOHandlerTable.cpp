/*
 * Guards the slots by index: registration fills only an empty slot, and invocation calls what the
 * slot holds.
 */
#include "io/IOPI/CIOHandlerTable.h"

#include "serialisation/TCSI/assertionFailed.h"

namespace IOPI
{

CIOHandlerTable& CIOHandlerTable::getInstance()
{
    static CIOHandlerTable table;
    return table;
}

void CIOHandlerTable::registerHandler(int index, Handler handler)
{
    TCSI_ASSERT_TEXT(index >= 0 && index < SIZE, "I/O handler index out of range");
    if (m_handlers[index] == nullptr)
        m_handlers[index] = handler;
}

void CIOHandlerTable::invoke(int index) const
{
    TCSI_ASSERT_TEXT(index >= 0 && index < SIZE, "I/O handler index out of range");
    // An index without a handler is passed over silently.
    if (m_handlers[index] != nullptr)
        m_handlers[index]();
}

} // namespace IOPI

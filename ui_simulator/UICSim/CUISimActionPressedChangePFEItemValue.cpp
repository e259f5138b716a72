/*
 * Sends the id and value fixed at construction, whichever list runs it.
 */
#include "ui_simulator/UICSim/CUISimActionPressedChangePFEItemValue.h"

namespace UICSim
{

void CUISimActionPressedChangePFEItemValue::execute(UIF::CUIFWidget*, int, int)
{
    send(m_itemId, m_value);
}

} // namespace UICSim

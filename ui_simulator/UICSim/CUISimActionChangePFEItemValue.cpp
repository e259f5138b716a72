/*
 * Sends the id and value fixed at construction, whichever widget runs it.
 */
#include "ui_simulator/UICSim/CUISimActionChangePFEItemValue.h"

namespace UICSim
{

void CUISimActionChangePFEItemValue::execute(UIF::CUIFWidget*)
{
    send(m_itemId, m_value);
}

} // namespace UICSim

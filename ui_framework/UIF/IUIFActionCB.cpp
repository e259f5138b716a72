#include "ui_framework/UIF/IUIFActionCB.h"

namespace UIF
{

void IUIFActionPosCB::execute(CUIFWidget*, int, int) {}

void CUIFActionPosToActionCB::execute(CUIFWidget* source, int, int)
{
    if (IUIFActionCB* action = m_action.get())
        action->execute(source);
}

} // namespace UIF

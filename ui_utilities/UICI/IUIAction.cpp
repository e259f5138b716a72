/*
 * Lets a widget run the action by forwarding to doExecute with 0.
 */
#include "ui_utilities/UICI/IUIAction.h"

namespace UICI
{

void IUIAction::execute(UIF::CUIFWidget*)
{
    doExecute(0);
}

} // namespace UICI

/*
 * Forwards each run as a save request that carries no arguments.
 */
#include "ui_simulator/UICSim/CUISimActionSavePFEItemValues.h"

namespace UICSim
{

void CUISimActionSavePFEItemValues::execute(UIF::CUIFWidget*)
{
    send();
}

} // namespace UICSim

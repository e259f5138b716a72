/*
 * Runs the fabric advisor's dialog when the action is executed and keeps the action alive by a
 * reference of its own.
 */
#include "ui_subapps/UICSew/CUIActionSewShowFabrisor.h"

#include "serialisation/TCSI/assertionFailed.h"
#include "ui_subapps/UICSew/IUICSewWinFabrisor.h"

namespace UICSew
{

CUIActionSewShowFabrisor::CUIActionSewShowFabrisor(CUICSewFabrisor* fabrisor) : m_fabrisor(fabrisor)
{
    TCSI_ASSERT(fabrisor != nullptr);
}

bool CUIActionSewShowFabrisor::createThings()
{
    static_cast<UICI::IUIAction*>(this)->addRef();
    return UICI::IUIThing::createThings();
}

void CUIActionSewShowFabrisor::terminate()
{
    // The object's own reference goes last, because release() may delete this object.
    UICI::IUIThing::terminate();
    static_cast<UICI::IUIAction*>(this)->release();
}

void CUIActionSewShowFabrisor::doExecute(int)
{
    IUICSewWinFabrisor::IFactory::execute(m_fabrisor);
}

} // namespace UICSew

/*
 * Passes one button press on to two catalogs and holds a reference on itself between creation and
 * termination, with m_created keeping the two balanced.
 */
#include "ui_subapps/UICStp/CUIActionStpDeletePersonalSewingProgram.h"

#include "ui_utilities/UICUtil/CUIStorageDeviceCatalog.h"

namespace UICStp
{

CUIActionStpDeletePersonalSewingProgram::CUIActionStpDeletePersonalSewingProgram(
    UICUtil::CUIStorageDeviceCatalog* personal, UICUtil::CUIStorageDeviceCatalog* myCombination)
    : m_personal(personal), m_myCombination(myCombination)
{
}

bool CUIActionStpDeletePersonalSewingProgram::createThings()
{
    // A repeated call must not take a second reference, because terminate gives back just one.
    if (!m_created)
    {
        m_created = true;
        UICI::IUIAction::addRef();
    }
    return true;
}

void CUIActionStpDeletePersonalSewingProgram::terminate()
{
    UICI::IUIThing::terminate();
    if (m_created)
    {
        m_created = false;
        // Must stay last: this may drop the final reference, after which no member may be touched.
        UICI::IUIAction::release();
    }
}

void CUIActionStpDeletePersonalSewingProgram::doExecute(int)
{
    if (m_myCombination != nullptr)
        m_myCombination->emptyAllCatalogEntries();
    if (m_personal != nullptr)
        m_personal->deleteAllCatalogEntriesRecursively();
}

} // namespace UICStp

// The setup screen's button that deletes the user's personal sewing programs: it asks the
// "MyCombination" catalog to empty its saved combinations and then the "Personal" catalog to
// delete all its entries, in every folder. Both requests are events that the catalogs carry out
// later, each only while it is idle; the action waits for neither and reports nothing. Either
// catalog may be missing (null), and then only the other is asked.
//
// As a thing it keeps itself alive from createThings to terminate. Window thread.
#pragma once

#include "ui_utilities/UICI/IUIAction.h"
#include "ui_utilities/UICI/IUIThing.h"

namespace UICUtil
{
class CUIStorageDeviceCatalog;
}

namespace UICStp
{

class CUIActionStpDeletePersonalSewingProgram : public UICI::IUIThing, public UICI::IUIAction
{
public:
    // The catalogs are not owned.
    CUIActionStpDeletePersonalSewingProgram(UICUtil::CUIStorageDeviceCatalog* personal,
                                            UICUtil::CUIStorageDeviceCatalog* myCombination);

    bool createThings() override;
    bool resolveRelations() override { return true; }
    void terminate() override;
    void doExecute(int argument) override;

private:
    UICUtil::CUIStorageDeviceCatalog* m_personal;
    UICUtil::CUIStorageDeviceCatalog* m_myCombination;
    bool m_created = false;
};

} // namespace UICStp

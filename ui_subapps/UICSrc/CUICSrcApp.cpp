#include "ui_subapps/UICSrc/CUICSrcApp.h"

#include "ui_utilities/UICI/CUIThingContainer.h"
#include "ui_utilities/UICUtil/CUIModelSYMSubMode.h"

namespace UICSrc
{

CUICSrcApp::CUICSrcApp(OMThread* thread) : UICUtil::CUISubAppLogic(thread) {}

bool CUICSrcApp::createThings()
{
    if (!UICUtil::CUISubAppLogic::createThings())
        return false;
    m_subModeModel = new UICUtil::CUIModelSYMSubMode();
    getContainer()->add(m_subModeModel);
    return true;
}

} // namespace UICSrc

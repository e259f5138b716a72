#include "ui_subapps/UICSew/CUICSewApp.h"

#include "ui_subapps/UICSew/CUIActionSewShowFabrisor.h"
#include "ui_subapps/UICSew/CUICSewControl.h"
#include "ui_subapps/UICSew/CUICSewFabrisor.h"
#include "ui_utilities/UICI/CUIThingContainer.h"

namespace UICSew
{

CUICSewApp::CUICSewApp(OMThread* thread) : UICUtil::CUISubAppLogic(thread) {}

CUICSewApp::~CUICSewApp() = default;

bool CUICSewApp::createThings()
{
    if (!UICUtil::CUISubAppLogic::createThings())
        return false;
    m_control = new CUICSewControl();
    getContainer()->add(m_control);
    m_rewindToStart = new CActionPending();
    m_clearStitchSettings = new CActionPending();
    m_fabrisor = new CUICSewFabrisor(m_control, getMIEMapAction());
    getContainer()->add(m_fabrisor);
    auto* showFabrisor = new CUIActionSewShowFabrisor(m_fabrisor);
    getContainer()->add(showFabrisor);
    m_showFabrisor = showFabrisor;
    return true;
}

} // namespace UICSew

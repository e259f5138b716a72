/*
 * Makes the models and actions that the machine panel attaches to its widgets, and passes on the
 * fabric observer held by the simulation object. The derived window calls these factories while it
 * builds its controls. The track manager is the one product the window keeps; the others are
 * handed out and not remembered.
 */
#include "ui_simulator/UICSim/CUISimWin.h"

#include "ui_framework/UUII/CUUIWinThread.h"
#include "ui_simulator/UICSim/CSimFabricObserver.h"
#include "ui_simulator/UICSim/CUICSimModelPFEItem.h"
#include "ui_simulator/UICSim/CUICSimTrackMgr.h"
#include "ui_simulator/UICSim/CUISimActionChangePFEItemValue.h"
#include "ui_simulator/UICSim/CUISimActionEncoder.h"
#include "ui_simulator/UICSim/CUISimActionKey.h"
#include "ui_simulator/UICSim/CUISimActionPressedChangePFEItemValue.h"
#include "ui_simulator/UICSim/CUISimActionSavePFEItemValues.h"
#include "ui_simulator/UICSim/CUISimActionTerminate.h"
#include "ui_simulator/UICSim/CUISimModelContextHelp.h"
#include "ui_simulator/UICSim/CUISimModelKeyLED.h"
#include "ui_simulator/UICSim/CUISimulation.h"

namespace UICSim
{

// The thread is looked up at each click; without one the action does nothing. The argument is not
// used.
void CUISimWin::CActionCopyScreenToClipboard::doExecute(int)
{
    if (UUII::CUUIWinThread* thread = UUII::CUUIWinThread::findInstance())
        thread->copyScreenToClipboard();
}

CUISimWin::CUISimWin(CUISimulation* simulation) : m_simulation(simulation) {}

CUISimWin::~CUISimWin()
{
    // The window gives back the one reference it took in getTrackMgr and does not delete, so
    // another holder of a reference keeps a valid manager.
    if (m_trackMgr != nullptr)
        m_trackMgr->release();
}

CSimFabricObserver* CUISimWin::getFabricObserver()
{
    return m_simulation != nullptr ? m_simulation->getFabricObserver() : nullptr;
}

UIF::CUIFValueModel* CUISimWin::getFabricModel()
{
    // Asked for anew on each call, since the observer exists only between the simulation's
    // createThings and terminateThings.
    CSimFabricObserver* observer = getFabricObserver();
    return observer != nullptr ? observer->getFabric() : nullptr;
}

CUICSimTrackMgr* CUISimWin::getTrackMgr()
{
    if (m_trackMgr == nullptr)
    {
        // The window's own reference is taken at once, so a caller that adds and releases one
        // cannot end the manager.
        m_trackMgr = new CUICSimTrackMgr();
        m_trackMgr->addRef();
    }
    return m_trackMgr;
}

CUICSimModelPFEItem* CUISimWin::createModelPFEItem(const std::string& itemId, bool angle)
{
    return new CUICSimModelPFEItem(itemId, angle);
}

CUISimModelKeyLED* CUISimWin::createModelKeyLED(int ledId)
{
    return new CUISimModelKeyLED(ledId);
}

CUISimModelContextHelp* CUISimWin::createModelContextHelp()
{
    return new CUISimModelContextHelp();
}

CUISimActionKey* CUISimWin::createActionKey(int keyCode, bool pressed)
{
    return new CUISimActionKey(static_cast<uint16_t>(keyCode), pressed);
}

CUISimActionEncoder* CUISimWin::createActionEncoder(int encoderId, int increment)
{
    return new CUISimActionEncoder(static_cast<int16_t>(encoderId), increment);
}

CUISimActionTerminate* CUISimWin::createActionTerminate()
{
    return new CUISimActionTerminate();
}

CUISimActionChangePFEItemValue* CUISimWin::createActionChangePFEItemValue(const std::string& itemId,
                                                                          double value)
{
    return new CUISimActionChangePFEItemValue(itemId, value);
}

CUISimActionPressedChangePFEItemValue*
CUISimWin::createActionPressedChangePFEItemValue(const std::string& itemId, double value)
{
    return new CUISimActionPressedChangePFEItemValue(itemId, value);
}

CUISimActionSavePFEItemValues* CUISimWin::createActionSavePFEItemValues()
{
    return new CUISimActionSavePFEItemValues();
}

CUISimWin::CActionCopyScreenToClipboard* CUISimWin::createActionCopyScreenToClipboard()
{
    return new CActionCopyScreenToClipboard();
}

} // namespace UICSim

// The logic base of the simulator window: the window manager that the window host asks for its
// title, size and widgets, and the factories of the machine panel's models and actions. Each
// factory makes a new object and takes no reference; the widget that gets it takes the first.
// It holds the simulation object (not owned), whose fabric observer the panel shows, and the
// value tracks' manager once asked for. The derived window builds the panel and answers the
// window-manager questions. Window thread.
#pragma once

#include "ui_framework/UUII/IUUIWindowManager.h"
#include "ui_utilities/UICI/IUIAction.h"
#include "ui_utilities/UICI/IUIWinAdapter.h"

namespace UIF
{
class CUIFValueModel;
}

#include <cstdint>
#include <string>

namespace UICSim
{

class CSimFabricObserver;
class CUICSimModelPFEItem;
class CUICSimTrackMgr;
class CUISimActionChangePFEItemValue;
class CUISimActionEncoder;
class CUISimActionKey;
class CUISimActionPressedChangePFEItemValue;
class CUISimActionSavePFEItemValues;
class CUISimActionTerminate;
class CUISimModelContextHelp;
class CUISimModelKeyLED;
class CUISimulation;

class CUISimWin : public UICI::IUIWinAdapter, public UUII::IUUIWindowManager
{
public:
    // Asks the window thread to copy the emulated screen, as the host's PNG "Emulator Screen".
    class CActionCopyScreenToClipboard : public UICI::IUIAction
    {
    public:
        void doExecute(int argument) override;
    };

    // The simulation object is not owned; null is allowed (a panel without fabric).
    explicit CUISimWin(CUISimulation* simulation);
    // Releases the track manager when one was made.
    ~CUISimWin() override;

    CUICSimModelPFEItem* createModelPFEItem(const std::string& itemId, bool angle);
    CUISimModelKeyLED* createModelKeyLED(int ledId);
    CUISimModelContextHelp* createModelContextHelp();
    CUISimActionKey* createActionKey(int keyCode, bool pressed);
    CUISimActionEncoder* createActionEncoder(int encoderId, int increment);
    CUISimActionTerminate* createActionTerminate();
    CUISimActionChangePFEItemValue* createActionChangePFEItemValue(const std::string& itemId,
                                                                   double value);
    CUISimActionPressedChangePFEItemValue*
    createActionPressedChangePFEItemValue(const std::string& itemId, double value);
    CUISimActionSavePFEItemValues* createActionSavePFEItemValues();
    CActionCopyScreenToClipboard* createActionCopyScreenToClipboard();
    // The fabric observer's model, or null without a simulation or its observer.
    UIF::CUIFValueModel* getFabricModel();
    CSimFabricObserver* getFabricObserver();
    // Made on the first call; the window keeps one reference.
    CUICSimTrackMgr* getTrackMgr();
    CUISimulation* getSimulation() const { return m_simulation; }

private:
    CUISimulation* m_simulation;
    CUICSimTrackMgr* m_trackMgr = nullptr;
};

} // namespace UICSim

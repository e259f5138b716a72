// The logic base of the simulator window: the window manager that the window host asks for its
// title, size and widgets, and the factories of the machine panel's models and actions. Each
// factory makes a new object and takes no reference; the widget that gets it takes the first.
// The derived window builds the panel and answers the window-manager questions. Window thread.
#pragma once

#include "ui_framework/UUII/IUUIWindowManager.h"
#include "ui_utilities/UICI/IUIAction.h"
#include "ui_utilities/UICI/IUIWinAdapter.h"

#include <cstdint>
#include <string>

namespace UICSim
{

class CUICSimModelPFEItem;
class CUISimActionChangePFEItemValue;
class CUISimActionEncoder;
class CUISimActionKey;
class CUISimActionPressedChangePFEItemValue;
class CUISimActionSavePFEItemValues;
class CUISimActionTerminate;
class CUISimModelContextHelp;
class CUISimModelKeyLED;

class CUISimWin : public UICI::IUIWinAdapter, public UUII::IUUIWindowManager
{
public:
    // Asks the window thread to copy the emulated screen, as the host's PNG "Emulator Screen".
    class CActionCopyScreenToClipboard : public UICI::IUIAction
    {
    public:
        void doExecute(int argument) override;
    };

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
};

} // namespace UICSim

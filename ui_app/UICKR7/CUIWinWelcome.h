// The welcome window: the full-screen window that shows while the user interface starts and the
// machine comes up. Its page follows the application status of the logic half: a wait page
// (0, 2, 3), the start-up splash with the welcome text and the current needle (1), and the
// debug page (4) on which the technician confirms the debug mode within 60 ticks of the UI
// timer, or else the debug word is cleared from TAV_WELCOME_TEXT and the settings are saved;
// either way the machine is then asked for its initial run mode. The splash slides the logo in
// after 28 ticks. Unlike other windows it is no dialog: build adds its tree straight into the
// parent, once. Its table is in CUIWinWelcomeLayout.cpp. Window thread.
#pragma once

#include "ui_app/UICKR7/CWindowLayout.h"
#include "ui_utilities/UICUtil/IUIWinWelcome.h"

class PegThing;

namespace UIF
{
class CUIFWidget;
}

namespace UICKR7
{

class CUIWinWelcome : public UICUtil::IUIWinWelcome
{
public:
    // The debug page's second card: TAV_WELCOME_TEXT cleared, then the settings saved.
    static const char* const DEACTIVATION_SCRIPT;

    CUIWinWelcome() = default;
    ~CUIWinWelcome() override;

    // Builds the tree and adds it to the parent; nothing when built already.
    void build(PegThing* parent);
    // Removes the tree from its parent, deletes it and asks for a redraw; nothing when not
    // built.
    void close() override;

    UIF::CUIFWidget* getRoot() const { return m_root; }

    static const CWindowLayout& layout();

private:
    UIF::CUIFWidget* m_root = nullptr;
};

} // namespace UICKR7

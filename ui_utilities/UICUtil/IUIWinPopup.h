// The logic half of a non-modal popup window (the clock window is one): its action opens it
// under the window root when closed and closes it when open; it beeps when it opens, and it
// closes itself when the upper-shaft security becomes active, unless it is exempt. While the
// security is active a popup that is not exempt does not open. The layout half builds the
// widgets (createLayout) and binds them to the popup's own parameter cache. The popup lives by
// the references on its action part (closeAndRelease drops the owner's). Window thread: the
// security receiver belongs to the thread that makes the popup.
#pragma once

#include "ui_utilities/UICI/IUIAction.h"
#include "ui_utilities/UICI/IUIWinAdapter.h"
#include "upper_shaft/USSI/CMsgUSSSet.h"

class PegThing;

namespace UIF
{
class CUIFWidget;
}

namespace UICUtil
{

class IUIWinPopup : public UICI::IUIWinAdapter,
                    public UICI::IUIAction,
                    public USSI::CMsgUSSSet::CMsgUSSSetReceiver
{
public:
    // Closed; an exempt popup opens and stays open while the security is active.
    explicit IUIWinPopup(bool exempt);
    ~IUIWinPopup() override;

    // Destroys the layout when open.
    void close() override;
    virtual UIF::CUIFWidget* createLayout() = 0;
    // Beeps and opens a non-modal dialog of the layout under the parent; nothing when open or
    // held back by the security.
    virtual void open(PegThing* parent);

    // Toggles: closes when open, else opens under the window root.
    void doExecute(int argument) override;
    // Closes and releases one reference of the action part.
    void closeAndRelease();

    bool isOpen() const { return m_open; }
    bool isExempt() const { return m_exempt; }
    bool isSecurityActive() const { return m_securityActive; }

    using USSI::CMsgUSSSet::CMsgUSSSetReceiver::receive;
    void receive(const USSI::CMsgUSSSet& message) override;

private:
    bool m_exempt;
    bool m_open = false;
    bool m_securityActive = false;
    UIF::CUIFWidget* m_rootWidget = nullptr;
};

} // namespace UICUtil

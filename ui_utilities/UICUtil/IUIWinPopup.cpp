/*
 * Opening and closing both turn on m_open, which the action tests to pick one of them. A security
 * message stores its state before it closes the popup, so later opens are refused until a message
 * ends it.
 */
#include "ui_utilities/UICUtil/IUIWinPopup.h"

#include "ui_framework/UIF/CUIFDialog.h"
#include "ui_framework/UIF/CUIFWidget.h"
#include "ui_utilities/UICUtil/CUIAudioOutputDevice.h"
#include "ui_utilities/UICUtil/UICUtilWindowRoot.h"

#include <utility>

namespace UICUtil
{

IUIWinPopup::IUIWinPopup(bool exempt) : m_exempt(exempt) {}

IUIWinPopup::~IUIWinPopup() = default;

void IUIWinPopup::open(PegThing* parent)
{
    if (m_open || (m_securityActive && !m_exempt) || parent == nullptr)
        return;
    CUIAudioOutputDevice::playEvent(0);
    // Set before the layout is built, so an open requested from inside createLayout returns at
    // once.
    m_open = true;
    m_rootWidget = createLayout();
    if (m_rootWidget == nullptr)
    {
        m_open = false;
        return;
    }
    // The dialog destroys itself when its layout goes.
    auto* dialog = new UIF::CUIFDialog(m_rootWidget);
    dialog->open(parent);
}

void IUIWinPopup::close()
{
    if (!m_open)
        return;
    m_open = false;
    if (UIF::CUIFWidget* root = std::exchange(m_rootWidget, nullptr))
        root->postDestroy();
}

void IUIWinPopup::doExecute(int)
{
    if (m_open)
        close();
    else
        open(getWindowRoot());
}

void IUIWinPopup::closeAndRelease()
{
    // Closing comes first, because release may drop the last reference and end the popup.
    close();
    release();
}

void IUIWinPopup::receive(const USSI::CMsgUSSSet& message)
{
    m_securityActive = message.getActivate();
    if (m_securityActive && !m_exempt)
        close();
}

} // namespace UICUtil

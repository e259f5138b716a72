/*
 * Holds the status and the text that the two models present. The status model stores nothing and
 * asks the window each time, so a setter changes the member first and notifies afterwards.
 */
#include "ui_utilities/UICUtil/IUIWinWelcome.h"

#include "serialisation/TCSI/assertionFailed.h"
#include "ui_utilities/UICI/UICIDebugWord.h"
#include "ui_utilities/UICUtil/CUIActionEnterInitialMode.h"

#include <cstring>

namespace UICUtil
{

IUIWinWelcome::CModelAppStatus::CModelAppStatus(IUIWinWelcome* window) : m_window(window)
{
    TCSI_ASSERT(window != nullptr);
}

float IUIWinWelcome::CModelAppStatus::getValue()
{
    return static_cast<float>(m_window->getAppStatus());
}

IUIWinWelcome::IUIWinWelcome() : m_enterInitialModeAction(new CUIActionEnterInitialMode())
{
    m_enterInitialModeAction->createThings();
    m_statusModel = new CModelAppStatus(this);
    m_textModel = new UIF::CUIFSimpleTextPresentationModel(m_welcomeText, false);
}

IUIWinWelcome::~IUIWinWelcome()
{
    m_enterInitialModeAction->terminate();
}

UICI::IUIAction* IUIWinWelcome::getEnterInitialModeAction() const
{
    return m_enterInitialModeAction;
}

void IUIWinWelcome::setAppStatus(int status)
{
    // In status 4 a call with 1 ends here, while 2 is stored and reported.
    if (status == m_appStatus || (m_appStatus == kDebugStatus && (status == 0 || status == 1)))
        return;
    m_appStatus = status;
    m_statusModel->notifyObservers();
}

void IUIWinWelcome::setWelcomeText(const char* text)
{
    if (text != nullptr)
    {
        std::strncpy(m_welcomeText, text, kMaxTextLength);
        // With 99 or more characters strncpy writes no terminator; index 99 is the last of the 100
        // places.
        m_welcomeText[kMaxTextLength] = '\0';
        // The full text is tested, not the shortened copy.
        if (UICI::isDebugWord(text))
            setAppStatus(kDebugStatus);
    }
    m_textModel->notifyObservers();
}

} // namespace UICUtil
